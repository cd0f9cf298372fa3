// The program that is being run, `KQ.program`, and where it has got to. All but `AllocProgramState` do
// nothing while there is none. Main thread only.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/memory_budget.h"
#include "program/program.h"

namespace kq {

inline constexpr int kMaxCallDepth = 100;
inline constexpr int kMaxTriples = 1023;

struct CallFrame {
  int routine = 0;
  int instruction = 0;
  bool operator==(const CallFrame&) const = default;
};

using Triple = std::array<int, 3>;

struct ProgramState {
  // The memory budget's share for the loaded program.
  platform::MemoryReservation programMemory;
  std::array<std::optional<Routine>, kMaxRoutines> routines;
  int routineCount = 0;
  // Instructions may use them all, whatever the count.
  std::array<Variable, kMaxVariables> variables;
  int variableCount = 0;

  CallFrame position;                // of the next instruction
  std::vector<CallFrame> callStack;  // where to go on after each call
  bool running = false;              // while the current slice goes on

  std::vector<Triple> TripleTable;  // nothing in the player reads it
};

void AllocProgramState();

// An empty routine in place of whatever the slot held.
void AllocRoutine(int slot);
void AddRoutine(const std::string& name);

// Leaves an empty main routine, and empties the model table.
void ClearProgram();

// A file that cannot be opened changes nothing.
void LoadProgramFile(const std::string& name = "Program.KQS");

// Back to the start of the main routine, with every number 0 and every text empty.
void ResetProgramRun();

// Dropped while the frame is held or the table is full.
void RecordTriple(Triple triple);

}  // namespace kq
