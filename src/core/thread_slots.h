// Eight slots for worker threads, which are waited for at exit. The player places no thread in
// them.
#pragma once

#include <array>
#include <thread>

namespace kq {

struct ThreadSlot {
  enum class State { Idle = 0, Awaited = 2, Ended = 3 };

  bool initialized = true;
  State state = State::Idle;
  std::thread thread;
  int number = 0;  // shown in the log
};

// Waits for the slot's thread, if it has one. A slot that has ended is left alone.
void JoinThreadSlot(ThreadSlot& slot);

struct ThreadSlotTable {
  ~ThreadSlotTable() { JoinAll(); }
  void JoinAll();

  std::array<ThreadSlot, 8> slots;
};

}  // namespace kq
