// The OpenGL functions. Only those of version 3.3 are used.
#pragma once

#include <cstdint>

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

namespace platform::gl {

// OpenGL takes offsets into buffers as pointers.
inline const void* BufferOffset(uintptr_t bytes) {
  return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace platform::gl
