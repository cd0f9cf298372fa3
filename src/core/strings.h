// Small text helpers. Text is UTF-8 unless a comment says otherwise.
#pragma once

#include <cstdarg>
#include <span>
#include <string>
#include <string_view>

#include "platform/system/result.h"

namespace kq {

[[gnu::format(printf, 1, 2)]] std::string StringPrintf(const char* format, ...);
[[gnu::format(printf, 1, 0)]] std::string StringVPrintf(const char* format, va_list arguments);

bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// The whole characters at the start of `text` that fit into `bytes` bytes of Shift-JIS.
std::string_view CutToShiftJisLength(std::string_view text, size_t bytes);

// These fill a fixed buffer and always end it with a zero. Their `text` is Shift-JIS; one that does not fit
// fails to convert, but is copied as far as it goes.
platform::Result AnsiToWide(std::span<char16_t> out, const char* text);
platform::Result AnsiToWideChecked(char16_t* out, const char* text, int capacity);
platform::Result AnsiToWideBytes(char16_t* out, const char* text, int capacityInBytes);
platform::Result CopyStringN(char* out, const char* text, int capacity);

}  // namespace kq
