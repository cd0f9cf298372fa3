// The words of an effect file, and a cursor for reading them. Whatever is wrong with a file is thrown as an
// `EffectError`, whose text names the file and the line.
#pragma once

#include <initializer_list>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform::fx {

class EffectError : public std::runtime_error {
 public:
  using runtime_error::runtime_error;
};

struct SourcePlace {
  std::shared_ptr<const std::string> file;
  int line = 0;
};

[[noreturn]] void Fail(const SourcePlace& place, const std::string& message);

enum class TokenKind : uint8_t { End, Word, Number, String, Symbol };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;
  SourcePlace place;
  bool startsLine = false;
  bool followsSpace = false;

  bool operator==(std::string_view other) const { return text == other; }
  bool IsOneOf(std::initializer_list<std::string_view> texts) const;
  // The words of techniques and states go by this.
  std::string Lowercase() const;
};

using Tokens = std::vector<Token>;
using TokenSpan = std::span<const Token>;

// Splits UTF-8 text. Comments go, and a backslash at the end of a line joins the next one to it.
Tokens Tokenize(std::string_view text, const SourcePlace& start);

// The pieces between the commas that no bracket encloses. A last comma is ignored.
std::vector<TokenSpan> SplitAtCommas(TokenSpan tokens);

class TokenCursor {
 public:
  explicit TokenCursor(TokenSpan tokens);

  bool AtEnd() const { return next_ == tokens_.size(); }
  // Past the end there is a token of kind `End`.
  const Token& Peek(size_t ahead = 0) const;
  const Token& Take();
  const Token& TakeWord();
  bool Accept(std::string_view text);
  void Expect(std::string_view text);

  // Up to, and without, the first of `stops` that no bracket encloses, or up to the end.
  TokenSpan TakeUntil(std::initializer_list<std::string_view> stops);
  // Takes a pair of brackets and gives what lies between them.
  TokenSpan TakeEnclosed(std::string_view open, std::string_view close);

  size_t Position() const { return next_; }
  TokenSpan TakenSince(size_t position) const { return tokens_.subspan(position, next_ - position); }

  [[noreturn]] void Fail(const std::string& message) const { fx::Fail(Peek().place, message); }

 private:
  [[noreturn]] void FailExpecting(std::string_view what) const;

  TokenSpan tokens_;
  size_t next_ = 0;
  Token end_;
};

}  // namespace platform::fx
