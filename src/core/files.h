// File names and the current directory. Names pass through the resolver of file_system.h. Any thread.
#pragma once

#include <string>
#include <string_view>

namespace kq {

// What follows the last dot; empty when there is none or it is the first character.
std::string FileExtension(std::string_view name);
// What comes before the last dot; empty when there is none.
std::string StripExtension(std::string_view name);
// Without regard to case.
bool HasExtension(std::string_view name, std::string_view extension);
// With a backslash between the two, as content files and messages have it.
std::string JoinPath(std::string_view folder, std::string_view name);
// The absolute name of one of the system's own files.
std::string DataFile(std::string_view name);

bool FileExists(std::string_view name);
bool ChangeDirectory(std::string_view path);

}  // namespace kq
