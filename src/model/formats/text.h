// Lines and numbers of the formats that are text. The text stays Shift-JIS.
#pragma once

#include <string>
#include <string_view>

#include "core/byte_reader.h"

namespace kq {

inline std::string_view AsText(Bytes file) {
  return {reinterpret_cast<const char*>(file.data()), file.size()};
}

// With LF for each CR LF, and up to the Ctrl-Z with which old editors end a file.
std::string WithPlainLineEnds(Bytes file);

// Removes the first line from `text` and returns it with its LF. A line that is longer comes in pieces.
std::string_view TakeLine(std::string_view& text, size_t maxLength);

// These remove a decimal number, and the white space before it, from `text`. Where there is none, it is 0.
int TakeInt(std::string_view& text);
double TakeReal(std::string_view& text);

inline int ParseInt(std::string_view text) { return TakeInt(text); }
inline double ParseReal(std::string_view text) { return TakeReal(text); }

}  // namespace kq
