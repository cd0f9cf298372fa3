/*
 * Holds the reader's text decoding and its limit on counts taken from a file.
 */
#include "core/byte_reader.h"

#include <algorithm>
#include <string_view>

#include "platform/system/text_encoding.h"

namespace kq {

std::string ByteReader::Text(int64_t length) { return length > 0 ? DecodeName(Take(length)) : std::string(); }

size_t ByteReader::BoundCount(int64_t count, size_t recordBytes) const {
  // Rounds up, so a last record cut short still counts: 10 bytes left and 4-byte records allow 3.
  return count <= 0 ? 0 : std::min<size_t>(count, (Remaining() + recordBytes - 1) / recordBytes);
}

std::string DecodeName(Bytes shiftJis) {
  const std::string_view text(reinterpret_cast<const char*>(shiftJis.data()), shiftJis.size());
  return platform::ShiftJisToUtf8(text.substr(0, std::min(text.find('\0'), kMaxNameBytes)));
}

}  // namespace kq
