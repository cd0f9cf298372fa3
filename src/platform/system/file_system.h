// The one resolver through which every file name passes, and the file operations on top of it.
//
// Content names its files as another system would: either slash separates and repeated ones count once.
// Each component matches exactly first, and otherwise by `FoldFileName`; a name on disk that is still raw
// Shift-JIS matches too. Relative names start at the current directory. Usable from any thread.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr size_t kLargestFile = size_t{1} << 29;

// The name on disk of the file or folder that `name` means.
std::optional<std::string> ResolvePath(std::string_view name);
// As `ResolvePath`, for a readable regular file only: never a folder, a pipe or a device.
std::optional<std::string> ResolveFile(std::string_view name);
// The name on disk for a file that is to be created in a folder that exists.
std::optional<std::string> ResolveNewFile(std::string_view name);

// The whole file; nothing when it cannot be read or is larger than `kLargestFile`.
std::optional<std::vector<uint8_t>> ReadFile(std::string_view name);
// Up to `count` bytes; none when the file cannot be read.
std::vector<uint8_t> ReadFileStart(std::string_view name, size_t count);
// Creates or replaces a file in a folder that exists.
bool WriteFile(std::string_view name, std::span<const uint8_t> bytes);

// A file as it stands on disk: which file it is, whatever name it goes by, how large, and when it was
// written. A verdict on a file's content holds while its standing stays the same.
struct FileStanding {
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t bytes = 0;
  int64_t writtenNanoseconds = 0;
  bool operator==(const FileStanding&) const = default;
  bool SameFile(const FileStanding& other) const { return device == other.device && inode == other.inode; }
};
// Nothing when there is no such file.
std::optional<FileStanding> StandingOf(std::string_view name);
std::optional<FileStanding> StandingOf(std::FILE* file);

std::string CurrentDirectory();
bool SetCurrentDirectory(std::string_view name);

}  // namespace platform
