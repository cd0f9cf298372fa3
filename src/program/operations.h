// What each instruction does.
#pragma once

#include "program/program_state.h"

namespace kq {

// The state's position is already at the following instruction. Its routine stays a slot of `routines`.
void Execute(ProgramState& state, const Instruction& instruction);

}  // namespace kq
