#include "media/refused_files.h"

#include <algorithm>

#include "platform/system/file_system.h"

namespace kq {

std::optional<FileStanding> StandingOf(std::string_view name) {
  const std::optional<std::string> found = platform::ResolveFile(name);
  if (!found) return std::nullopt;
  std::error_code error;
  FileStanding standing{std::filesystem::absolute(*found, error).string()};
  if (!error) standing.bytes = std::filesystem::file_size(standing.path, error);
  if (!error) standing.written = std::filesystem::last_write_time(standing.path, error);
  return error ? std::nullopt : std::optional(std::move(standing));
}

bool RefusedFiles::Hold(const FileStanding& file) const {
  const std::scoped_lock lock(mutex_);
  return std::ranges::find(files_, file) != files_.end();
}

bool RefusedFiles::Hold(std::string_view name) const {
  const std::optional<FileStanding> file = StandingOf(name);
  return file && Hold(*file);
}

void RefusedFiles::Add(const FileStanding& file) {
  const std::scoped_lock lock(mutex_);
  std::erase_if(files_, [&](const FileStanding& refused) { return refused.path == file.path; });
  if (files_.size() == kMostFiles) files_.pop_front();
  files_.push_back(file);
}

void RefusedFiles::Add(std::string_view name) {
  if (const std::optional<FileStanding> file = StandingOf(name)) Add(*file);
}

void RefusedFiles::Forget() {
  const std::scoped_lock lock(mutex_);
  files_.clear();
}

}  // namespace kq
