// Reads the lists that content files are made of. A list ends early with the file. Records beyond its
// `capacity` are passed over, so that whatever follows the list is still found.
#pragma once

#include <algorithm>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#include "core/byte_reader.h"

namespace kq {

// For lists that only their own count and the file's size limit.
inline constexpr size_t kAnyLength = std::numeric_limits<size_t>::max();

// Calls `read(in)` for each of `count` records.
template <class Record, class Read>
void AppendRecords(std::vector<Record>& records, ByteReader& in, int64_t count, size_t capacity,
                   Read&& read) {
  for (int64_t i = 0; i < count && in.Remaining() > 0; ++i) {
    Record record = read(in);
    if (records.size() < capacity) records.push_back(std::move(record));
  }
}

template <class Read>
auto ReadRecords(ByteReader& in, int64_t count, size_t capacity, Read&& read) {
  std::vector<std::invoke_result_t<Read, ByteReader&>> records;
  AppendRecords(records, in, count, capacity, read);
  return records;
}

// Reads a list of records that stands behind its int32 count.
template <class Read>
auto ReadCountedRecords(ByteReader& in, size_t capacity, Read&& read) {
  const int count = in.Int32();
  return ReadRecords(in, count, capacity, read);
}

// For records that lie in the file as they do in memory. One that is cut short is left out.
template <class Record>
std::vector<Record> ReadPlainRecords(ByteReader& in, int count, size_t capacity = kAnyLength) {
  static_assert(std::is_trivially_copyable_v<Record>);
  const Bytes bytes = in.Take(std::max(count, 0) * sizeof(Record));
  std::vector<Record> records(std::min(bytes.size() / sizeof(Record), capacity));
  if (!records.empty()) std::memcpy(records.data(), bytes.data(), records.size() * sizeof(Record));
  return records;
}

}  // namespace kq
