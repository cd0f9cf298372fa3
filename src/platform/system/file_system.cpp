/*
 * Turns names as content writes them into names on disk, and reads, writes and identifies files by
 * them. `ResolvePath` walks a name one component at a time, and `FindEntry` picks the entry for
 * each. The other functions that take a name go through it, directly or by way of `ResolveFile` or
 * `ResolveNewFile`. Failures come back as an empty or false result, and the only lasting state is
 * the process's current directory.
 */
#include "platform/system/file_system.h"

#include <filesystem>
#include <fstream>
#include <new>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/text_encoding.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSeparators = "/\\";

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

// Of several loose matches the first in byte order wins, so the choice does not depend on the disk.
std::optional<fs::path> FindEntry(const fs::path& folder, std::string_view name) {
  // Spares the scan of the folder, and keeps an exact name from losing to a loose match earlier in
  // byte order.
  if (fs::path exact = folder / name; Exists(exact)) return exact;
  const std::string wanted = FoldFileName(name);
  std::optional<fs::path> best;
  std::error_code error;
  for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator();
       it.increment(error)) {
    const std::string entry = it->path().filename();
    const bool matches = FoldFileName(entry) == wanted || FoldFileName(ShiftJisToUtf8(entry)) == wanted;
    if (matches && (!best || it->path() < *best)) best = it->path();
  }
  return best;
}

// Takes from an absolute `name` the longest start that exists as it is written. The player's own folder
// starts such names, and it may hold a backslash that separates nothing.
fs::path TakeLiteralStart(std::string_view& name) {
  // For "/my\dir/Data\a.bmp" this tries the whole name, then "/my\dir/Data", then "/my\dir", then
  // "/my". What follows the first that exists stays in `name` for the loose match. Reaching the
  // leading slash ends the loop with `name` untouched.
  for (size_t end = name.size(); end != 0 && end != name.npos;
       end = name.find_last_of(kSeparators, end - 1)) {
    if (fs::path start = name.substr(0, end); Exists(start)) {
      name.remove_prefix(end);
      return start;
    }
  }
  return "/";
}

std::vector<uint8_t> ReadUpTo(std::istream& file, size_t count) {
  std::vector<uint8_t> bytes(count);
  file.read(reinterpret_cast<char*>(bytes.data()), std::ssize(bytes));
  // The file may hold fewer bytes than were asked for.
  bytes.resize(file.gcount());
  return bytes;
}

std::optional<uintmax_t> StatFileSize(const std::string& path) {
  std::error_code error;
  const uintmax_t size = fs::file_size(path, error);
  return error ? std::nullopt : std::optional(size);
}

}  // namespace

std::optional<std::string> ResolvePath(std::string_view name) {
  // The system's calls would take a name only up to its first null character.
  if (name.empty() || name.find('\0') != name.npos) return std::nullopt;
  fs::path path = name.front() == '\\' ? "/" : ".";
  if (name.front() == '/') path = TakeLiteralStart(name);
  while (!name.empty()) {
    const std::string_view component = name.substr(0, name.find_first_of(kSeparators));
    // One more than the component, for its separator; the last component has none, hence the
    // minimum.
    name.remove_prefix(std::min(name.size(), component.size() + 1));
    // Leading and repeated separators give empty components.
    if (component.empty()) continue;
    std::optional<fs::path> entry = FindEntry(path, component);
    if (!entry) return std::nullopt;
    path = std::move(*entry);
  }
  return path.string();
}

std::optional<std::string> ResolveFile(std::string_view name) {
  std::optional<std::string> path = ResolvePath(name);
  std::error_code error;
  // The type is tested as well as access, since a folder can be readable too.
  if (!path || !fs::is_regular_file(*path, error) || access(path->c_str(), R_OK) != 0) return std::nullopt;
  return path;
}

std::optional<std::string> ResolveNewFile(std::string_view name) {
  // Without a separator `npos` + 1 wraps to 0, so the whole name is the leaf and the folder is the
  // current one.
  const size_t leaf = name.find_last_of(kSeparators) + 1;
  const std::optional<std::string> folder = ResolvePath(leaf == 0 ? "." : name.substr(0, leaf));
  if (!folder) return std::nullopt;
  // The leaf is kept as written: an existing file whose name differs in case is not looked for.
  return fs::path(*folder) / name.substr(leaf);
}

std::optional<std::vector<uint8_t>> ReadFile(std::string_view name) {
  const std::optional<std::string> path = ResolveFile(name);
  if (!path) return std::nullopt;
  const std::optional<uintmax_t> size = StatFileSize(*path);
  std::ifstream file(*path, std::ios::binary);
  // The size is tested before memory is taken for it.
  if (!size || *size > kLargestFile || !file) return std::nullopt;
  // A file that there is no memory for cannot be read.
  try {
    return ReadUpTo(file, *size);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

std::vector<uint8_t> ReadFileStart(std::string_view name, size_t count) {
  const std::optional<std::string> path = ResolveFile(name);
  if (!path) return {};
  std::ifstream file(*path, std::ios::binary);
  return ReadUpTo(file, count);
}

bool WriteFile(std::string_view name, std::span<const uint8_t> bytes) {
  const std::optional<std::string> path = ResolveNewFile(name);
  if (!path) return false;
  std::ofstream file(*path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
  // Flushing brings out errors that buffering would hide, such as a full disk. A file that failed
  // to open also ends up false here.
  return file.flush().good();
}

std::string CurrentDirectory() {
  std::error_code error;
  return fs::current_path(error);
}

bool SetCurrentDirectory(std::string_view name) {
  const std::optional<std::string> path = ResolvePath(name);
  // Holds for the whole process, so relative names on other threads change their meaning too.
  return path && chdir(path->c_str()) == 0;
}

namespace {

FileStanding StandingFrom(const struct stat& status) {
  // Seconds and nanoseconds become one count: 2 s and 5 ns give 2,000,000,005.
  return {static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino),
          static_cast<uint64_t>(status.st_size),
          int64_t{status.st_mtim.tv_sec} * 1'000'000'000 + status.st_mtim.tv_nsec};
}

}  // namespace

std::optional<FileStanding> StandingOf(std::string_view name) {
  const std::optional<std::string> path = ResolveFile(name);
  struct stat status {};
  if (!path || stat(path->c_str(), &status) != 0) return std::nullopt;
  return StandingFrom(status);
}

// Asks about the open file itself, even if its name has since come to mean another.
std::optional<FileStanding> StandingOf(std::FILE* file) {
  struct stat status {};
  if (!file || fstat(fileno(file), &status) != 0) return std::nullopt;
  return StandingFrom(status);
}

}  // namespace platform
