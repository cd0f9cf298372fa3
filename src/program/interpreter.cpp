#include "program/interpreter.h"

#include "core/numeric.h"
#include "program/operations.h"

namespace kq {
namespace {

// Null at the end of the routine.
const Instruction* NextInstruction(const ProgramState& state) {
  const auto [routine, instruction] = state.position;
  const std::optional<Routine>& current = state.routines[routine];
  return current && HasIndex(current->instructions, instruction) ? &current->instructions[instruction]
                                                                 : nullptr;
}

// With nobody to return to, the position stays, and so every later slice ends here too.
void LeaveRoutine(ProgramState& state) {
  if (state.position.routine == 0 || state.callStack.empty()) {
    state.running = false;
    return;
  }
  state.position = state.callStack.back();
  state.callStack.pop_back();
}

}  // namespace

void RunProgramSlice() {
  if (!KQ.program) return;
  ProgramState& state = *KQ.program;
  state.running = true;
  for (int step = 1; state.running; ++step) {
    if (step > kStepsPerSlice) state.running = false;
    if (!NextInstruction(state)) LeaveRoutine(state);
    const Instruction* instruction = NextInstruction(state);
    if (!state.running || !instruction) continue;
    ++state.position.instruction;
    Execute(state, *instruction);
  }
}

}  // namespace kq
