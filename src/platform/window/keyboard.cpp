#include "platform/window/keyboard.h"

#include <QGuiApplication>
#include <QKeyEvent>

// The header has a field of this name.
#pragma GCC diagnostic push
#ifdef __clang__
#pragma clang diagnostic ignored "-Wkeyword-macro"
#endif
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#pragma GCC diagnostic pop

#include "platform/window/messages.h"
#include "platform/window/virtual_keys.h"

namespace platform {

// An X server repeats a key as pairs of a release and a press. Qt tells such a release from a real one only
// when the press has arrived too, which on a busy machine it has not; so the server is asked to leave it out.
Keyboard::Keyboard() {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) return;
  constexpr uint32_t kFlag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
  const auto request =
      xcb_xkb_per_client_flags(x11->connection(), XCB_XKB_ID_USE_CORE_KBD, kFlag, kFlag, 0, 0, 0);
  xcb_discard_reply(x11->connection(), request.sequence);
}

void Keyboard::Press(const QKeyEvent& event) {
  const int code = VirtualKeyOf(event);
  if (code == 0 || event.isAutoRepeat()) return;
  if (held_.emplace(event.nativeScanCode(), code).second) PostMessage({MessageId::KeyDown, code});
}

void Keyboard::Release(const QKeyEvent& event, bool quietly) {
  if (event.isAutoRepeat()) return;
  const auto key = held_.extract(event.nativeScanCode());
  if (key && !(quietly && key.mapped() == kKeyEscape)) PostMessage({MessageId::KeyUp, key.mapped()});
}

void Keyboard::ReleaseAll() {
  std::erase_if(held_, [](const auto& key) {
    const int code = key.second;
    if (code == kKeyEscape) return false;
    PostMessage({MessageId::KeyUp, code});
    return true;
  });
}

}  // namespace platform
