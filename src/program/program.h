// A compiled visual program: variables, and routines of instructions. Routine 0 is the main one.
//
// Lists stay within their capacities. The indexes inside instructions are as the file had them; the
// interpreter checks each as it comes to it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/library_state.h"

namespace kq {

inline constexpr int kMaxVariables = 100;
inline constexpr int kMaxRoutines = 100;
inline constexpr int kMaxInstructions = 1000;

// The comments give the meaning of an instruction's values, in order. Those in brackets are operands, for
// which a variable may stand; "-" is not used. Any other opcode does nothing.
enum class Opcode : int32_t {
  Set = 3,               // variable, -, number
  Calc = 4,              // the target as a variable, -, [a], `Arithmetic`, [b]
  If = 5,                // -, [a], `Comparison`, [b], where to go when it fails
  Print = 6,             // x, y; the text
  PictureLoad = 7,       // image cell; the text names the file
  Record = 8,            // -, a, [b], c
  ModelLoad = 9,         // -, model; the text names the file
  ObjectPosition = 10,   // -, object, [x], [y], [z]
  ObjectRotation = 11,   // the same, in degrees
  ObjectScale = 12,      // the same
  ModelLighting = 13,    // -, model, [on]
  ModelMotion = 14,      // -, model, [motion]
  ModelRenderMode = 15,  // -, model, [mode]
  CameraEye = 16,        // -, [x], [y], [z]
  CameraTarget = 17,     // the same
  LightPosition = 18,    // the same
  KeyIf = 19,            // -, key code, where to go when it is up
  ChangeDir = 20,        // the text names the folder
  Call = 21,             // routine, instruction, 1 to come back
  WaitFrame = 22,
};

enum class Arithmetic { Add = 1, Subtract = 2, Multiply = 3, Divide = 4, Remainder = 5 };
enum class Comparison { Equal = 0, Greater = 1, Less = 2 };

struct Instruction {
  static constexpr int kValues = 5;
  static constexpr int kLiteral = -1;

  Opcode opcode{};
  std::array<float, kValues> values{};
  std::string text;
  // For each value, the variable that stands for it; negative for none.
  std::array<int32_t, kValues> variables = {kLiteral, kLiteral, kLiteral, kLiteral, kLiteral};
  std::array<int32_t, kValues> reserved{};
};

struct Routine {
  std::string name;
  std::vector<Instruction> instructions;
};

enum class VariableType : int32_t { Number = 0, Text = 1 };

struct Variable {
  std::string name;
  VariableType type = VariableType::Number;
  float number = 0;
  std::string text;
};

struct Program {
  int version = FormatVersionTable().kqs;
  std::vector<Variable> variables;
  std::vector<Routine> routines;
};

}  // namespace kq
