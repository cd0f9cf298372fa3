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
constexpr bool StartsNumber(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.'; }

// What is no number is 0, and so is "-1.#IND00", which is how exporters print a NaN.
double ParseNumber(std::string_view word) {
  if (word.starts_with('+')) word.remove_prefix(1);
  double value = 0;
  const char* stop = std::from_chars(word.begin(), word.end(), value).ptr;
  return stop != word.end() && *stop == '#' ? 0 : value;
}

}  // namespace

XToken XTokens::NextOfText() {
  while (!rest_.empty()) {
    const char c = rest_.front();
    if (IsSeparator(c)) {
      rest_.remove_prefix(1);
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
// a fuzzer down.
#if defined(__clang__)
__attribute__((no_sanitize("coverage")))
#endif
bool XTokens::SkipNumbers(size_t count) {
  for (; count > 0; --count) {
    if (encoding_ != XEncoding::Text) {
      if (leftInList_ == 0) {
        if (NextOfBinary().kind != Kind::Number) return false;
        continue;
      }
      const size_t skipped = std::min<size_t>(count, leftInList_);
      const size_t entryBytes = !listOfFloats_                     ? sizeof(uint32_t)
                                : encoding_ == XEncoding::Binary64 ? sizeof(double)
                                                                   : sizeof(float);
      if (Take(skipped * entryBytes).size() != skipped * entryBytes) return false;
      leftInList_ -= skipped;
      count -= skipped - 1;  // and the loop takes the last
      continue;
    }
    // As `Word` takes it, over the plain pointers: the lists that are passed over can be long.
    const bool* const separators = kSeparators.data();
    const bool* const endsWord = kEndsWord.data();
    const char* at = rest_.data();
    const char* const end = at + rest_.size();
    while (at < end && separators[static_cast<uint8_t>(*at)]) ++at;
    rest_ = {at, end};
    if (at == end || !StartsNumber(*at)) {
      if (NextOfText().kind != Kind::Number) return false;
      continue;
    }
    for (++at; at < end && !endsWord[static_cast<uint8_t>(*at)];) {
      if (*at == '/' && end - at > 1 && at[1] == '/') break;
      at += static_cast<uint8_t>(*at) < 0x80 ? 1
                                             : std::min<size_t>(ShiftJisCharacterBytes({at, end}), end - at);
    }
    rest_ = {at, end};
  }
  return true;
}

void XTokens::SkipPast(char last) { rest_.remove_prefix(std::min(rest_.find(last), rest_.size() - 1) + 1); }

XToken XTokens::QuotedString() {
  rest_.remove_prefix(1);
  const std::string_view text = rest_.substr(0, rest_.find('"'));
  Take(text.size() + 1);
  return {Kind::String, text};
}

XToken XTokens::Word() {
  size_t length = 0;
  while (length < rest_.size() && !EndsWord(rest_[length])) {
    const std::string_view here = rest_.substr(length);
    if (here.starts_with("//")) break;
    length += ShiftJisCharacterBytes(here);
  }
  const std::string_view word = Take(length);
  return StartsNumber(word.front()) ? XToken{Kind::Number, word, ParseNumber(word)}
                                    : XToken{Kind::Name, word};
}

std::string_view XTokens::Take(size_t count) {
  const std::string_view taken = rest_.substr(0, count);
  rest_.remove_prefix(taken.size());
  return taken;
}

template <class T>
T XTokens::Read() {
  T value{};
  const std::string_view bytes = Take(sizeof value);
  if (bytes.size() == sizeof value) std::memcpy(&value, bytes.data(), sizeof value);
  return value;
}

XToken XTokens::ListEntry() {
  --leftInList_;
  if (!listOfFloats_) return {Kind::Number, {}, static_cast<double>(Read<uint32_t>())};
  return {Kind::Number, {}, encoding_ == XEncoding::Binary64 ? Read<double>() : Read<float>()};
}

XToken XTokens::NextOfBinary() {
  while (!rest_.empty()) {
    if (leftInList_ > 0) return ListEntry();
    switch (const auto code = Read<BinaryCode>()) {
      case BinaryCode::Name: return {Kind::Name, Take(Read<uint32_t>())};
      case BinaryCode::String: return {Kind::String, Take(Read<uint32_t>())};
      case BinaryCode::Open: return {Kind::Open};
      case BinaryCode::Close: return {Kind::Close};
      case BinaryCode::Template: return {Kind::Name, "template"};
      case BinaryCode::Guid: Take(kGuidBytes); break;
      case BinaryCode::Integer:
      case BinaryCode::IntegerList:
      case BinaryCode::FloatList:
        leftInList_ = code == BinaryCode::Integer ? 1 : Read<uint32_t>();
        listOfFloats_ = code == BinaryCode::FloatList;
        break;
      default:  // punctuation, and the type names of a template
        break;
    }
  }
  return {};
}

}  // namespace platform
