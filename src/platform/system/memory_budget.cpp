/*
 * Keeps one atomic count of held bytes for each ledger and lets a reservation in by adding to the
 * count. Content is checked against the budget first, while the device's bytes are only counted. A
 * reservation owns its part of the count: a move hands it on, and the destructor subtracts it.
 */
#include "platform/system/memory_budget.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <utility>

namespace platform {
namespace {

std::atomic<size_t>& Budget() {
  // Worked out at the first call, whichever function makes it, and changed after that only by
  // `SetMemoryBudget`.
  static std::atomic<size_t> budget = DefaultMemoryBudget();
  return budget;
}

std::atomic<size_t>& Held(MemoryLedger ledger) {
  static std::atomic<size_t> content = 0;
  static std::atomic<size_t> device = 0;
  return ledger == MemoryLedger::Content ? content : device;
}

bool Take(MemoryLedger ledger, size_t bytes) {
  std::atomic<size_t>& held = Held(ledger);
  if (ledger == MemoryLedger::Device) {
    held += bytes;
    return true;
  }
  const size_t budget = Budget();
  size_t now = held.load();
  do {
    // Subtracts instead of adding, so that no sum can wrap: with a budget of 100 and 80 held, 30
    // is refused because 80 > 70. A failed exchange reloads `now`, so the check runs again on the
    // newer count.
    if (bytes > budget || now > budget - bytes) return false;
  } while (!held.compare_exchange_weak(now, now + bytes));
  return true;
}

void Give(MemoryLedger ledger, size_t bytes) { Held(ledger) -= bytes; }

}  // namespace

// The source is left with zero bytes, so its destructor gives nothing back.
MemoryReservation::MemoryReservation(MemoryReservation&& other) noexcept
    : ledger_(other.ledger_), bytes_(std::exchange(other.bytes_, 0)) {}

MemoryReservation& MemoryReservation::operator=(MemoryReservation&& other) noexcept {
  if (this != &other) {
    Give(ledger_, bytes_);
    ledger_ = other.ledger_;
    bytes_ = std::exchange(other.bytes_, 0);
  }
  return *this;
}

MemoryReservation::~MemoryReservation() { Give(ledger_, bytes_); }

std::optional<MemoryReservation> MemoryReservation::Try(size_t bytes, MemoryLedger ledger) {
  if (!Take(ledger, bytes)) return std::nullopt;
  return MemoryReservation(ledger, bytes);
}

std::optional<MemoryReservation> MemoryReservation::TryWithHeadroom(size_t bytes, size_t headroom) {
  // Takes both parts in one step, then returns the headroom. It is not kept for the caller:
  // another thread may take it right after.
  if (headroom > SIZE_MAX - bytes || !Take(MemoryLedger::Content, bytes + headroom)) return std::nullopt;
  Give(MemoryLedger::Content, headroom);
  return MemoryReservation(MemoryLedger::Content, bytes);
}

bool MemoryReservation::Resize(size_t bytes) {
  // Only the difference moves: growing from 10 to 25 needs 15 spare bytes.
  if (bytes > bytes_ && !Take(ledger_, bytes - bytes_)) return false;
  if (bytes < bytes_) Give(ledger_, bytes_ - bytes);
  bytes_ = bytes;
  return true;
}

MemoryReservation ReserveMemory(size_t bytes) {
  std::optional<MemoryReservation> reservation = MemoryReservation::Try(bytes);
  if (!reservation) throw MemoryBudgetExceeded();
  return std::move(*reservation);
}

size_t DefaultMemoryBudget(const MachineMemory& machine) {
  constexpr size_t kMost = size_t{2} << 30;
  // A machine that gives 4 GiB gets a budget of 1 GiB; from 8 GiB up it stays at 2 GiB.
  return machine.Knows() ? std::min(kMost, machine.GivenToProcess() / 4) : kMost;
}

size_t DefaultMemoryBudget() { return DefaultMemoryBudget(ReadMachineMemory()); }

size_t MemoryBudget() { return Budget(); }

size_t MemoryInUse(MemoryLedger ledger) { return Held(ledger); }

void SetMemoryBudget(size_t bytes) { Budget() = bytes; }

}  // namespace platform
