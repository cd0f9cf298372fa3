// Files that claim far more than they hold, or hold counts at their limits, for the fuzz targets' seeds and
// the bench's figures of memory per byte. Each is named by the fuzz target that reads it.
#pragma once

#include <string>
#include <vector>

#include "support/writers/byte_writer.h"
#include "support/writers/x_writer.h"

namespace kq::test {

struct HostileFile {
  std::string target;  // "kqp", "x", ...
  std::string name;    // what it claims, in a word or two
  FileBytes bytes;
};

// Written to be read, whatever their size; `small` leaves out those above a megabyte.
std::vector<HostileFile> WriteHostileFiles(bool small);

// A text .x file whose one mesh has a name, a string and a comment that are each longer than a compressed
// block, and is placed by a frame that doubles x.
FileBytes XOfLongTokens(XForm form);
// A compressed .x file of `blocks` blocks, each of which inflates to the most that a block can hold of
// spaces.
FileBytes XOfInflatingBlocks(int blocks);

// Copies of `file` with each of its first `span` bytes, in steps of two, starting a 16- or 32-bit count of
// the largest sizes that readers meet.
std::vector<FileBytes> WithLargeCounts(const FileBytes& file, size_t span = 64);

}  // namespace kq::test
