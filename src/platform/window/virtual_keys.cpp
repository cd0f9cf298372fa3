/*
 * Translates Qt key events into virtual-key codes. `VirtualKeyOf` tries the keypad, then letters
 * and function keys by arithmetic, then a table of named keys. What is left, such as digits and
 * punctuation, goes by the key's position on the keyboard, so that Shift and the layout do not
 * matter. A result of 0 means that the key has no code.
 */
#include "platform/window/virtual_keys.h"

#include <QKeyEvent>
#include <span>
#include <string_view>

namespace platform {
namespace {

// `key` is a Qt key in the named and keypad tables, but a scan code in the punctuation table.
struct KeyCode {
  int key;
  int code;
};

constexpr int kKeyNumpad0 = 0x60;
constexpr int kKeyF1 = 0x70;

// clang-format off
constexpr KeyCode kNamedKeys[] = {
    {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09}, {Qt::Key_Backtab, 0x09}, {Qt::Key_Clear, 0x0C},
    {Qt::Key_Return, 0x0D}, {Qt::Key_Enter, 0x0D}, {Qt::Key_Shift, 0x10}, {Qt::Key_Control, 0x11},
    {Qt::Key_Alt, 0x12}, {Qt::Key_AltGr, 0x12}, {Qt::Key_Pause, 0x13}, {Qt::Key_CapsLock, 0x14},
    {Qt::Key_Hiragana_Katakana, 0x15}, {Qt::Key_Kanji, 0x19}, {Qt::Key_Zenkaku_Hankaku, 0x19},
    {Qt::Key_Escape, kKeyEscape}, {Qt::Key_Henkan, 0x1C}, {Qt::Key_Muhenkan, 0x1D}, {Qt::Key_Space, 0x20},
    {Qt::Key_PageUp, 0x21}, {Qt::Key_PageDown, 0x22}, {Qt::Key_End, 0x23}, {Qt::Key_Home, 0x24},
    {Qt::Key_Left, 0x25}, {Qt::Key_Up, 0x26}, {Qt::Key_Right, 0x27}, {Qt::Key_Down, 0x28},
    {Qt::Key_Print, 0x2C}, {Qt::Key_Insert, 0x2D}, {Qt::Key_Delete, 0x2E}, {Qt::Key_Help, 0x2F},
    {Qt::Key_Meta, 0x5B}, {Qt::Key_Super_L, 0x5B}, {Qt::Key_Super_R, 0x5C}, {Qt::Key_Menu, 0x5D},
    {Qt::Key_NumLock, 0x90}, {Qt::Key_ScrollLock, 0x91}, {Qt::Key_VolumeMute, 0xAD},
    {Qt::Key_VolumeDown, 0xAE}, {Qt::Key_VolumeUp, 0xAF}, {Qt::Key_MediaNext, 0xB0},
    {Qt::Key_MediaPrevious, 0xB1}, {Qt::Key_MediaStop, 0xB2}, {Qt::Key_MediaPlay, 0xB3},
    {Qt::Key_Eisu_toggle, 0xF0}};

// Period and comma share a code, since the layout decides which of them the key types.
constexpr KeyCode kKeypadKeys[] = {
    {Qt::Key_Asterisk, 0x6A}, {Qt::Key_Plus, 0x6B}, {Qt::Key_Minus, 0x6D}, {Qt::Key_Period, 0x6E},
    {Qt::Key_Comma, 0x6E}, {Qt::Key_Slash, 0x6F}};

// The punctuation keys by scan code: their characters change with Shift and the layout, their codes do not.
constexpr KeyCode kPunctuationKeys[] = {
    {47, 0xBA}, {21, 0xBB}, {59, 0xBC}, {20, 0xBD}, {60, 0xBE}, {61, 0xBF}, {49, 0xC0},
    {34, 0xDB}, {51, 0xDC}, {132, 0xDC}, {35, 0xDD}, {48, 0xDE}, {94, 0xE2}, {97, 0xE2}};
// clang-format on

struct KeyRow {
  // The keys of a row have consecutive scan codes, and the characters of `codes` serve as their
  // virtual-key codes: scan code 38 is A, 39 is S.
  int firstScanCode;
  std::string_view codes;
};

constexpr KeyRow kKeyRows[] = {{10, "1234567890"}, {24, "QWERTYUIOP"}, {38, "ASDFGHJKL"}, {52, "ZXCVBNM"}};

int Find(std::span<const KeyCode> table, int key) {
  for (const KeyCode& entry : table) {
    if (entry.key == key) return entry.code;
  }
  // Works as "not found" because no table contains the code 0.
  return 0;
}

int CodeByPosition(int scanCode) {
  for (const KeyRow& row : kKeyRows) {
    // Unsigned on purpose: a scan code before the row wraps around to a huge column, so one
    // comparison checks both ends. Scan code 9 is no column of the first row, 19 is its last.
    const size_t column = scanCode - row.firstScanCode;
    if (column < row.codes.size()) return row.codes[column];
  }
  return Find(kPunctuationKeys, scanCode);
}

}  // namespace

int VirtualKeyOf(const QKeyEvent& event) {
  const int key = event.key();
  // Must come first, or a keypad digit would be taken for the one in the top row. With Num Lock
  // off the keypad sends keys such as Home, which fall through to the named ones.
  if (event.modifiers().testFlag(Qt::KeypadModifier)) {
    // Keypad 5 gives 0x60 + 5 = 0x65.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return kKeyNumpad0 + key - Qt::Key_0;
    if (const int code = Find(kKeypadKeys, key)) return code;
  }
  // Qt's values for the letters are their capitals in ASCII, and so are the virtual-key codes.
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return kKeyF1 + key - Qt::Key_F1;
  if (const int code = Find(kNamedKeys, key)) return code;
  // Reached by the top-row digits, whose key changes with Shift, and by letters of other
  // alphabets.
  return CodeByPosition(static_cast<int>(event.nativeScanCode()));
}

}  // namespace platform
