/*
 * Takes file names apart, joins them and looks them up through the platform layer.
 */
#include "core/files.h"

#include "core/library_state.h"
#include "core/strings.h"
#include "platform/system/file_system.h"

namespace kq {

std::string FileExtension(std::string_view name) {
  const size_t dot = name.rfind('.');
  // A leading dot starts no extension: ".profile" gives nothing, "a.tar.gz" gives "gz".
  return std::string(dot == name.npos || dot == 0 ? "" : name.substr(dot + 1));
}

std::string StripExtension(std::string_view name) {
  const size_t dot = name.rfind('.');
  // A name without a dot gives an empty string, not the name, which is why `TitleOf` checks for an
  // extension first.
  return std::string(dot == name.npos ? "" : name.substr(0, dot));
}

bool HasExtension(std::string_view name, std::string_view extension) {
  return EqualsIgnoringCase(FileExtension(name), extension);
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  return std::string(folder).append("\\").append(name);
}

std::string DataFile(std::string_view name) { return JoinPath(KQ.DataFolder, name); }

bool FileExists(std::string_view name) { return platform::ResolveFile(name).has_value(); }

bool ChangeDirectory(std::string_view path) { return platform::SetCurrentDirectory(path); }

}  // namespace kq
