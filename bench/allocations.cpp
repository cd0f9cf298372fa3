/*
 * Puts counting versions of the C allocation functions and of global operator new and delete in
 * place for the whole process. The malloc family keeps a process-wide sum of usable block sizes
 * and its high-water mark, which MeasureHeap reads around the work; operator new counts calls and
 * requested bytes in a per-thread tally, which MeasureAllocations resets and returns. Memory from
 * operator new shows in both, because it goes through malloc, while a direct malloc shows only in
 * the heap figures.
 */
#include "allocations.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

#include <malloc.h>

// The C library's own allocator, behind the functions that this file puts in front of it for the whole
// process, libraries included. Those are its names, reserved as they are.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* memory, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* memory);
}
// NOLINTEND(bugprone-reserved-identifier)

namespace {

thread_local kq::bench::Allocations tally;
std::atomic<size_t> held, mostHeld;

void* Held(void* memory) {
  if (!memory) return nullptr;
  const size_t now = held += malloc_usable_size(memory);
  // A failed exchange reloads `most`, so the loop ends once this value is stored or another thread
  // has stored one at least as high.
  for (size_t most = mostHeld; now > most && !mostHeld.compare_exchange_weak(most, now);) continue;
  return memory;
}

void Release(void* memory) {
  if (memory) held -= malloc_usable_size(memory);
}

}  // namespace

extern "C" {

void* malloc(size_t size) { return Held(__libc_malloc(size)); }
void* calloc(size_t count, size_t size) { return Held(__libc_calloc(count, size)); }
void* memalign(size_t alignment, size_t size) { return Held(__libc_memalign(alignment, size)); }
void* aligned_alloc(size_t alignment, size_t size) { return Held(__libc_memalign(alignment, size)); }

void* realloc(void* memory, size_t size) {
  // The old block's size has to be read before the call, which may free the block.
  Release(memory);
  void* moved = __libc_realloc(memory, size);
  if (!moved && memory && size > 0) held += malloc_usable_size(memory);  // the block stays as it was
  return Held(moved);
}

int posix_memalign(void** memory, size_t alignment, size_t size) {
  *memory = Held(__libc_memalign(alignment, size));
  return *memory || size == 0 ? 0 : ENOMEM;
}

void free(void* memory) {
  Release(memory);
  __libc_free(memory);
}

}  // extern "C"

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

HeapUse MeasureHeap(const Work& work) {
  const size_t before = held;
  mostHeld = before;
  work();
  const size_t after = held;
  // Work that frees more than it takes would wrap the unsigned difference, so it counts as 0: from
  // 100 to 80 gives 0, from 100 to 130 gives 30.
  return {mostHeld - before, after > before ? after - before : 0};
}

}  // namespace kq::bench
