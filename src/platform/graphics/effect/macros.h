// The macros of the preprocessor, and their expansion.
#pragma once

#include <map>
#include <optional>

#include "platform/graphics/effect/tokens.h"

namespace platform::fx {

class Macros {
 public:
  // Defines a macro from what follows "#define".
  void Define(TokenCursor& in);
  void Undefine(const std::string& name) { macros_.erase(name); }
  bool IsDefined(const std::string& name) const { return macros_.contains(name); }

  // Throws once all calls together have made more text than any real effect has.
  Tokens Expand(TokenSpan tokens) { return Expand(tokens, 0); }

 private:
  struct Macro {
    std::optional<std::map<std::string, size_t>> parameters;  // with their positions
    Tokens body;
    bool expanding = false;
  };

  // A token that waits to be looked at, or the mark behind the last token of a macro.
  struct Pending {
    Token token;
    Macro* endOf = nullptr;
  };
  using Stack = std::vector<Pending>;

  Tokens Expand(TokenSpan tokens, int depth);
  static bool OpensArguments(Stack& stack);
  std::vector<Tokens> TakeArguments(Stack& stack, const Token& call);
  Tokens Substitute(const Macro& macro, const std::vector<Tokens>& arguments, const Token& call, int depth);
  void Charge(TokenSpan tokens, const Token& call);

  std::map<std::string, Macro> macros_;
  size_t spent_ = 0;
};

}  // namespace platform::fx
