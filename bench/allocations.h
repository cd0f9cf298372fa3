// Counts what a piece of work takes from the heap on the calling thread.
#pragma once

#include <cstddef>

#include "figures.h"

namespace kq::bench {

struct Allocations {
  size_t count = 0;
  size_t bytes = 0;
};

Allocations MeasureAllocations(const Work& work);

}  // namespace kq::bench
