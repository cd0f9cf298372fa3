// What a device's back buffer is like, and how it reaches the screen.
#pragma once

#include <cstdint>

#include "platform/graphics/formats.h"

namespace platform {

class Window;

// From 2 on the value is the number of samples, up to `kMaxMultisampleType`.
enum class MultisampleType { None = 0, NonMaskable = 1, Samples4 = 4 };
inline constexpr int kMaxMultisampleType = 16;

// How many sixtieths of a second `Present` waits for. `Default` waits for one.
enum class PresentInterval : uint32_t {
  Default = 0,
  One = 1,
  Two = 2,
  Three = 4,
  Four = 8,
  Immediate = 0x80000000
};

struct PresentParameters {
  Size backBufferSize;
  PixelFormat backBufferFormat = PixelFormat::X8R8G8B8;
  MultisampleType multisampleType = MultisampleType::None;
  int multisampleQuality = 0;
  Window* window = nullptr;  // null for a device whose pictures are only read back
  bool windowed = true;
  bool enableAutoDepthStencil = true;
  PixelFormat autoDepthStencilFormat = PixelFormat::D24S8;
  int fullscreenRefreshRate = 0;
  PresentInterval presentInterval = PresentInterval::Immediate;
};

// A piece of the back buffer and its place in a window's client area.
struct PresentRegion {
  Rect source;
  Rect destination;
  Window* window = nullptr;
};

struct SurfaceDesc {
  Size size;
  PixelFormat format = PixelFormat::Unknown;
  MultisampleType multisampleType = MultisampleType::None;
};

}  // namespace platform
