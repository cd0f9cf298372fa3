// Writes an effect's declarations as HLSL that the shader compiler gets right, with the files and lines that
// they came from. Every name that it adds starts with "kq".
#pragma once

#include <set>
#include <string>

#include "platform/graphics/effect/declarations.h"

namespace platform::fx {

class HlslWriter {
 public:
  // `tokens` is the whole effect.
  explicit HlslWriter(TokenSpan tokens);

  // A structure or a type name.
  void Copy(TokenSpan declaration);
  void Function(const Token& name, TokenSpan whole);
  // `length` completes the dimension of "name[]".
  void Uniform(const DeclarationHead& head, const Declarator& variable, size_t length);
  void Static(const DeclarationHead& head, const Declarator& variable);
  void Sampler(const Token& name, size_t index);

  // The definition of `kEntryPoint`: it takes what `function` takes from the pipeline, and calls it with that
  // and with `arguments` for its uniform parameters.
  std::string Entry(const Token& name, const FunctionDeclaration& function, TokenSpan arguments);

  std::string TakeCode() { return std::move(code_); }

 private:
  std::string Text(TokenSpan tokens);
  std::string Spelling(const Token& token, bool called) const;

  std::string code_;
  size_t written_ = 0;
  std::set<std::string> functions_;
  std::set<std::string> assignedArrays_;
};

}  // namespace platform::fx
