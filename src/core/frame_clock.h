// Turns real time into ticks of 1/60 second, and holds the switches that govern the loop's pace.
#pragma once

namespace kq {

// The next frame measures its time from now, so a load or a dialog does not turn into a burst of ticks. Any
// thread.
void ResetFrameClock();

// The ticks that the time since the last call or reset is worth; close to 1 counts as exactly 1.
float MeasureTickFactor();

bool FrameUpdatesAllowed();
void SetFrameHold(bool hold);

// While it is on, the loop does not sleep after a frame.
void CPU_PossessionSet(bool on);
bool CPU_PossessionGet();

// While it is on, ticks follow real time; otherwise every frame is one tick. `V_SyncSet` also tells the
// device.
void SetVSyncFlag(bool on);
bool V_SyncGet();

}  // namespace kq
