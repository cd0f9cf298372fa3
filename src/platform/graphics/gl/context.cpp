#include "platform/graphics/gl/context.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QWindow>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <link.h>

#include "platform/window/window.h"

namespace platform::gl {
namespace {

// Qt aborts when an X server has GLX but no driver behind it, so that is asked first.
bool HasDriver() {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) return true;
  using QueryExtensions = const char* (*)(Display*, int);
  const auto query = reinterpret_cast<QueryExtensions>(dlsym(RTLD_DEFAULT, "glXGetClientString"));
  constexpr int kVendor = 1;
  return !query || query(x11->display(), kVendor) != nullptr;
}

// The driver goes when the display closes, and takes with it the only pointers to what it keeps for the whole
// run, which the leak checker at exit then counts as lost, in a library that it can no longer name. So in the
// builds that check for leaks, every library loaded by the time a context is made, or found wanting, stays
// until the process ends, the driver among them, as a driver linked in would.
#ifdef KQ_LEAK_CHECKER
void KeepLibrariesLoaded() {
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* library, size_t, void* names) {
        if (*library->dlpi_name)
          static_cast<std::vector<std::string>*>(names)->emplace_back(library->dlpi_name);
        return 0;
      },
      &names);
  for (const std::string& name : names) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}
#endif

}  // namespace

QSurfaceFormat SurfaceFormat() {
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  // The `FramePacer` does the waiting; the display's own rate must not interfere.
  format.setSwapInterval(0);
  return format;
}

Context::Context()
    : offscreen_(std::make_unique<QOffscreenSurface>()), context_(std::make_unique<QOpenGLContext>()) {}

Context::~Context() = default;

std::unique_ptr<Context> Context::Create() {
  if (!HasDriver()) return nullptr;
  std::unique_ptr<Context> result(new Context);
  QOpenGLContext& context = *result->context_;
  context.setFormat(SurfaceFormat());
  const bool created = context.create();
#ifdef KQ_LEAK_CHECKER
  KeepLibrariesLoaded();
#endif
  if (!created || context.format().version() < qMakePair(3, 3)) return nullptr;
  result->offscreen_->setFormat(SurfaceFormat());
  result->offscreen_->create();
  if (!context.makeCurrent(result->offscreen_.get())) return nullptr;
  return result;
}

void Context::MakeCurrent() {
  if (QOpenGLContext::currentContext() != context_.get()) context_->makeCurrent(offscreen_.get());
}

std::optional<Size> Context::DrawToWindow(const Window& window) {
  QWindow* surface = window.Surface();
  if (!surface->isExposed()) return std::nullopt;
  // Also when it is current already: this is where the driver learns of a new size.
  if (!context_->makeCurrent(surface)) {
    context_->makeCurrent(offscreen_.get());
    return std::nullopt;
  }
  const QSize size = surface->size() * surface->devicePixelRatio();
  return Size{size.width(), size.height()};
}

void Context::SwapBuffers(const Window& window) { context_->swapBuffers(window.Surface()); }

}  // namespace platform::gl
