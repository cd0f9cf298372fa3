// Metasequoia documents in text form: a group for each material, and all objects as one shape.
#pragma once

#include <optional>

#include "model/formats/import.h"

namespace kq {

// Refuses all but version 1.0 with CR LF line ends. Behind its header, any file is read as far as it goes.
bool ReadMqo(Bytes file, Model3& model);

// Removes the next token from a line and returns it: a word, with the blanks inside its parentheses, or a
// quoted text without the quotes. Nothing at the end of the line.
std::optional<std::string_view> NextMqoToken(std::string_view& line);

}  // namespace kq
