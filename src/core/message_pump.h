// Keeps the window alive while the main thread waits for another thread.
#pragma once

#include <functional>

namespace kq {

// Dispatches messages until `done`, which is asked every millisecond. No tick or frame runs meanwhile.
// Messages that could pull the ground from under the caller (a close, Esc, a menu command, the quit) are
// held back, and are in the queue again when this returns. Returns whether there were any.
bool PumpMessagesUntil(const std::function<bool()>& done);

}  // namespace kq
