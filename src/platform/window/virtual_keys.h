// Virtual-key codes: the numbers by which key messages and compiled programs name keys. Letters and digits
// have the codes of their capital ASCII characters.
#pragma once

class QKeyEvent;

namespace platform {

inline constexpr int kKeyEscape = 0x1B;

// 0 for a key that has no code.
int VirtualKeyOf(const QKeyEvent& event);

}  // namespace platform
