// The one pass of each frame that moves everything forward in time and then poses it. Main thread only.
#pragma once

namespace kq {

// The movie goes on by one of its frames. All else follows real time while V-sync is on, and otherwise goes
// on by one frame too. Ends with the per-frame model update. Nothing happens while the library is frozen or a
// video plays.
void AdvanceAnimationClocks();

}  // namespace kq
