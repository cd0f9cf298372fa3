// Reads a content file front to back, little-endian unless a name says otherwise. It never reads outside its
// bytes: a value that is not wholly there reads as 0, and from then on the reader is `Exhausted`.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>

namespace kq {

static_assert(std::endian::native == std::endian::little);

using Bytes = std::span<const uint8_t>;

// The longest name that a content file may hold, in Shift-JIS bytes.
inline constexpr size_t kMaxNameBytes = 255;

class ByteReader {
 public:
  // The caller keeps `bytes` alive.
  explicit ByteReader(Bytes bytes) : rest_(bytes) {}

  size_t Remaining() const { return rest_.size(); }
  bool Exhausted() const { return exhausted_; }

  // The next `count` bytes, or as many as there are.
  Bytes Take(size_t count) {
    exhausted_ |= count > rest_.size();
    const Bytes taken = rest_.first(count > rest_.size() ? rest_.size() : count);
    rest_ = rest_.subspan(taken.size());
    return taken;
  }
  void Skip(size_t count) { Take(count); }

  // Fills a number, or a record laid out as in the file. Past the end `value` stays as it is.
  template <class T>
  bool ReadInto(T& value) {
    static_assert(std::is_trivially_copyable_v<T> && !std::is_same_v<T, bool>);
    const Bytes bytes = Take(sizeof(T));
    if (bytes.size() == sizeof(T)) std::memcpy(&value, bytes.data(), sizeof(T));
    return bytes.size() == sizeof(T);
  }

  template <class T>
  T Read() {
    T value{};
    ReadInto(value);
    return value;
  }

  uint8_t Byte() { return Read<uint8_t>(); }
  int16_t Int16() { return Read<int16_t>(); }
  uint16_t UInt16() { return Read<uint16_t>(); }
  int32_t Int32() { return Read<int32_t>(); }
  uint32_t UInt32() { return Read<uint32_t>(); }
  float Float() { return Read<float>(); }
  uint16_t ReadBigEndian16() { return __builtin_bswap16(UInt16()); }
  uint32_t ReadBigEndian32() { return __builtin_bswap32(UInt32()); }

  // Takes `length` bytes of Shift-JIS (none for a negative one) and gives them as `DecodeName` does.
  std::string Text(int64_t length);
  // A `Text` behind its int32 length.
  std::string String() { return Text(Int32()); }

  // `count` held between 0 and the number of records of at least `recordBytes` that the rest of the file can
  // start. Counts pass through here before they size an array or a loop.
  size_t BoundCount(int64_t count, size_t recordBytes) const;

 private:
  Bytes rest_;
  bool exhausted_ = false;
};

// Shift-JIS as UTF-8, up to its first zero byte and at most `kMaxNameBytes` long.
std::string DecodeName(Bytes shiftJis);

}  // namespace kq
