/*
 * Runs one instruction of a program. `Execute` finds the opcode's row in `kOperations`, checks the
 * variable indices that the row declares, and calls its handler with a `Step` that ties the
 * instruction to the program state. The interpreter has already moved the position past the
 * instruction by then, so a handler that does nothing falls through to the next one, and a jump
 * overwrites the position. Handlers end the slice by clearing `running`.
 */
#include "program/operations.h"

#include <algorithm>
#include <bitset>

#include "core/camera.h"
#include "core/files.h"
#include "core/light.h"
#include "core/message_pump.h"
#include "core/numeric.h"
#include "model/loader.h"
#include "model/model_table.h"
#include "model/motions.h"
#include "model/objects.h"
#include "render/text.h"

namespace kq {
namespace {

// Beyond the end of any main routine.
constexpr CallFrame kProgramEnd = {0, kMaxInstructions};

// An instruction in the act of being run.
struct Step {
  // A reference, so handlers that get their `Step` by value, and its const methods, still change
  // the one program state.
  ProgramState& state;
  const Instruction& instruction;

  int Literal(int i) const { return Truncate(instruction.values[i]); }
  // A negative variable index means that the value itself is the operand. No upper bound is
  // checked here, so a handler may read only the operands that its row in `kOperations` lists.
  float Operand(int i) const {
    const int variable = instruction.variables[i];
    return variable < 0 ? instruction.values[i] : state.variables[variable].number;
  }
  int IntOperand(int i) const { return Truncate(Operand(i)); }
  Vector3 VectorFrom(int i) const { return {Operand(i), Operand(i + 1), Operand(i + 2)}; }
  KQL::OBJECT* Object() const { return ObjectGet(Literal(1)); }
  Model3* Model() const { return GetModel3(Literal(1)); }

  void Store(int variable, float number) const {
    if (HasIndex(state.variables, variable)) state.variables[variable].number = number;
  }
  // A place behind a routine's last instruction is that routine's end.
  void GoTo(int routine, int target) const {
    // An empty routine slot counts as nowhere. From `kProgramEnd` the interpreter stops even when
    // callers are still on the stack, because it never returns from routine 0.
    const bool exists = HasIndex(state.routines, routine) && state.routines[routine] && target >= 0 &&
                        target <= kMaxInstructions;
    state.position = exists ? CallFrame{routine, target} : kProgramEnd;
  }
  void JumpUnless(bool condition, int target) const {
    if (!condition) GoTo(state.position.routine, target);
  }
};

// Without a result, as for an unknown operation or a remainder by zero, `OpCalc` leaves the target
// variable as it was.
std::optional<float> Calculate(Arithmetic arithmetic, float a, float b) {
  switch (arithmetic) {
    case Arithmetic::Add: return a + b;
    case Arithmetic::Subtract: return a - b;
    case Arithmetic::Multiply: return a * b;
    case Arithmetic::Divide: return a / b;
    // Both sides lose their fractions first: 7.9 and 2.5 give 7 % 2 = 1. The sign follows the left
    // side, so -7 and 3 give -1.
    case Arithmetic::Remainder:
      // In 64 bits, the lowest int over -1 does not overflow.
      if (const int64_t divisor = Truncate(b); divisor != 0) return static_cast<float>(Truncate(a) % divisor);
  }
  return std::nullopt;
}

bool Holds(Comparison comparison, int a, int b) {
  switch (comparison) {
    case Comparison::Equal: return a == b;
    case Comparison::Greater: return a > b;
    case Comparison::Less: return a < b;
  }
  // An unknown comparison holds, so `OpIf` goes on to the next instruction instead of jumping.
  return true;
}

void OpSet(Step s) { s.Store(s.Literal(0), s.instruction.values[2]); }

void OpCalc(Step s) {
  const std::optional<float> result =
      Calculate(static_cast<Arithmetic>(s.Literal(3)), s.Operand(2), s.Operand(4));
  if (result) s.Store(s.instruction.variables[0], *result);
}

void OpIf(Step s) {
  // The sides are compared as whole numbers: 1.2 and 1.9 are equal.
  s.JumpUnless(Holds(static_cast<Comparison>(s.Literal(2)), s.IntOperand(1), s.IntOperand(3)), s.Literal(4));
}

// The text goes in as an argument, not as the format, so a percent sign in it is printed as it
// stands.
void OpPrint(Step s) { PrintText(s.Literal(0), s.Literal(1), "%s", s.instruction.text.c_str()); }

// A slice can hold hundreds of loads, but a user who waits for the player, to end it or to play a movie,
// waits for none but the one in hand. The slice then ends, and a load that was not begun is the
// first instruction of the next.
bool PutOffForUser(Step s) {
  if (!UserIsWaiting()) return false;
  // Undoes the step that `RunProgramSlice` took before the call. Callers must therefore ask before
  // they change anything, since the whole instruction runs again.
  --s.state.position.instruction;
  s.state.running = false;
  return true;
}

// For use after a finished load: the position stays past it, so the next slice does not load
// again.
void GiveWayToUser(Step s) {
  if (UserIsWaiting()) s.state.running = false;
}

void OpPictureLoad(Step s) {
  if (!HasIndex(KQ.ImageHandle, s.Literal(0)) || PutOffForUser(s)) return;
  LoadImage(KQ.ImageHandle[s.Literal(0)], s.instruction.text);
  GiveWayToUser(s);
}

void OpRecord(Step s) { RecordTriple({s.Literal(1), s.IntOperand(2), s.Literal(3)}); }

// A load takes the first empty slot, which is the named one unless an earlier one is empty too.
void OpModelLoad(Step s) {
  // Must come before the slot is freed, or the old model would be missing while the load waits.
  if (PutOffForUser(s)) return;
  FreeModel3(s.Literal(1));
  Model3_LoadSync(s.instruction.text);
  GiveWayToUser(s);
}

void OpObjectPosition(Step s) { ObjectSetPos(s.Object(), s.VectorFrom(2)); }
void OpObjectRotation(Step s) { ObjectSetRot(s.Object(), ToEulerDegrees(s.VectorFrom(2))); }
void OpObjectScale(Step s) { ObjectSetScale(s.Object(), s.VectorFrom(2)); }

void OpModelLighting(Step s) { SetModel3Lighting(s.Model(), s.Operand(2) != 0); }
void OpModelMotion(Step s) { SelectModel3Motion(s.Model(), s.IntOperand(2)); }
void OpModelRenderMode(Step s) { SetModel3RenderMode(s.Model(), static_cast<RenderMode>(s.IntOperand(2))); }

void OpCameraEye(Step s) { SetCameraEye(s.VectorFrom(1)); }
void OpCameraTarget(Step s) { SetCameraTarget(s.VectorFrom(1)); }
void OpLightPosition(Step s) { SetLightPosition(s.VectorFrom(1)); }

void OpKeyIf(Step s) {
  // Jumps when the key's entry is zero. A key out of range does not jump.
  if (HasIndex(KQ.KeyTable, s.Literal(1))) s.JumpUnless(KQ.KeyTable[s.Literal(1)], s.Literal(2));
}

void OpChangeDir(Step s) { ChangeDirectory(s.instruction.text); }

void OpCall(Step s) {
  // Any other value makes a one-way call that leaves the stack alone. If A calls B to come back
  // and B goes one-way to C, the end of C resumes A, unless C is routine 0.
  const bool comesBack = s.instruction.values[2] == 1;
  if (comesBack && std::ssize(s.state.callStack) == kMaxCallDepth) {
    s.state.running = false;
  } else if (comesBack) {
    // This position is already the one after the call, so returning does not repeat it.
    s.state.callStack.push_back(s.state.position);
  }
  s.GoTo(s.Literal(0), s.Literal(1));
}

void OpWaitFrame(Step s) { s.state.running = false; }

// Sets one bit for each listed index: 2 and 4 give binary 10100.
template <int... kValues>
constexpr std::bitset<Instruction::kValues> kOperands = ((1U << kValues) | ...);

struct Operation {
  Opcode opcode;
  void (*run)(Step);
  // The values that `run` reads through `Step::Operand`. Their variables are checked before it runs.
  std::bitset<Instruction::kValues> operands;
};

// A handler that starts to read another operand needs its index added to its row; `VectorFrom(2)`
// takes 2, 3 and 4.
constexpr Operation kOperations[] = {
    {Opcode::Set, OpSet},
    {Opcode::Calc, OpCalc, kOperands<2, 4>},
    {Opcode::If, OpIf, kOperands<1, 3>},
    {Opcode::Print, OpPrint},
    {Opcode::PictureLoad, OpPictureLoad},
    {Opcode::Record, OpRecord, kOperands<2>},
    {Opcode::ModelLoad, OpModelLoad},
    {Opcode::ObjectPosition, OpObjectPosition, kOperands<2, 3, 4>},
    {Opcode::ObjectRotation, OpObjectRotation, kOperands<2, 3, 4>},
    {Opcode::ObjectScale, OpObjectScale, kOperands<2, 3, 4>},
    {Opcode::ModelLighting, OpModelLighting, kOperands<2>},
    {Opcode::ModelMotion, OpModelMotion, kOperands<2>},
    {Opcode::ModelRenderMode, OpModelRenderMode, kOperands<2>},
    {Opcode::CameraEye, OpCameraEye, kOperands<1, 2, 3>},
    {Opcode::CameraTarget, OpCameraTarget, kOperands<1, 2, 3>},
    {Opcode::LightPosition, OpLightPosition, kOperands<1, 2, 3>},
    {Opcode::KeyIf, OpKeyIf},
    {Opcode::ChangeDir, OpChangeDir},
    {Opcode::Call, OpCall},
    {Opcode::WaitFrame, OpWaitFrame},
};

bool OperandsExist(const Operation& operation, const Instruction& instruction) {
  for (int i = 0; i < Instruction::kValues; ++i) {
    // Negative indices pass, as they stand for literal values.
    if (operation.operands[i] && instruction.variables[i] >= kMaxVariables) return false;
  }
  return true;
}

}  // namespace

void Execute(ProgramState& state, const Instruction& instruction) {
  const Operation* operation = std::ranges::find(kOperations, instruction.opcode, &Operation::opcode);
  if (operation != std::end(kOperations) && OperandsExist(*operation, instruction))
    operation->run({state, instruction});
}

}  // namespace kq
