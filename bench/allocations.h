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

// Heap bytes held on all threads and by all libraries, beyond those held before the work: at the most while
// it runs, and after.
struct HeapUse {
  size_t peak = 0;
  size_t kept = 0;
};

HeapUse MeasureHeap(const Work& work);

}  // namespace kq::bench
