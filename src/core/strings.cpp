/*
 * Formats, compares, cuts and converts text. The conversions to UTF-16 funnel into the span
 * overload of `AnsiToWide`, which goes from Shift-JIS through UTF-8; the other two only check or
 * rescale the capacity.
 */
#include "core/strings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/system/text_encoding.h"

namespace kq {

using platform::Result;

std::string StringPrintf(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::string text = StringVPrintf(format, arguments);
  va_end(arguments);
  return text;
}

std::string StringVPrintf(const char* format, va_list arguments) {
  va_list measured;
  // Measuring uses up a va_list, so it works on a copy and leaves `arguments` for the second pass.
  va_copy(measured, arguments);
  // A format error gives a negative length, which becomes an empty string.
  std::string text(std::max(std::vsnprintf(nullptr, 0, format, measured), 0), '\0');
  va_end(measured);
  std::vsnprintf(text.data(), text.size() + 1, format, arguments);
  return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // Folds ASCII letters only; the bytes of other UTF-8 characters must match exactly.
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
  return std::ranges::equal(a, b, {}, lower, lower);
}

std::string_view CutToShiftJisLength(std::string_view text, size_t bytes) {
  for (std::string_view rest = text; !rest.empty();) {
    const size_t start = text.size() - rest.size();
    platform::TakeCodePoint(rest);
    const size_t length = platform::ShiftJisLength(text.substr(start, text.size() - rest.size() - start));
    // With 3 bytes allowed and two characters of 2 bytes each, the first leaves 1, so the second
    // is cut whole.
    if (length > bytes) return text.substr(0, start);
    bytes -= length;
  }
  return text;
}

Result AnsiToWide(std::span<char16_t> out, const char* text) {
  if (out.empty() || !text) return Result::InvalidArgument;
  const std::string utf8 = platform::ShiftJisToUtf8(text);
  std::string_view rest = utf8;
  std::ranges::fill(out, 0);
  // The last unit is left out of the loop and keeps the zero from the fill.
  for (char16_t& unit : out.first(out.size() - 1)) {
    if (!rest.empty()) unit = static_cast<char16_t>(platform::TakeCodePoint(rest));
  }
  return rest.empty() ? Result::Ok : Result::Fail;
}

Result AnsiToWideChecked(char16_t* out, const char* text, int capacity) {
  if (!out || capacity < 1) return Result::InvalidArgument;
  return AnsiToWide({out, static_cast<size_t>(capacity)}, text);
}

Result AnsiToWideBytes(char16_t* out, const char* text, int capacityInBytes) {
  // An odd byte is dropped, and a capacity of 1 becomes 0, which is refused.
  return AnsiToWideChecked(out, text, capacityInBytes / 2);
}

Result CopyStringN(char* out, const char* text, int capacity) {
  if (!out || !text || capacity < 1) return Result::InvalidArgument;
  std::strncpy(out, text, capacity - 1);
  // `strncpy` writes no terminator when the text fills the space it was given.
  out[capacity - 1] = '\0';
  return Result::Ok;
}

}  // namespace kq
