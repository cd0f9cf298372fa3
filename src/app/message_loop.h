// The main loop: messages while there are any, otherwise the ticks that have been earned and one frame.
#pragma once

namespace kq {

// Returns when the window has been closed.
void MessageLoop();

// What the loop does when no message waits. While the frames are stopped it only waits for a single step.
void RunIdlePass();

// What happens 60 times a second, whatever the frame rate.
void TickUpdate();

}  // namespace kq
