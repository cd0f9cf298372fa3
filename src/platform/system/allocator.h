// What the process frees goes back to the system, so that its resident memory follows what the memory budget
// holds. The C library's allocator keeps freed memory for its next allocations: a thread's heap gives back
// only what lies at its end, so a model freed below one that stays would be kept for good.
//
// Giving memory back has two costs: the walk over the allocator's free blocks (a millisecond, up to half a
// second after gigabytes were freed), and the faults of the next load, which must take the pages back from
// the system. So the end of a load gives back only what exceeds what the budget holds by a margin that one
// load's own work fits in, and a release gives back all, unless it is known to have freed only a little: a
// program may have a model refused and released at every slice. Never per frame.
#pragma once

#include <cstddef>
#include <optional>

namespace platform {

enum class FreedAt {
  Load,     // a load done, or refused
  Release,  // a movie, a figure, a program or models let go
};

// What a release freed below this stays with the allocator for what comes next.
inline constexpr size_t kLittleFreed = size_t{16} << 20;

// `freed`, where the caller knows it, is what a release let go of.
void ReturnFreedMemory(FreedAt moment, std::optional<size_t> freed = std::nullopt);

}  // namespace platform
