/*
 * Keeps the life of the running program: makes its state, fills it from a file, rewinds it and
 * empties it. Loading parses into a separate `Program` first and moves that in once its memory is
 * reserved, so the state goes from one program to the next in a single step. `AllocProgramState`
 * has to come first.
 */
#include "program/program_state.h"

#include <algorithm>

#include "core/byte_reader.h"
#include "core/frame_clock.h"
#include "core/numeric.h"
#include "core/strings.h"
#include "model/model_table.h"
#include "platform/system/allocator.h"
#include "platform/system/file_system.h"
#include "program/formats/kqs.h"

namespace kq {

void AllocProgramState() { KQ.program = std::make_unique<ProgramState>(); }

void AllocRoutine(int slot) {
  if (KQ.program && HasIndex(KQ.program->routines, slot)) KQ.program->routines[slot].emplace();
}

void AddRoutine(const std::string& name) {
  if (!KQ.program || KQ.program->routineCount >= kMaxRoutines) return;
  // The slot is the old count, and it is emplaced before its name is written, because the optional
  // may still be empty.
  const int slot = KQ.program->routineCount++;
  AllocRoutine(slot);
  KQ.program->routines[slot]->name = CutToShiftJisLength(name, kMaxNameBytes);
}

void ClearProgram() {
  if (!KQ.program) return;
  ProgramState& state = *KQ.program;
  state.routineCount = 0;
  // With the count back at 0 this takes slot 0 again, so a fresh main routine replaces the old
  // one.
  AddRoutine("メイン");
  // What the program held goes back to the system, not only to the budget.
  for (std::optional<Routine>& routine : state.routines) {
    if (routine) routine->instructions = {};
  }
  state.programMemory = {};
  state.variableCount = 0;
  ResetProgramRun();
  ResetModel3Table();
  platform::ReturnFreedMemory(platform::FreedAt::Release);
}

namespace {

// Counts capacity rather than size: moving a vector into the state hands over its whole buffer,
// spare room included. The characters of names and of variable texts are left out.
size_t HeldBytes(const Program& program) {
  size_t bytes = program.variables.capacity() * sizeof(Variable);
  for (const Routine& routine : program.routines) {
    bytes += sizeof routine + routine.instructions.capacity() * sizeof(Instruction);
    for (const Instruction& instruction : routine.instructions) bytes += instruction.text.capacity();
  }
  return bytes;
}

}  // namespace

// A program that the memory budget cannot spare fails as a missing file does.
void LoadProgramFile(const std::string& name) try {
  const std::optional<std::vector<uint8_t>> file = platform::ReadFile(name);
  if (!file || !KQ.program) return;
  Program program = ReadKqs(*file);
  ProgramState& state = *KQ.program;
  // Reserved before the counts and arrays change, so a refusal leaves the earlier program in
  // place.
  state.programMemory = platform::ReserveMemory(HeldBytes(program));
  KQ.FormatVersionTable.kqs = program.version;
  state.variableCount = static_cast<int>(program.variables.size());
  state.routineCount = static_cast<int>(program.routines.size());
  // Neither move checks a bound; both rely on the reader keeping its lists within the capacities.
  // Slots past the new counts keep what they held.
  std::ranges::move(program.variables, state.variables.begin());
  std::ranges::move(program.routines, state.routines.begin());
  ResetFrameClock();
} catch (const std::bad_alloc&) {
  platform::ReturnFreedMemory(platform::FreedAt::Load);
}

void ResetProgramRun() {
  if (!KQ.program) return;
  ProgramState& state = *KQ.program;
  state.position = {};
  state.callStack.clear();
  // Runs over the whole array, not just the first `variableCount`, and so also wipes values that
  // came from the file.
  for (Variable& variable : state.variables) {
    variable.number = 0;
    variable.text.clear();
  }
}

void RecordTriple(Triple triple) {
  if (!KQ.program || !FrameUpdatesAllowed()) return;
  std::vector<Triple>& table = KQ.program->TripleTable;
  // At 1022 entries one more fits; at 1023 the triple is dropped.
  if (std::ssize(table) < kMaxTriples) table.push_back(triple);
}

}  // namespace kq
