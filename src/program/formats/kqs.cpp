#include "program/formats/kqs.h"

#include "core/record_list.h"

namespace kq {
namespace {

constexpr size_t kBytesBeforeVersion = 4;

Variable ReadVariable(ByteReader& in) {
  Variable variable = {in.String(), in.Read<VariableType>()};
  if (variable.type == VariableType::Number) variable.number = in.Float();
  if (variable.type == VariableType::Text) variable.text = in.String();
  return variable;
}

Instruction ReadInstruction(ByteReader& in) {
  Instruction instruction;
  in.ReadInto(instruction.opcode);
  for (float& value : instruction.values) in.ReadInto(value);
  instruction.text = in.String();
  in.ReadInto(instruction.reserved);
  for (int32_t& variable : instruction.variables) in.ReadInto(variable);
  return instruction;
}

Routine ReadRoutine(ByteReader& in) {
  return {in.String(), ReadCountedRecords(in, kMaxInstructions, ReadInstruction)};
}

}  // namespace

Program ReadKqs(Bytes file) {
  ByteReader in(file);
  Program program;
  in.Skip(kBytesBeforeVersion);
  in.ReadInto(program.version);
  program.variables = ReadCountedRecords(in, kMaxVariables, ReadVariable);
  program.routines = ReadCountedRecords(in, kMaxRoutines, ReadRoutine);
  return program;
}

}  // namespace kq
