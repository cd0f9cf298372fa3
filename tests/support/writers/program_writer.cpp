/*
 * Lays a program out as KQS bytes: first the variables, then the routines with their instructions,
 * each list after its count.
 */
#include "support/writers/program_writer.h"

namespace kq::test {

FileBytes WriteKqs(const Program& program) {
  ByteWriter out;
  out.Text("KQS").Byte(0).Int32(program.version).Int32(std::ssize(program.variables));
  for (const Variable& variable : program.variables) {
    out.String(variable.name).Write(variable.type);
    // Other types have no value bytes at all, so the type must be read before it is known where
    // the next variable begins.
    if (variable.type == VariableType::Number) out.Float(variable.number);
    if (variable.type == VariableType::Text) out.String(variable.text);
  }
  out.Int32(std::ssize(program.routines));
  for (const Routine& routine : program.routines) {
    out.String(routine.name).Int32(std::ssize(routine.instructions));
    for (const Instruction& instruction : routine.instructions) {
      out.Write(instruction.opcode, instruction.values).String(instruction.text);
      out.Write(instruction.reserved, instruction.variables);
    }
  }
  return out.bytes;
}

}  // namespace kq::test
