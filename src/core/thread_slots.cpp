/*
 * Waits for threads slot by slot in table order, marking each Awaited and then Ended, so that
 * joining a slot again returns at once.
 */
#include "core/thread_slots.h"

#include "core/log.h"

namespace kq {

void JoinThreadSlot(ThreadSlot& slot) {
  if (slot.state == ThreadSlot::State::Ended) return;
  LogPrintf("スレッド %d 終了待ち", slot.number);
  slot.state = ThreadSlot::State::Awaited;
  if (slot.thread.joinable()) slot.thread.join();
  LogPrintf("スレッド %d 終了", slot.number);
  slot.state = ThreadSlot::State::Ended;
}

void ThreadSlotTable::JoinAll() {
  for (ThreadSlot& slot : slots) JoinThreadSlot(slot);
}

}  // namespace kq
