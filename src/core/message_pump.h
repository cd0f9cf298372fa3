// Keeps the window alive while the main thread waits for another thread or works through a list of loads.
#pragma once

#include <cstdint>
#include <functional>

namespace kq {

// Dispatches messages until `done`, which is asked every millisecond. No tick or frame runs meanwhile.
// Messages that could pull the ground from under the caller (a close, Esc, a menu command, the quit) are
// held back, and are in the queue again when this returns, in the order in which they came. Returns whether
// there were any.
bool PumpMessagesUntil(const std::function<bool()>& done);

// Dispatches the messages that wait, holding back the same ones. True when any was held back: the user then
// waits for the caller, which starts no further load and returns as soon as it can.
bool UserIsWaiting();

// How many times messages have been held back so far. Work that sees it change stops short.
uint64_t HoldBackCount();

}  // namespace kq
