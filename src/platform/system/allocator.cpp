#include "platform/system/allocator.h"

#include <cstdio>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/system/memory_budget.h"

namespace platform {
namespace {

// Beside what the budget holds: the idle player, and the file, the records and the scratch of one load
// whose pages the next load takes again.
constexpr size_t kKeptAfterLoads = size_t{512} << 20;

size_t ResidentBytes() {
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  unsigned long size = 0, resident = 0;  // NOLINT(google-runtime-int): the format's own type
  const int read = std::fscanf(statm, "%lu %lu", &size, &resident);
  std::fclose(statm);
  return read == 2 ? static_cast<size_t>(resident) * static_cast<size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

// Under a limit of address space, the arenas that the allocator makes for threads that allocate at the same
// time would take most of it: each reserves 64 MiB, which it never maps but which counts against the limit,
// and it makes up to eight for each core. Two serve the player's few busy threads. Before any static
// initialiser, which may start a thread.
[[gnu::constructor(101)]] void FewerArenasUnderALimitOfAddressSpace() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) mallopt(M_ARENA_MAX, 2);
}

}  // namespace

void ReturnFreedMemory(FreedAt moment, std::optional<size_t> freed) {
  if (moment == FreedAt::Release && freed && *freed < kLittleFreed) return;
  const size_t held = MemoryInUse(MemoryLedger::Content) + MemoryInUse(MemoryLedger::Device);
  if (moment == FreedAt::Load && ResidentBytes() < held + kKeptAfterLoads) return;
  malloc_trim(0);
}

}  // namespace platform
