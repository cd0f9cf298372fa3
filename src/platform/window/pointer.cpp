/*
 * Asks Qt for the pointer's position and maps desktop coordinates into a window through its
 * `Surface`.
 */
#include "platform/window/pointer.h"

#include <QCursor>
#include <QWindow>

namespace platform {

Point GetCursorPos() {
  const QPoint at = QCursor::pos();
  return {at.x(), at.y()};
}

Point ScreenToClient(const Window& window, Point at) {
  const QPoint client = window.Surface()->mapFromGlobal(QPoint(at.x, at.y));
  return {client.x(), client.y()};
}

}  // namespace platform
