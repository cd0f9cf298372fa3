// Damaged copies of a valid file, for checking that a reader keeps its promises whatever it is given.
#pragma once

#include <algorithm>
#include <cstring>

#include "support/writers/byte_writer.h"

namespace kq::test {

// Visits the file cut at every length from `keep` on, and with an awkward number written at every such
// offset.
template <class Visit>
void ForEachDamagedCopy(const FileBytes& file, size_t keep, Visit&& visit) {
  for (size_t offset = keep; offset < file.size(); ++offset) {
    visit(FileBytes(file.begin(), file.begin() + static_cast<ptrdiff_t>(offset)));
    for (const uint32_t value : {0U, 2U, 300U, 0x7FFFFFFFU, 0x80000000U, 0xFFFFFFFFU}) {
      FileBytes copy = file;
      std::memcpy(&copy[offset], &value, std::min(sizeof value, file.size() - offset));
      visit(copy);
    }
  }
}

}  // namespace kq::test
