// The syntax of what stands at the top level of an effect, apart from techniques. The records point into the
// tokens that they were read from.
#pragma once

#include <optional>

#include "platform/graphics/effect/tokens.h"

namespace platform::fx {

// What stands before the first name: "static const float4".
struct DeclarationHead {
  TokenSpan modifiers;
  TokenSpan type;  // not empty

  bool Has(std::string_view modifier) const;
};

// One name with what follows it: "weights[4] : register(c8) <string help = "";> = {1, 2, 3, 4}".
struct Declarator {
  Token name;
  TokenSpan dimensions;  // with their brackets
  TokenSpan semantics;   // with their colons
  TokenSpan initializer;

  // The N of "register(sN)".
  std::optional<int> SamplerRegister() const;
};

struct FunctionDeclaration {
  DeclarationHead head;
  TokenSpan parameters;
  TokenSpan semantics;
};

DeclarationHead ReadHead(TokenCursor& in);
// Stops before the comma or semicolon.
Declarator ReadDeclarator(TokenCursor& in);
// From the opening parenthesis to the end of the body, or of the prototype.
FunctionDeclaration ReadFunction(TokenCursor& in, const DeclarationHead& head);
void SkipAnnotations(TokenCursor& in);

// "Name[index] = value;" in a pass or a `sampler_state` block.
struct Assignment {
  Token name;
  TokenSpan index;
  TokenSpan value;  // not empty, and without the brackets of "<name>" or "(expression)"
};

std::vector<Assignment> ReadAssignments(TokenCursor& in);

}  // namespace platform::fx
