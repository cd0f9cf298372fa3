// A top-level window with a menu bar above its client area, which the graphics device draws into. What the
// user does to it arrives as messages (messages.h). Main thread only.
//
// Desktops draw frames of all sizes, and some do not tell. So the outer rectangle is nominal: the client area
// widened by `kWindowFrame`.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/geometry.h"

class QWidget;
class QWindow;

namespace platform {

inline constexpr Size kWindowFrame = {16, 58};

// Choosing an item posts its command. An item without a text is a separator.
struct MenuItem {
  int command = 0;
  std::string text;
};

struct MenuPopup {
  std::string title;
  std::vector<MenuItem> items;
};

struct WindowDesc {
  std::string title;
  Rect bounds;
  std::vector<MenuPopup> menu;
};

// ARGB pixels, top row first.
struct CursorImage {
  Size size;
  Point hotspot;
  std::vector<uint32_t> pixels;
};

// A cursor as two bitmaps, top row first: a pixel is transparent where `mask` is not 0. Without `color`,
// `mask` is twice as high and its lower half holds the colours.
struct Icon {
  Size maskSize;
  Point hotspot;
  std::vector<uint32_t> mask;
  std::vector<uint32_t> color;
};

Icon ArrowCursor();

class Window {
 public:
  // The window stays hidden until `Show`.
  explicit Window(const WindowDesc& desc);
  ~Window();

  void Show();
  void SetTitle(const std::string& title);
  std::string Title() const;

  Rect GetWindowRect() const;
  Size GetClientSize() const;
  // Asks the desktop for this outer rectangle. A `Size` message follows when the client area changes. The
  // request is dropped while the desktop dictates the size, and when the desktop has just refused it.
  void MoveWindow(const Rect& bounds);
  void SetMinimumSize(Size outer);
  // A fullscreen window has neither frame nor menu.
  void SetFullscreen(bool fullscreen);

  void ShowArrowCursor();
  void HideCursor();
  void ShowCursor(const CursorImage& image);
  // Keeps the pointer inside the window while that is active.
  void ClipCursor(bool clip);
  void SetCapture(bool capture);

  // For the rest of the platform layer:
  QWidget* Widget() const;
  QWindow* Surface() const;
  // `repaint` runs when the client area has lost its picture, also while a dialog keeps the messages waiting.
  void SetRepaintHandler(std::function<void()> repaint);

 private:
  class Frame;
  std::unique_ptr<Frame> frame_;
};

}  // namespace platform
