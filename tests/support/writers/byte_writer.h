// Builds the bytes of a content file: the counterpart of `ByteReader`.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/system/text_encoding.h"

namespace kq::test {

using FileBytes = std::vector<uint8_t>;

class ByteWriter {
 public:
  // Numbers, or records laid out as in the file.
  template <class... T>
  ByteWriter& Write(const T&... values) {
    static_assert((std::is_trivially_copyable_v<T> && ...));
    (Raw({reinterpret_cast<const uint8_t*>(&values), sizeof values}), ...);
    return *this;
  }

  ByteWriter& Byte(int value) { return Write(static_cast<uint8_t>(value)); }
  ByteWriter& Int16(int64_t value) { return Write(static_cast<uint16_t>(value)); }
  ByteWriter& Int32(int64_t value) { return Write(static_cast<uint32_t>(value)); }
  ByteWriter& Float(float value) { return Write(value); }
  ByteWriter& BigEndian16(int64_t value) { return Write(__builtin_bswap16(static_cast<uint16_t>(value))); }
  ByteWriter& BigEndian32(int64_t value) { return Write(__builtin_bswap32(static_cast<uint32_t>(value))); }
  ByteWriter& Zeros(size_t count) { return Raw(FileBytes(count)); }

  ByteWriter& Raw(std::span<const uint8_t> data) {
    bytes.insert(bytes.end(), data.begin(), data.end());
    return *this;
  }

  // UTF-8 goes in, Shift-JIS comes out: bare, or behind its int32 length.
  ByteWriter& Text(std::string_view text) {
    for (const char c : platform::Utf8ToShiftJis(text)) Byte(c);
    return *this;
  }
  ByteWriter& String(std::string_view text) {
    return Int32(std::ssize(platform::Utf8ToShiftJis(text))).Text(text);
  }

  FileBytes bytes;
};

}  // namespace kq::test
