#include "allocations.h"

#include <cstdlib>
#include <new>

namespace {

thread_local kq::bench::Allocations tally;

}  // namespace

void* operator new(size_t size) {
  ++tally.count;
  tally.bytes += size;
  if (void* memory = std::malloc(size)) return memory;
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }

namespace kq::bench {

Allocations MeasureAllocations(const Work& work) {
  tally = {};
  work();
  return tally;
}

}  // namespace kq::bench
