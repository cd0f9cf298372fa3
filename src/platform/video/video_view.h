// A child window that shows pictures over the client area of a `Window`, hiding what the graphics device
// draws there. Keys and the pointer pass through it, and it goes on being painted while a menu or a dialog is
// open.
//
// It is invisible until it has a picture. The main thread creates, resizes and destroys it; it may outlive
// its parent.
#pragma once

#include <memory>
#include <optional>

#include "platform/graphics/formats.h"

namespace platform {

class Window;

class VideoView {
 public:
  // As large as the client area.
  explicit VideoView(const Window& parent);
  ~VideoView();

  void Resize(Size size);

  // The rest is for any thread.
  Size GetSize() const;
  // Stretches the picture over the view. Without one the view is invisible again.
  void Show(std::optional<Bitmap> picture);

 private:
  class Relay;
  std::unique_ptr<Relay> relay_;
};

}  // namespace platform
