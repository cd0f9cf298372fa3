// Runs `KQ.program` a slice at a time. Main thread only.
//
// An instruction that holds an index out of range is ignored, and a jump or call to nowhere ends the program.
#pragma once

namespace kq {

inline constexpr int kStepsPerSlice = 1000;

// Once per tick. Runs until the program waits, ends or has used its steps. A load holds up the slice,
// and ends it when a close or a menu command has arrived meanwhile.
void RunProgramSlice();

}  // namespace kq
