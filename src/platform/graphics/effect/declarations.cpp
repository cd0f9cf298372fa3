/*
 * Reads declarations off a shared TokenCursor, each reader starting where the last one stopped.
 * Most results are spans between two cursor positions, so the tokens must outlive the records.
 * After ReadHead, the caller goes on with ReadDeclarator, or takes the name itself and calls
 * ReadFunction at the opening parenthesis.
 */
#include "platform/graphics/effect/declarations.h"

#include <algorithm>
#include <charconv>

namespace platform::fx {
namespace {

TokenSpan ReadSemantics(TokenCursor& in) {
  const size_t start = in.Position();
  while (in.Accept(":")) {
    in.TakeWord();
    if (in.Peek() == "(") in.TakeEnclosed("(", ")");
  }
  return in.TakenSince(start);
}

TokenSpan WithoutBrackets(TokenSpan value) {
  if (value.size() > 2 && value.front() == "<" && value.back() == ">")
    return value.subspan(1, value.size() - 2);
  TokenCursor in(value);
  if (in.Peek() != "(") return value;
  const TokenSpan inside = in.TakeEnclosed("(", ")");
  // The parentheses go only when the first pair encloses everything: "(a + b)" loses them, "(a) +
  // (b)" keeps them.
  return in.AtEnd() ? inside : value;
}

}  // namespace

bool DeclarationHead::Has(std::string_view modifier) const {
  return std::ranges::count(modifiers, modifier, &Token::text) > 0;
}

std::optional<int> Declarator::SamplerRegister() const {
  for (const Token& token : semantics) {
    const std::string word = token.Lowercase();
    uint8_t number = UINT8_MAX;
    const char* end = word.data() + word.size();
    // The whole rest of the word must be digits, so "s3" gives 3 and "sampler" is passed over. A
    // bare "s" is excluded by its size, since parsing nothing would also stop at `end`.
    if (word.size() > 1 && word.front() == 's' && std::from_chars(&word[1], end, number).ptr == end)
      return number;
  }
  return std::nullopt;
}

DeclarationHead ReadHead(TokenCursor& in) {
  DeclarationHead head;
  size_t start = in.Position();
  while (in.Peek().IsOneOf({"static", "const", "uniform", "extern", "shared", "volatile", "inline",
                            "row_major", "column_major", "in", "out", "inout"})) {
    in.Take();
  }
  head.modifiers = in.TakenSince(start);
  start = in.Position();
  in.TakeWord();
  SkipAnnotations(in);  // as in "vector<float, 3>"
  head.type = in.TakenSince(start);
  return head;
}

Declarator ReadDeclarator(TokenCursor& in) {
  Declarator declarator{.name = in.TakeWord()};
  const size_t start = in.Position();
  while (in.Peek() == "[") in.TakeEnclosed("[", "]");
  declarator.dimensions = in.TakenSince(start);
  declarator.semantics = ReadSemantics(in);
  bool initialised = false;
  if (in.Accept("<")) {
    in.TakeUntil({">", ">="});
    // The end of the annotations and the equals sign may arrive as one token, as in "<...>= 1",
    // and the initialiser then starts without an "=" of its own.
    initialised = in.Take() == ">=";
  }
  if (initialised || in.Accept("=")) declarator.initializer = in.TakeUntil({",", ";"});
  return declarator;
}

FunctionDeclaration ReadFunction(TokenCursor& in, const DeclarationHead& head) {
  // Braced initialisers are evaluated from left to right, so the parameters are taken before the
  // semantics. Parentheses instead of braces would not guarantee that order.
  const FunctionDeclaration function{head, in.TakeEnclosed("(", ")"), ReadSemantics(in)};
  if (!in.Accept(";")) in.TakeEnclosed("{", "}");
  return function;
}

void SkipAnnotations(TokenCursor& in) {
  if (in.Peek() == "<") in.TakeEnclosed("<", ">");
}

std::vector<Assignment> ReadAssignments(TokenCursor& in) {
  std::vector<Assignment> assignments;
  for (TokenCursor block(in.TakeEnclosed("{", "}")); !block.AtEnd();) {
    // Also consumes the semicolon before which the previous value stopped.
    if (block.Accept(";")) continue;
    Assignment assignment{.name = block.TakeWord()};
    if (block.Peek() == "[") assignment.index = block.TakeEnclosed("[", "]");
    block.Expect("=");
    assignment.value = WithoutBrackets(block.TakeUntil({";"}));
    // Checked after the brackets are gone, so "()" counts as missing too.
    if (assignment.value.empty()) block.Fail("'" + assignment.name.text + "' has no value");
    assignments.push_back(std::move(assignment));
  }
  return assignments;
}

}  // namespace platform::fx
