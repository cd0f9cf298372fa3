/*
 * Expands macro calls with an explicit stack: the next token is on top, and a replacement goes
 * back on the stack to be read again together with what follows it. A mark beneath each
 * replacement tells when its macro may expand again. Only arguments expand by recursion, from
 * Substitute back into Expand. Charge adds up the text made over the object's whole life, so many
 * small calls meet the same limit as one large one.
 */
#include "platform/graphics/effect/macros.h"

#include <algorithm>

namespace platform::fx {
namespace {

constexpr int kDeepestArguments = 64;
constexpr size_t kMostBytes = size_t{64} << 20;

// Spaces are not part of a token's text, so "a + b" becomes "a+b". Inner quotes go because they
// would end the new string early.
Token Stringize(TokenSpan tokens) {
  std::string text;
  for (const Token& token : tokens) text += token.text;
  std::erase(text, '"');
  return {.kind = TokenKind::String, .text = '"' + text + '"'};
}

}  // namespace

void Macros::Define(TokenCursor& in) {
  const std::string& name = in.TakeWord().text;
  Macro macro;
  // Only a bracket that touches the name opens a parameter list: "F(x)" has one, while "F (x)" has
  // the body "(x)".
  if (in.Peek() == "(" && !in.Peek().followsSpace) {
    macro.parameters.emplace();
    for (const TokenSpan parameter : SplitAtCommas(in.TakeEnclosed("(", ")"))) {
      if (parameter.size() != 1) in.Fail("bad parameter of macro '" + name + "'");
      macro.parameters->emplace(parameter.front().text, macro.parameters->size());
    }
  }
  while (!in.AtEnd()) macro.body.push_back(in.Take());
  macros_[name] = std::move(macro);
}

Tokens Macros::Expand(TokenSpan tokens, int depth) {
  Stack stack;
  for (size_t i = tokens.size(); i-- > 0;) stack.push_back({tokens[i]});
  Tokens result;
  while (!stack.empty()) {
    auto [token, endOf] = std::move(stack.back());
    stack.pop_back();
    if (endOf) {
      endOf->expanding = false;
      continue;
    }
    const auto found = token.kind == TokenKind::Word ? macros_.find(token.text) : macros_.end();
    Macro* macro = found == macros_.end() ? nullptr : &found->second;
    // A name stays as it is while its own replacement is being read, which ends recursive macros,
    // and when no bracket follows a macro with parameters.
    if (!macro || macro->expanding || (macro->parameters && !OpensArguments(stack))) {
      result.push_back(std::move(token));
      continue;
    }
    const std::vector<Tokens> arguments =
        macro->parameters ? TakeArguments(stack, token) : std::vector<Tokens>();
    Tokens replacement = Substitute(*macro, arguments, token, depth);
    // Set only after the arguments were expanded, so that F(F(1)) expands both calls.
    macro->expanding = true;
    stack.push_back({.endOf = macro});
    std::ranges::reverse(replacement);
    for (Token& made : replacement) {
      made.place = token.place;
      stack.push_back({std::move(made)});
    }
  }
  return result;
}

// The bracket may stand behind the replacement that ended with the macro's name, so the marks in
// between are removed and their macros released.
bool Macros::OpensArguments(Stack& stack) {
  for (; !stack.empty() && stack.back().endOf; stack.pop_back()) stack.back().endOf->expanding = false;
  return !stack.empty() && stack.back().token == "(";
}

std::vector<Tokens> Macros::TakeArguments(Stack& stack, const Token& call) {
  stack.pop_back();
  // "F()" yields one empty argument, which is why Substitute expects at least one even for an
  // empty parameter list.
  std::vector<Tokens> arguments(1);
  for (int depth = 0; !stack.empty();) {
    auto [token, endOf] = std::move(stack.back());
    stack.pop_back();
    Charge({&token, 1}, call);
    if (endOf) {
      endOf->expanding = false;
    } else if (depth == 0 && token == ")") {
      return arguments;
    } else if (depth == 0 && token == ",") {
      arguments.emplace_back();
    } else {
      // Commas in inner brackets do not separate: F(a,(b,c)) has the arguments "a" and "(b,c)".
      depth += token == "(" ? 1 : token == ")" ? -1 : 0;
      arguments.back().push_back(std::move(token));
    }
  }
  Fail(call.place, "the arguments of macro '" + call.text + "' do not end");
}

Tokens Macros::Substitute(const Macro& macro, const std::vector<Tokens>& arguments, const Token& call,
                          int depth) {
  if (depth > kDeepestArguments) Fail(call.place, "macros are nested too deeply");
  if (macro.parameters && arguments.size() != std::max<size_t>(macro.parameters->size(), 1)) {
    Fail(call.place, "wrong number of arguments for macro '" + call.text + "'");
  }
  const auto argumentFor = [&](const Token& token) -> const Tokens* {
    if (!macro.parameters) return nullptr;
    const auto found = macro.parameters->find(token.text);
    return found == macro.parameters->end() ? nullptr : &arguments[found->second];
  };

  Charge(macro.body, call);
  Tokens result;
  for (TokenCursor in(macro.body); !in.AtEnd();) {
    const bool pasted = in.Accept("##");
    const Token& token = in.Take();
    Tokens piece = {token};
    if (token == "#" && argumentFor(in.Peek())) {
      piece = {Stringize(*argumentFor(in.Take()))};
    } else if (const Tokens* argument = argumentFor(token)) {
      Charge(*argument, call);
      // Operands of "##" are joined as written; elsewhere an argument is expanded first.
      piece = pasted || in.Peek() == "##" ? *argument : Expand(*argument, depth + 1);
    }
    if (pasted && !result.empty() && !piece.empty()) {
      const Tokens joined = Tokenize(result.back().text + piece.front().text, call.place);
      result.pop_back();
      // The joined text replaces the last token so far and the first of the piece, and may itself
      // be several tokens.
      piece.insert(piece.erase(piece.begin()), joined.begin(), joined.end());
    }
    Charge(piece, call);
    result.insert(result.end(), piece.begin(), piece.end());
  }
  return result;
}

// Without a limit, thirty macros that each name the one before twice would make 2^30 tokens.
void Macros::Charge(TokenSpan tokens, const Token& call) {
  for (const Token& token : tokens) spent_ += sizeof token + token.text.size();
  if (spent_ > kMostBytes) Fail(call.place, "macros make too much text");
}

}  // namespace platform::fx
