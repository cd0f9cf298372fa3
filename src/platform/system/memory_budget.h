// One budget for all the memory that content makes the player hold: pictures and textures, models with their
// render data and meshes, sounds, and the records of movies, figures and programs.
//
// Whatever makes such a thing first takes a `MemoryReservation` for its bytes, and keeps it for as long as it
// holds them; the bytes go back to the budget when the reservation dies. A reservation that the budget cannot
// spare is refused before anything is allocated, so content that claims much in few bytes fails as a load
// before it costs anything. `ReserveMemory` reports a refusal as `MemoryBudgetExceeded`, a `std::bad_alloc`,
// so that each load boundary deals with a refusal and a real allocation failure alike.
//
// What the graphics device holds of the resources is counted apart and refuses nothing: it is a copy of what
// the budget already holds, made when a resource is first drawn, with the lower levels of a picture whose
// memory keeps the top one alone. So it stays within twice the budget beside the device's own objects. Any
// thread.
#pragma once

#include <cstddef>
#include <new>
#include <optional>

#include "platform/system/machine_memory.h"

namespace platform {

enum class MemoryLedger { Content, Device };

class MemoryReservation {
 public:
  MemoryReservation() = default;
  MemoryReservation(MemoryReservation&& other) noexcept;
  MemoryReservation& operator=(MemoryReservation&& other) noexcept;
  ~MemoryReservation();

  // Nothing when the budget cannot spare `bytes`. The device's ledger spares anything.
  static std::optional<MemoryReservation> Try(size_t bytes, MemoryLedger ledger = MemoryLedger::Content);
  // Nothing, as well, unless it could spare `headroom` more at the same time: for what a load will need next,
  // so that it does not pay for a first part that it could never complete.
  static std::optional<MemoryReservation> TryWithHeadroom(size_t bytes, size_t headroom);

  size_t Bytes() const { return bytes_; }
  // To `bytes` in all; false, and unchanged, when the budget cannot spare the growth.
  bool Resize(size_t bytes);

 private:
  MemoryReservation(MemoryLedger ledger, size_t bytes) : ledger_(ledger), bytes_(bytes) {}

  MemoryLedger ledger_ = MemoryLedger::Content;
  size_t bytes_ = 0;
};

class MemoryBudgetExceeded : public std::bad_alloc {
 public:
  const char* what() const noexcept override { return "the memory budget is spent"; }
};

// Throws `MemoryBudgetExceeded` when refused.
MemoryReservation ReserveMemory(size_t bytes);

// The smaller of 2 GiB and a quarter of the memory that the machine gives the process, so that the budget,
// the device's copy of what it holds and the player itself fit in that memory together. Under a limit of
// address space, a quarter of what the process has not mapped yet, as the first reservation finds it.
size_t DefaultMemoryBudget(const MachineMemory& machine);
// The same for the machine that the calling process runs on.
size_t DefaultMemoryBudget();
size_t MemoryBudget();
// What the reservations of the ledger hold now.
size_t MemoryInUse(MemoryLedger ledger = MemoryLedger::Content);
// For tests. A budget below what is held refuses every new reservation until enough has gone back.
void SetMemoryBudget(size_t bytes);

}  // namespace platform
