// The back buffer and its way to a window. Both it and the front buffer, which keeps the last frame for
// repainting, are framebuffer objects whose first row is the top. Each call may change the framebuffer
// bindings.
#pragma once

#include <optional>

#include "platform/graphics/gl/context.h"
#include "platform/graphics/gl/residency.h"
#include "platform/graphics/present_parameters.h"
#include "platform/system/result.h"

namespace platform::gl {

class SwapChain {
 public:
  SwapChain(Context& context, Residency& residency);

  Result Reset(const PresentParameters& parameters);

  unsigned BackBuffer() const { return back_.framebuffer; }
  int Samples() const { return samples_; }

  void Present(const std::optional<PresentRegion>& region);
  // Shows the last frame in the device's window again.
  void Repaint();
  Bitmap Read();

 private:
  struct Buffer {
    unsigned framebuffer = 0;
    Name color;
  };

  bool Allocate(Buffer& buffer, int samples);
  void Resolve();
  void Show(const Window& window, const std::optional<PresentRegion>& region);

  Context& context_;
  Residency& residency_;
  Window* window_ = nullptr;
  Size size_;
  int samples_ = 0;
  Buffer back_;
  Buffer front_;
};

}  // namespace platform::gl
