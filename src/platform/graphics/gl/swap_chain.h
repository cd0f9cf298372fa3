// The back buffer and its way to a window. Both it and the front buffer, into which it is resolved when it
// cannot go to the window directly or is read, are framebuffer objects whose first row is the top. Each call
// may change the framebuffer bindings.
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
  // Called before anything is cleared or drawn into the back buffer: from then until the next present it
  // holds no whole frame.
  void NoteBackBufferDrawn() { backHoldsFrame_ = false; }
  // Shows the last whole frame in the device's window again. In the middle of a frame that was presented
  // straight from the back buffer there is none to show, and the window waits for the next present.
  void Repaint();
  Bitmap Read();

 private:
  struct Buffer {
    unsigned framebuffer = 0;
    Name color;
  };

  bool Allocate(Buffer& buffer, int samples);
  void Resolve();
  void ShowBackBuffer(const Window& window, const std::optional<PresentRegion>& region);
  // False when the buffer could not be shown.
  bool Show(const Window& window, const std::optional<PresentRegion>& region, const Buffer& buffer);

  Context& context_;
  Residency& residency_;
  Window* window_ = nullptr;
  Size size_;
  int samples_ = 0;
  Buffer back_;
  Buffer front_;
  bool frontHoldsFrame_ = false;
  bool backHoldsFrame_ = true;
};

}  // namespace platform::gl
