/*
 * Turns the text of an effect file into tokens and lets a parser walk over them. `Tokenize` cuts
 * one gap or token at a time off the front of the text, while a single `next` token carries the
 * line number and the spacing flags forward. A `TokenCursor` then moves an index over a span that
 * it does not own, so the tokens must outlive both the cursor and the spans it gives out.
 */
#include "platform/graphics/effect/tokens.h"

#include <algorithm>

namespace platform::fx {
namespace {

// The longer ones first.
constexpr std::string_view kLongSymbols[] = {
    "<<=", ">>=", "##", "&&", "||", "==", "!=", "<=", ">=", "<<", ">>",
    "++",  "--",  "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^="};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
// Control characters count: old editors end a file with one.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

size_t ContinuationLength(std::string_view text) {
  return text.starts_with("\\\n") ? 2 : text.starts_with("\\\r\n") ? 3 : 0;
}

// Of the blank, comment or line continuation that `text` starts with.
size_t GapLength(std::string_view text) {
  if (text.starts_with("//")) return std::min(text.find('\n'), text.size());
  if (text.starts_with("/*")) return std::min(text.find("*/", 2), text.size() - 2) + 2;
  return IsBlank(text.front()) ? 1 : ContinuationLength(text);
}

template <class Continues>
size_t LengthWhile(std::string_view text, Continues continues) {
  size_t length = 1;
  while (length < text.size() && continues(text[length - 1], text[length])) ++length;
  return length;
}

std::pair<TokenKind, size_t> Classify(std::string_view text) {
  const char first = text.front();
  if (IsLetter(first)) {
    return {TokenKind::Word, LengthWhile(text, [](char, char c) { return IsLetter(c) || IsDigit(c); })};
  }
  if (IsDigit(first) || (first == '.' && text.size() > 1 && IsDigit(text[1]))) {
    // A sign belongs to the number only right after an `e`: `1.5e-3` is one token, `1-3` is three.
    return {TokenKind::Number, LengthWhile(text, [](char before, char c) {
              return IsLetter(c) || IsDigit(c) || c == '.' ||
                     ((c == '+' || c == '-') && (before == 'e' || before == 'E'));
            })};
  }
  if (first == '"') {
    const size_t open = LengthWhile(text, [](char, char c) { return c != '"' && c != '\n'; });
    // The quotes stay in the text. A string that the end of its line cuts short is taken without a
    // closing one.
    return {TokenKind::String, open + (text.substr(open).starts_with('"') ? 1 : 0)};
  }
  for (const std::string_view symbol : kLongSymbols) {
    if (text.starts_with(symbol)) return {TokenKind::Symbol, symbol.size()};
  }
  // Bytes of the form 10xxxxxx continue a UTF-8 character, so the bytes C3 A9 make one symbol of
  // length 2.
  return {TokenKind::Symbol, LengthWhile(text, [](char, char c) { return (c & 0xC0) == 0x80; })};
}

}  // namespace

void Fail(const SourcePlace& place, const std::string& message) {
  throw EffectError(place.file ? *place.file + "(" + std::to_string(place.line) + "): " + message : message);
}

bool Token::IsOneOf(std::initializer_list<std::string_view> texts) const {
  return std::ranges::find(texts, text) != texts.end();
}

std::string Token::Lowercase() const {
  std::string result = text;
  for (char& c : result) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return result;
}

Tokens Tokenize(std::string_view text, const SourcePlace& start) {
  Tokens tokens;
  Token next{.place = start, .startsLine = true};
  while (!text.empty()) {
    if (const size_t gap = GapLength(text)) {
      next.place.line += static_cast<int>(std::ranges::count(text.substr(0, gap), '\n'));
      // Only a bare newline sets the flag. A continuation or a block comment over several lines
      // raises the line number, but does not start a line for what follows it.
      next.startsLine |= text.front() == '\n';
      next.followsSpace = true;
      text.remove_prefix(gap);
      continue;
    }
    const auto [kind, length] = Classify(text);
    next.kind = kind;
    next.text = text.substr(0, length);
    tokens.push_back(next);
    next.startsLine = next.followsSpace = false;
    text.remove_prefix(length);
  }
  return tokens;
}

// `a, f(b, c),` gives `a` and `f(b, c)`; `a,,b` has an empty piece in the middle; no tokens give
// no pieces.
std::vector<TokenSpan> SplitAtCommas(TokenSpan tokens) {
  std::vector<TokenSpan> pieces;
  for (TokenCursor in(tokens); !in.AtEnd(); in.Accept(",")) pieces.push_back(in.TakeUntil({","}));
  return pieces;
}

TokenCursor::TokenCursor(TokenSpan tokens) : tokens_(tokens) {
  // Errors at the end then name the line of the last token.
  if (!tokens.empty()) end_.place = tokens.back().place;
}

const Token& TokenCursor::Peek(size_t ahead) const {
  return next_ + ahead < tokens_.size() ? tokens_[next_ + ahead] : end_;
}

const Token& TokenCursor::Take() {
  if (AtEnd()) FailExpecting("more");
  return tokens_[next_++];
}

const Token& TokenCursor::TakeWord() {
  if (Peek().kind != TokenKind::Word) FailExpecting("a name");
  return Take();
}

bool TokenCursor::Accept(std::string_view text) {
  if (Peek() != text) return false;
  ++next_;
  return true;
}

void TokenCursor::Expect(std::string_view text) {
  if (!Accept(text)) FailExpecting("'" + std::string(text) + "'");
}

TokenSpan TokenCursor::TakeUntil(std::initializer_list<std::string_view> stops) {
  const size_t start = next_;
  // Stops are looked for before the depth changes, so a closing bracket among `stops` ends the
  // span at depth 0 instead of failing as unexpected. One depth counts all three kinds of bracket,
  // without pairing them.
  for (int depth = 0; !AtEnd() && (depth > 0 || !Peek().IsOneOf(stops)); ++next_) {
    if (Peek().IsOneOf({"(", "[", "{"})) ++depth;
    if (Peek().IsOneOf({")", "]", "}"}) && --depth < 0) Fail("unexpected '" + Peek().text + "'");
  }
  return TakenSince(start);
}

TokenSpan TokenCursor::TakeEnclosed(std::string_view open, std::string_view close) {
  Expect(open);
  const TokenSpan inside = TakeUntil({close});
  Expect(close);
  return inside;
}

void TokenCursor::FailExpecting(std::string_view what) const {
  Fail("expected " + std::string(what) + (AtEnd() ? "" : " before '" + Peek().text + "'"));
}

}  // namespace platform::fx
