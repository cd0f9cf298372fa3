#include "platform/window/keyboard.h"

#include <QKeyEvent>

#include "platform/window/messages.h"
#include "platform/window/virtual_keys.h"

namespace platform {

void Keyboard::Press(const QKeyEvent& event) {
  const int code = VirtualKeyOf(event);
  if (code == 0 || event.isAutoRepeat()) return;
  if (held_.emplace(event.nativeScanCode(), code).second) PostMessage({MessageId::KeyDown, code});
}

void Keyboard::Release(const QKeyEvent& event) {
  if (event.isAutoRepeat()) return;
  if (const auto key = held_.extract(event.nativeScanCode())) PostMessage({MessageId::KeyUp, key.mapped()});
}

void Keyboard::ReleaseAll() {
  for (const auto& [scanCode, code] : held_) {
    if (code != kKeyEscape) PostMessage({MessageId::KeyUp, code});
  }
  held_.clear();
}

}  // namespace platform
