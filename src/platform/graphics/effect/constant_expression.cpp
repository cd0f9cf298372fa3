/*
 * Evaluates a span of tokens by recursive descent: Conditional calls Binary, then Unary, then
 * Primary, which returns to Conditional for whatever stands in brackets. Each step yields a
 * Constant, a flat list of doubles with a flag for integer arithmetic. Whatever cannot be
 * evaluated ends in an EffectError, which Evaluate turns into an empty result. Convert,
 * ComponentCount and ToInteger hold the type rules that casts, constructors and integer operators
 * share.
 */
#include "platform/graphics/effect/constant_expression.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <numeric>

namespace platform::fx {
namespace {

// Every recursion passes through Unary, which checks this, so an expression nested too deeply
// yields nothing instead of exhausting the stack.
constexpr int kDeepestNesting = 64;
// That one expression may touch. It bounds the time as well as the memory.
constexpr size_t kMostNumbers = size_t{1} << 17;

struct Operator {
  std::string_view symbol;
  int precedence;
  double (*apply)(double, double);
};

// Keeps the shift count within 0 to 31, as C++ leaves negative or too large counts undefined: 1 <<
// 33 shifts by 1 and gives 2.
constexpr int kShiftMask = 31;
// A higher precedence binds tighter. Both operands are already evaluated when `apply` runs, so &&
// and || do not short-circuit. Integer operands go through the same functions on doubles, and
// Binary truncates the result afterwards.
constexpr Operator kOperators[] = {
    {"||", 1, [](double a, double b) -> double { return a != 0 || b != 0; }},
    {"&&", 2, [](double a, double b) -> double { return a != 0 && b != 0; }},
    {"|", 3, [](double a, double b) -> double { return ToInteger(a) | ToInteger(b); }},
    {"^", 4, [](double a, double b) -> double { return ToInteger(a) ^ ToInteger(b); }},
    {"&", 5, [](double a, double b) -> double { return ToInteger(a) & ToInteger(b); }},
    {"==", 6, [](double a, double b) -> double { return a == b; }},
    {"!=", 6, [](double a, double b) -> double { return a != b; }},
    {"<", 7, [](double a, double b) -> double { return a < b; }},
    {">", 7, [](double a, double b) -> double { return a > b; }},
    {"<=", 7, [](double a, double b) -> double { return a <= b; }},
    {">=", 7, [](double a, double b) -> double { return a >= b; }},
    {"<<", 8, [](double a, double b) -> double { return ToInteger(a) << (ToInteger(b) & kShiftMask); }},
    {">>", 8, [](double a, double b) -> double { return ToInteger(a) >> (ToInteger(b) & kShiftMask); }},
    {"+", 9, [](double a, double b) { return a + b; }},
    {"-", 9, [](double a, double b) { return a - b; }},
    {"*", 10, [](double a, double b) { return a * b; }},
    {"/", 10, [](double a, double b) { return a / b; }},
    {"%", 10, [](double a, double b) { return std::fmod(a, b); }},
};

// Those that act on each component alone. With one argument, `b` is that one too.
struct Function {
  std::string_view name;
  double (*apply)(double a, double b);
};

constexpr Function kFunctions[] = {
    {"abs", [](double a, double) { return std::abs(a); }},
    {"cos", [](double a, double) { return std::cos(a); }},
    {"exp", [](double a, double) { return std::exp(a); }},
    {"max", [](double a, double b) { return std::max(a, b); }},
    {"min", [](double a, double b) { return std::min(a, b); }},
    {"pow", [](double a, double b) { return std::pow(a, b); }},
    {"radians", [](double a, double) { return a * std::numbers::pi / 180; }},
    {"sin", [](double a, double) { return std::sin(a); }},
    {"sqrt", [](double a, double) { return std::sqrt(a); }},
    {"tan", [](double a, double) { return std::tan(a); }},
};

// A scalar goes with every component; of two vectors the longer is cut.
Constant Combine(const Constant& a, const Constant& b, double (*apply)(double, double)) {
  const size_t sizeA = a.numbers.size(), sizeB = b.numbers.size();
  Constant result;
  // Sizes 1 and 3 give 3, and sizes 4 and 3 also give 3. The modulo below then reads a scalar's
  // only number again for each component.
  result.numbers.resize(sizeA == 1 || sizeB == 1 ? sizeA * sizeB : std::min(sizeA, sizeB));
  for (size_t i = 0; i < result.numbers.size(); ++i) {
    result.numbers[i] = apply(a.numbers[i % sizeA], b.numbers[i % sizeB]);
  }
  return result;
}

Constant Normalized(Constant vector) {
  std::vector<double>& numbers = vector.numbers;
  const double length = std::sqrt(std::inner_product(numbers.begin(), numbers.end(), numbers.begin(), 0.0));
  for (double& number : numbers) number /= length;
  // Leaves `integral` false, so int2(3, 4) becomes 0.6 and 0.8 and later arithmetic does not
  // truncate them.
  return {numbers};
}

class Evaluator {
 public:
  Evaluator(TokenSpan tokens, const ConstantLookup& lookup) : in_(tokens), lookup_(lookup) {}

  Constant Whole() {
    Constant value = Conditional(0);
    // Tokens left over mean that the expression was not understood to its end: "1 2" is refused,
    // not read as 1.
    if (!in_.AtEnd()) GiveUp();
    return value;
  }

 private:
  [[noreturn]] void GiveUp() const { in_.Fail("not a constant"); }

  // Both branches are read and evaluated whatever the condition is, so a branch that is not
  // constant fails the whole expression even when it would not be chosen. Only the first number of
  // the condition decides.
  Constant Conditional(int depth) {
    Constant condition = Binary(0, depth);
    if (!in_.Accept("?")) return condition;
    const Constant yes = Conditional(depth + 1);
    in_.Expect(":");
    const Constant no = Conditional(depth + 1);
    return condition.numbers.front() != 0 ? yes : no;
  }

  // Precedence climbing: an operator that binds no tighter than `abovePrecedence` is left for the
  // caller. In 8 - 3 - 2 the inner call reads 3, meets a second minus of equal precedence and
  // returns, so the loop computes 5 - 2 = 3 and equal operators group from the left.
  Constant Binary(int abovePrecedence, int depth) {
    Constant left = Unary(depth);
    for (;;) {
      const auto* op = std::ranges::find(kOperators, in_.Peek().text, &Operator::symbol);
      if (op == std::end(kOperators) || op->precedence <= abovePrecedence) return left;
      in_.Take();
      const Constant right = Binary(op->precedence, depth + 1);
      const bool integral = left.integral && right.integral;
      left = Counted(Combine(left, right, op->apply));
      // Combine leaves the flag false, and this restores it when both sides were integral: 7 / 2
      // gives 3.5 and then 3, while 7 / 2.0 stays 3.5. An integer division by zero ends as 0,
      // since ToInteger maps infinity and NaN to that.
      if (integral) left = Truncated(std::move(left));
    }
  }

  Constant Unary(int depth) {
    if (depth > kDeepestNesting) GiveUp();
    if (in_.Peek().IsOneOf({"+", "-", "!", "~"})) {
      const char sign = in_.Take().text.front();
      Constant value = Counted(Unary(depth + 1));
      // For "~", -n - 1 is the two's complement inverse without leaving doubles: ~5 gives -6. The
      // integral flag of the operand is kept for all four signs.
      for (double& n : value.numbers) n = sign == '+' ? n : sign == '-' ? -n : sign == '!' ? n == 0 : -n - 1;
      return value;
    }
    // Only a built-in type alone in parentheses is a cast; "(name)" falls through to Primary. The
    // cast takes just the next unary operand, so (int)2.7 * 2 is 2 * 2 = 4.
    if (in_.Peek() == "(" && ComponentCount(in_.Peek(1).text) > 0 && in_.Peek(2) == ")") {
      const std::string& type = in_.TakeEnclosed("(", ")").front().text;
      return Convert(Unary(depth + 1), type);
    }
    Constant value = Counted(Primary(depth + 1));
    while (in_.Accept(".")) value = Swizzle(value, in_.TakeWord().text);
    return value;
  }

  Constant Primary(int depth) {
    const Token& token = in_.Take();
    if (token.kind == TokenKind::Number) return Literal(token.Lowercase());
    // Nested braces flatten, as each inner list is itself joined first: {{1, 2}, {3, 4}} becomes
    // 1, 2, 3, 4.
    if (token == "{") return Joined(List("}", depth));
    // Acts as the comma operator: (1, 2) is 2.
    if (token == "(") return List(")", depth).back();
    if (token.kind != TokenKind::Word) GiveUp();
    // Tested before the names, so a word followed by a parenthesis never reaches the lookup.
    if (in_.Accept("(")) return Call(token.text, List(")", depth));
    const std::string word = token.Lowercase();
    if (word == "true" || word == "false") return {{word == "true" ? 1.0 : 0.0}, true};
    const Constant* named = lookup_(token);
    if (!named) GiveUp();
    return *named;
  }

  // Reads a list of at least one value, up to `close`.
  std::vector<Constant> List(std::string_view close, int depth) {
    std::vector<Constant> values;
    do {
      values.push_back(Conditional(depth));
    } while (in_.Accept(",") && in_.Peek() != close);
    in_.Expect(close);
    return values;
  }

  Constant Call(const std::string& name, const std::vector<Constant>& arguments) const {
    // Joining first and converting afterwards lets one path serve all constructors: float4(v.xyz,
    // 1) gathers four numbers, and float3(1) gathers one, which Convert repeats.
    if (ComponentCount(name) > 0) return Convert(Joined(arguments), name);
    if (name == "normalize") return Normalized(arguments.front());
    const auto* function = std::ranges::find(kFunctions, name, &Function::name);
    if (function == std::end(kFunctions)) GiveUp();
    // A single argument is both front and back, which is how one-argument functions fit the
    // two-argument form.
    return Combine(arguments.front(), arguments.back(), function->apply);
  }

  Constant Literal(std::string_view text) const {
    const bool hexadecimal = text.starts_with("0x");
    // The letter "f" marks a floating number only outside hexadecimal, where it is a digit: "0x1f"
    // is the integer 31, "1f" is the floating number 1. The text must already be in lower case,
    // which Primary sees to.
    const bool integral = hexadecimal || text.find_first_of(".efh") == text.npos;
    double number = 0;
    // std::from_chars does not accept the prefix itself.
    if (hexadecimal) text.remove_prefix(2);
    const auto [suffix, error] = std::from_chars(
        text.begin(), text.end(), number, hexadecimal ? std::chars_format::hex : std::chars_format::general);
    // Only suffix letters may follow the digits, so "10u" and "1.5f" pass and "12abc" does not.
    if (error != std::errc() || text.find_first_not_of("fhlu", suffix - text.begin()) != text.npos) GiveUp();
    return {{number}, integral};
  }

  Constant Swizzle(const Constant& vector, std::string_view letters) const {
    Constant result{.integral = vector.integral};
    for (const char letter : letters) {
      // A letter missing from one set gives npos, the largest size_t, so the minimum picks the set
      // that has it: "g" gives 1. A letter in neither set stays npos and fails the size check, as
      // does "z" of a two-component vector.
      const size_t index =
          std::min(std::string_view("xyzw").find(letter), std::string_view("rgba").find(letter));
      if (index >= vector.numbers.size()) GiveUp();
      result.numbers.push_back(vector.numbers[index]);
    }
    return result;
  }

  // The result counts as floating even when all parts are integers, until Convert applies a type
  // to it.
  static Constant Joined(const std::vector<Constant>& values) {
    Constant all;
    for (const Constant& v : values)
      all.numbers.insert(all.numbers.end(), v.numbers.begin(), v.numbers.end());
    return all;
  }

  static Constant Truncated(Constant value) {
    for (double& number : value.numbers) number = static_cast<double>(ToInteger(number));
    value.integral = true;
    return value;
  }

  // The count is a running total over the whole evaluation and is never reduced, so intermediate
  // values use it up too: 1 + 2 costs three, for two operands and their sum.
  Constant Counted(Constant value) {
    numbers_ += value.numbers.size();
    if (numbers_ > kMostNumbers) GiveUp();
    return value;
  }

  TokenCursor in_;
  // Held by reference, so the lookup must outlive the evaluator. Evaluate ensures this by using
  // the evaluator only as a temporary.
  const ConstantLookup& lookup_;
  size_t numbers_ = 0;
};

}  // namespace

std::optional<Constant> Evaluate(TokenSpan expression, const ConstantLookup& lookup) {
  try {
    return Evaluator(expression, lookup).Whole();
  } catch (const EffectError&) {
    return std::nullopt;
  }
}

Constant Convert(Constant value, std::string_view type) {
  const int count = ComponentCount(type);
  if (count == 0) return value;
  // A scalar fills every component, a short value is padded with zeros and a long one is cut. As
  // float3, 2 becomes 2, 2, 2 and the pair 1, 2 becomes 1, 2, 0.
  value.numbers.resize(count, value.numbers.size() == 1 ? value.numbers.front() : 0);
  value.integral = type.starts_with("int") || type.starts_with("uint") || type.starts_with("bool");
  if (!value.integral) return value;
  // A bool compares the untruncated number with zero, so 0.5 becomes 1 as a bool but 0 as an int.
  for (double& n : value.numbers) n = type.starts_with("bool") ? n != 0 : static_cast<double>(ToInteger(n));
  return value;
}

int ComponentCount(std::string_view type) {
  if (type == "vector") return ComponentCount("float4");
  if (type == "matrix") return ComponentCount("float4x4");
  const auto side = [](char digit) { return digit >= '1' && digit <= '4' ? digit - '0' : 0; };
  for (const std::string_view scalar : {"float", "half", "double", "int", "uint", "bool"}) {
    if (!type.starts_with(scalar)) continue;
    const std::string_view shape = type.substr(scalar.size());
    // Digits outside 1 to 4 count as 0, so "int5" is no type, while "float3x2" gives 3 * 2 = 6
    // below. No scalar name is a prefix of another, so their order is free.
    if (shape.size() <= 1) return shape.empty() ? 1 : side(shape[0]);
    if (shape.size() == 3 && shape[1] == 'x') return side(shape[0]) * side(shape[2]);
  }
  return 0;
}

int64_t ToInteger(double number) {
  // The range is tested before the cast, which would be undefined for a double outside int64_t.
  // NaN fails both comparisons and gives 0.
  return number >= INT32_MIN && number <= UINT32_MAX ? static_cast<int64_t>(number) : 0;
}

}  // namespace platform::fx
