// The files found to play nothing, each as it stood on disk then, so that none is opened again while it stays
// as it was. Any thread.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace kq {

// A file as it stands on disk: where, how large, and when it was written.
struct FileStanding {
  std::string path;
  uintmax_t bytes = 0;
  std::filesystem::file_time_type written;
  bool operator==(const FileStanding&) const = default;
};

// Nothing when there is no such file.
std::optional<FileStanding> StandingOf(std::string_view name);

class RefusedFiles {
 public:
  // Whether the file was refused as it stands now.
  bool Hold(const FileStanding& file) const;
  bool Hold(std::string_view name) const;
  void Add(const FileStanding& file);
  void Add(std::string_view name);
  void Forget();

 private:
  // As many as a list names, and then some: the oldest go first.
  static constexpr size_t kMostFiles = 1024;

  mutable std::mutex mutex_;
  std::deque<FileStanding> files_;
};

}  // namespace kq
