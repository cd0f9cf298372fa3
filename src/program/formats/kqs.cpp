#include "program/formats/kqs.h"

#include <algorithm>

#include "core/record_list.h"

namespace kq {
namespace {

constexpr size_t kBytesBeforeVersion = 4;

// A program keeps every record that its counts declare, up to the capacity, also where the file ends first:
// those it does not hold stay blank. So a routine cut off by the end of the file exists and is empty, and the
// missing instructions of a routine do nothing, as a blank instruction does.
template <class Read>
auto ReadDeclaredRecords(ByteReader& in, int capacity, Read&& read) {
  const int count = in.Int32();
  auto records = ReadRecords(in, count, capacity, read);
  records.resize(std::clamp(count, 0, capacity));
  return records;
}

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
  return {in.String(), ReadDeclaredRecords(in, kMaxInstructions, ReadInstruction)};
}

}  // namespace

Program ReadKqs(Bytes file) {
  ByteReader in(file);
  Program program;
  in.Skip(kBytesBeforeVersion);
  in.ReadInto(program.version);
  program.variables = ReadDeclaredRecords(in, kMaxVariables, ReadVariable);
  program.routines = ReadDeclaredRecords(in, kMaxRoutines, ReadRoutine);
  return program;
}

}  // namespace kq
