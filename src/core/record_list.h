// Reads the lists that content files are made of.
#pragma once

#include <type_traits>
#include <vector>

#include "core/byte_reader.h"

namespace kq {

// Calls `read(in)` for each of `count` records, or until the file ends. Those beyond `capacity` are read and
// dropped, so that whatever follows the list is still found.
template <class Read>
auto ReadRecords(ByteReader& in, int64_t count, size_t capacity, Read&& read) {
  std::vector<std::invoke_result_t<Read, ByteReader&>> records;
  for (int64_t i = 0; i < count && in.Remaining() > 0; ++i) {
    auto record = read(in);
    if (records.size() < capacity) records.push_back(std::move(record));
  }
  return records;
}

// For a list behind its int32 count.
template <class Read>
auto ReadCountedRecords(ByteReader& in, size_t capacity, Read&& read) {
  const int count = in.Int32();
  return ReadRecords(in, count, capacity, read);
}

// A `read` for records that are laid out as in the file.
template <class Record>
Record ReadPlain(ByteReader& in) {
  return in.Read<Record>();
}

}  // namespace kq
