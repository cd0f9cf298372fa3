/*
 * Cuts lines and numbers off the front of a text view, so that a reader can use the view itself as
 * its cursor. Only WithPlainLineEnds makes a copy of the text.
 */
#include "model/formats/text.h"

#include <charconv>

#include "core/numeric.h"

namespace kq {
namespace {

constexpr char kEndOfFileMark = '\x1A';

constexpr bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Unlike the C library's conversions, this one does not depend on the user's locale.
template <class Number>
Number TakeNumber(std::string_view& text) {
  while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
  // from_chars accepts neither leading white space nor a plus sign, so both go first.
  if (text.starts_with('+')) text.remove_prefix(1);
  Number number = 0;
  // A number out of range is removed but leaves 0. Where no number stands, nothing more is
  // removed, so a loop must not count on progress.
  text = {std::from_chars(text.begin(), text.end(), number).ptr, text.end()};
  return number;
}

}  // namespace

std::string WithPlainLineEnds(Bytes file) {
  const std::string_view text = AsText(file).substr(0, AsText(file).find(kEndOfFileMark));
  std::string plain;
  plain.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (!text.substr(i).starts_with("\r\n")) plain += text[i];
  }
  return plain;
}

std::string_view TakeLine(std::string_view& text, size_t maxLength) {
  std::string_view line = text.substr(0, maxLength);
  // The LF counts towards the limit: with a limit of 4, "abcd" and its LF come as "abcd" and then
  // the LF alone.
  if (const size_t end = line.find('\n'); end != std::string_view::npos) line = line.substr(0, end + 1);
  text.remove_prefix(line.size());
  return line;
}

int TakeInt(std::string_view& text) { return Truncate(TakeNumber<int64_t>(text)); }

double TakeReal(std::string_view& text) { return TakeNumber<double>(text); }

}  // namespace kq
