// An OpenGL 3.3 core context. Its objects die with it.
#pragma once

#include <memory>
#include <optional>

#include "platform/system/geometry.h"

class QOffscreenSurface;
class QOpenGLContext;
class QSurfaceFormat;

namespace platform {
class Window;
}

namespace platform::gl {

// What a window's surface must be made with.
QSurfaceFormat SurfaceFormat();

class Context {
 public:
  // Current when it returns; null when there is no such OpenGL.
  static std::unique_ptr<Context> Create();
  ~Context();

  // Takes the thread back from another context.
  void MakeCurrent();

  // Makes `window` the default framebuffer and gives its size in pixels; nothing while it is not on screen.
  std::optional<Size> DrawToWindow(const Window& window);
  void SwapBuffers(const Window& window);

 private:
  Context();

  std::unique_ptr<QOffscreenSurface> offscreen_;
  std::unique_ptr<QOpenGLContext> context_;
};

}  // namespace platform::gl
