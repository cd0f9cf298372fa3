/*
 * Turns the body of a .x file, text or binary, into one stream of names, strings, numbers and
 * braces. Both readers take bytes from the front of `rest_`, a view of what is at hand; for a
 * compressed body it lies in `window_`, which `Refill` tops up from `blocks_`. Refilling moves
 * those bytes, so a text that is cut for its length is copied to `longText_` before the remainder
 * of it is passed over. Long runs of unwanted numbers go through `SkipNumbers`, which converts few
 * of them.
 */
#include "platform/graphics/mesh/x_tokens.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include "platform/system/text_encoding.h"

namespace platform {
namespace {

using Kind = XToken::Kind;

enum class BinaryCode : uint16_t {
  Name = 1,
  String = 2,
  Integer = 3,
  Guid = 5,
  IntegerList = 6,
  FloatList = 7,
  Open = 10,
  Close = 11,
  Template = 31,
};

constexpr size_t kGuidBytes = 16;
// What a token is read from: the longest text and what may follow it before its end shows.
constexpr size_t kLookahead = XTokens::kMaxTextBytes + 16;

// Without the cast, bytes from 0x80 up would be negative where `char` is signed, and the Shift-JIS
// characters they start would count as separators.
constexpr bool IsSeparator(char c) { return static_cast<uint8_t>(c) <= ' ' || c == ',' || c == ';'; }
constexpr bool EndsWord(char c) { return IsSeparator(c) || c == '{' || c == '}' || c == '"' || c == '<'; }
constexpr auto kSeparators = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = IsSeparator(static_cast<char>(c));
  return table;
}();
constexpr auto kEndsWord = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = EndsWord(static_cast<char>(c));
  return table;
}();
// The first character alone decides that a word is a number, so "3DModel" is the number 3 and not
// a name.
constexpr bool StartsNumber(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.'; }

// What is no number is 0, and so is "-1.#IND00", which is how exporters print a NaN.
double ParseNumber(std::string_view word) {
  // `from_chars` takes a minus sign but no plus. A number out of range leaves `value` at 0.
  if (word.starts_with('+')) word.remove_prefix(1);
  double value = 0;
  const char* stop = std::from_chars(word.begin(), word.end(), value).ptr;
  return stop != word.end() && *stop == '#' ? 0 : value;
}

bool EndsWordAt(std::string_view text) { return text.empty() || EndsWord(text[0]) || text.starts_with("//"); }

}  // namespace

bool XTokens::Refill(size_t bytes) {
  if (!blocks_) return false;
  // Drops what has been used and keeps the rest, so that a token split between two blocks becomes
  // whole once the next one is appended. `rest_` must point into `window_` here, and views taken
  // earlier no longer hold.
  window_.erase(0, rest_.data() - window_.data());
  bool more = true;
  while (window_.size() < std::max(bytes, kLookahead) && (more = blocks_->InflateNext(window_))) continue;
  // From here on the window holds all that is left, and `SkipNumbersOfText` may scan to its very
  // end.
  if (!more) blocks_ = nullptr;
  rest_ = window_;
  return rest_.size() >= bytes;
}

size_t XTokens::Discard(size_t count) {
  size_t discarded = 0;
  while (discarded < count && Fill(1)) {
    const size_t here = std::min(count - discarded, rest_.size());
    rest_.remove_prefix(here);
    discarded += here;
  }
  return discarded;
}

bool XTokens::SkipNumbers(size_t count) {
  return encoding_ == XEncoding::Text ? SkipNumbersOfText(count) : SkipNumbersOfBinary(count);
}

XToken XTokens::NextOfText() {
  // Near the end of the body fewer bytes than the lookahead remain, yet they can still hold
  // tokens.
  while (Fill(kLookahead) || !rest_.empty()) {
    const char c = rest_.front();
    if (IsSeparator(c)) {
      SkipSeparators();
    } else if (c == '#' || rest_.starts_with("//")) {
      SkipPast('\n');
    } else if (c == '<') {
      SkipPast('>');
    } else if (c == '{' || c == '}') {
      rest_.remove_prefix(1);
      return {c == '{' ? Kind::Open : Kind::Close};
    } else {
      return c == '"' ? QuotedString() : Word();
    }
  }
  return {};
}

// The lists passed over can hold millions of numbers, and the coverage of its comparisons would only slow
// a fuzzer down. So it takes them as `Word` does, but over the plain pointers, while what is at hand holds a
// token whole; anything else is left to `NextOfText`.
#if defined(__clang__)
__attribute__((no_sanitize("coverage")))
#endif
bool XTokens::SkipNumbersOfText(size_t count) {
  const bool* const separators = kSeparators.data();
  const bool* const endsWord = kEndsWord.data();
  while (count > 0) {
    Fill(kLookahead);
    const char* at = rest_.data();
    const char* const end = at + rest_.size();
    // While more blocks may come, a token is begun here only with `kLookahead` bytes ahead of it.
    // Past that point the loop breaks with less than that at hand, so the next `Fill` brings more.
    const char* const lastStart = blocks_ ? end - kLookahead : end;
    bool byToken = false;
    while (count > 0) {
      while (at < end && separators[static_cast<uint8_t>(*at)]) ++at;
      if (at == end || at > lastStart) break;
      const char* const word = at;
      byToken = !StartsNumber(*at);
      if (byToken) break;
      for (++at; at < end && !endsWord[static_cast<uint8_t>(*at)];) {
        if (*at == '/' && end - at > 1 && at[1] == '/') break;
        // The second byte of a Shift-JIS character can equal '{' or '}', so characters are stepped
        // over whole. The minimum keeps a character cut off by the end from carrying `at` past it.
        at += static_cast<uint8_t>(*at) < 0x80
                  ? 1
                  : std::min<size_t>(ShiftJisCharacterBytes({at, end}), end - at);
      }
      byToken = at == end && blocks_;  // longer than what is at hand
      if (byToken) {
        at = word;
        break;
      }
      --count;
    }
    rest_.remove_prefix(at - rest_.data());
    if (count == 0) break;
    // `NextOfText` passes over a comment and takes the number after it. A brace, name, string or
    // the end of the body makes the skip fail, and that token is then used up.
    if (byToken || (rest_.empty() && !Fill(1))) {
      if (NextOfText().kind != Kind::Number) return false;
      --count;
    }
  }
  return true;
}

// Exporters indent with runs of spaces, and a body may hold nothing but them.
#if defined(__clang__)
__attribute__((no_sanitize("coverage")))
#endif
void XTokens::SkipSeparators() {
  const bool* const separators = kSeparators.data();
  const char* at = rest_.data();
  const char* const end = at + rest_.size();
  while (at < end && separators[static_cast<uint8_t>(*at)]) ++at;
  rest_.remove_prefix(at - rest_.data());
}

void XTokens::SkipPast(char last) {
  while (Fill(1)) {
    const size_t found = rest_.find(last);
    rest_.remove_prefix(found == std::string_view::npos ? rest_.size() : found + 1);
    if (found != std::string_view::npos) return;
  }
}

XToken XTokens::QuotedString() {
  rest_.remove_prefix(1);
  Fill(kLookahead);
  const size_t length = rest_.find('"');
  // With no closing quote at hand `length` is `npos`, which also fails this test. The string is
  // then cut to `kMaxTextBytes` and the rest is dropped.
  if (length <= kMaxTextBytes) {
    const std::string_view text = Take(length);
    rest_.remove_prefix(1);
    return {Kind::String, text};
  }
  longText_ = Take(kMaxTextBytes);
  SkipPast('"');
  return {Kind::String, longText_};
}

XToken XTokens::Word() {
  Fill(kLookahead);
  size_t length = 0;
  while (length < std::min(rest_.size(), kMaxTextBytes) && !EndsWordAt(rest_.substr(length))) {
    length += ShiftJisCharacterBytes(rest_.substr(length));
  }
  std::string_view word = Take(length);
  // True only for a word cut at the limit. It is copied first, as skipping its rest may refill the
  // window under it.
  if (!EndsWordAt(rest_)) {
    longText_ = word;
    word = longText_;
    SkipRestOfWord();
  }
  return StartsNumber(word.front()) ? XToken{Kind::Number, word, ParseNumber(word)}
                                    : XToken{Kind::Name, word};
}

void XTokens::SkipRestOfWord() {
  // Two bytes are needed to see a "//" or a two-byte character that falls across two blocks.
  while (Fill(2) || !rest_.empty()) {
    if (EndsWordAt(rest_)) return;
    rest_.remove_prefix(std::min(ShiftJisCharacterBytes(rest_), rest_.size()));
  }
}

std::string_view XTokens::Take(size_t count) {
  const std::string_view taken = rest_.substr(0, count);
  rest_.remove_prefix(taken.size());
  return taken;
}

std::string_view XTokens::TakeText(size_t count) {
  const std::string_view text = Take(std::min(count, kMaxTextBytes));
  if (count == text.size()) return text;
  longText_ = text;
  Discard(count - text.size());
  return longText_;
}

template <class T>
T XTokens::Read() {
  T value{};
  const std::string_view bytes = Take(sizeof value);
  // A value cut off by the end of the body reads as zero, and its bytes are used up, so the
  // callers' loops still end.
  if (bytes.size() == sizeof value) std::memcpy(&value, bytes.data(), sizeof value);
  return value;
}

XToken XTokens::ListEntry() {
  --leftInList_;
  if (!listOfFloats_) return {Kind::Number, {}, static_cast<double>(Read<uint32_t>())};
  return {Kind::Number, {}, encoding_ == XEncoding::Binary64 ? Read<double>() : Read<float>()};
}

XToken XTokens::NextOfBinary() {
  // One fill covers a code, a length and the longest text kept: 2 + 4 + `kMaxTextBytes` bytes.
  // `TakeText` discards longer text through further fills.
  while (Fill(kLookahead) || !rest_.empty()) {
    if (leftInList_ > 0) return ListEntry();
    switch (const auto code = Read<BinaryCode>()) {
      case BinaryCode::Name: return {Kind::Name, TakeText(Read<uint32_t>())};
      case BinaryCode::String: return {Kind::String, TakeText(Read<uint32_t>())};
      case BinaryCode::Open: return {Kind::Open};
      case BinaryCode::Close: return {Kind::Close};
      case BinaryCode::Template: return {Kind::Name, "template"};
      case BinaryCode::Guid: Take(kGuidBytes); break;
      case BinaryCode::Integer:
      case BinaryCode::IntegerList:
      case BinaryCode::FloatList:
        // A single integer is treated as a list of one. The loop then returns the first entry, or
        // reads the next code if the list is empty.
        leftInList_ = code == BinaryCode::Integer ? 1 : Read<uint32_t>();
        listOfFloats_ = code == BinaryCode::FloatList;
        break;
      default:  // punctuation, and the type names of a template
        break;
    }
  }
  return {};
}

#if defined(__clang__)
// Numbers may be spread over several lists. To skip 10 over lists of 4 and 8, `NextOfBinary` opens
// the first and takes 1, 3 are discarded as bytes, then 1 and 5 of the second go the same way, and
// `leftInList_` stays at 2 for the next read.
__attribute__((no_sanitize("coverage")))
#endif
bool XTokens::SkipNumbersOfBinary(size_t count) {
  while (count > 0) {
    if (leftInList_ == 0) {
      if (NextOfBinary().kind != Kind::Number) return false;
      --count;
      continue;
    }
    const size_t skipped = std::min<size_t>(count, leftInList_);
    const size_t entryBytes = !listOfFloats_                     ? sizeof(uint32_t)
                              : encoding_ == XEncoding::Binary64 ? sizeof(double)
                                                                 : sizeof(float);
    if (Discard(skipped * entryBytes) != skipped * entryBytes) return false;
    leftInList_ -= skipped;
    count -= skipped;
  }
  return true;
}

}  // namespace platform
