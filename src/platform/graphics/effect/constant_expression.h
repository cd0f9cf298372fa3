// Works out what can be known before a shader runs: conditions of the preprocessor, initialisers of
// parameters, values of states.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/graphics/effect/tokens.h"

namespace platform::fx {

// A scalar, vector, matrix, array or structure, as its numbers in the order in which they are written.
struct Constant {
  std::vector<double> numbers;
  bool integral = false;
};

// Null for a name that has no value.
using ConstantLookup = std::function<const Constant*(const Token& name)>;

// Knows the operators, braces, constructors, casts, swizzles and the common functions. Gives nothing for
// anything else, and otherwise at least one number.
std::optional<Constant> Evaluate(TokenSpan expression, const ConstantLookup& lookup);

// `value` as a variable of `type` would hold it; unchanged when that is not a built-in numeric type.
Constant Convert(Constant value, std::string_view type);
// Of a built-in numeric type, such as 12 for "float4x3"; 0 for any other.
int ComponentCount(std::string_view type);

// Toward zero; 0 for what has no 32-bit form, signed or not.
int64_t ToInteger(double number);

}  // namespace platform::fx
