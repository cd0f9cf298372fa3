// The seeds of the fuzz targets: content from the tests' writers in each version that the readers know,
// files that claim far more than they hold, and copies of the first seeds with large counts in them.
#pragma once

#include <string>
#include <vector>

#include "support/writers/byte_writer.h"

namespace kq::fuzz {

struct Seed {
  std::string target;  // the fuzz target's name: "kqp", "x", ...
  test::FileBytes bytes;
};

std::vector<Seed> WriteSeeds();

}  // namespace kq::fuzz
