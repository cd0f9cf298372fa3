// The reader of ASX play lists, in UTF-8 or Shift-JIS.
#pragma once

#include <string>
#include <vector>

#include "core/byte_reader.h"

namespace kq {

inline constexpr size_t kMostAsxReferences = 512;

// One item of the list. Its later references stand in for the first.
struct AsxEntry {
  std::vector<std::string> references;

  bool operator==(const AsxEntry&) const = default;
};

// The entries that have a reference, in order. Such lists are seldom well formed, so all else is passed over.
std::vector<AsxEntry> ReadAsx(Bytes file);

}  // namespace kq
