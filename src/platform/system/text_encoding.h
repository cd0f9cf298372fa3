// Conversions between Shift-JIS (code page 932), which content files hold, and Unicode. All text inside the
// player is UTF-8. Usable from any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// A byte that is not Shift-JIS becomes "?".
std::string ShiftJisToUtf8(std::string_view text);
// A character that Shift-JIS lacks becomes "?".
std::string Utf8ToShiftJis(std::string_view text);
// The bytes that the UTF-8 `text` takes in Shift-JIS, which is also its width in half-width cells.
size_t ShiftJisLength(std::string_view text);

// The length, 1 or 2, of the first character of the non-empty Shift-JIS `text`. A second byte may look like a
// backslash or a brace, so a search for those steps by characters.
constexpr size_t ShiftJisCharacterBytes(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const bool isLead = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
  return isLead && text.size() > 1 && static_cast<unsigned char>(text[1]) >= 0x40 ? 2 : 1;
}

// Removes the first character from the non-empty UTF-8 `text` and returns it; "?" for a broken one.
char32_t TakeCodePoint(std::string_view& text);

// A form of `name` that is the same for names that differ only in case, in Unicode composition or in the
// choice between the two wave dashes.
std::string FoldFileName(std::string_view name);

}  // namespace platform
