#include "media/refused_files.h"

#include <algorithm>

namespace kq {

bool RefusedFiles::Hold(const platform::FileStanding& file) const {
  const std::scoped_lock lock(mutex_);
  return std::ranges::find(files_, file) != files_.end();
}

bool RefusedFiles::Hold(std::string_view name) const {
  const std::optional<platform::FileStanding> file = platform::StandingOf(name);
  return file && Hold(*file);
}

void RefusedFiles::Add(const platform::FileStanding& file) {
  const std::scoped_lock lock(mutex_);
  std::erase_if(files_, [&](const platform::FileStanding& refused) { return refused.SameFile(file); });
  if (files_.size() == kMostFiles) files_.pop_front();
  files_.push_back(file);
}

void RefusedFiles::Add(std::string_view name) {
  if (const std::optional<platform::FileStanding> file = platform::StandingOf(name)) Add(*file);
}

void RefusedFiles::Forget() {
  const std::scoped_lock lock(mutex_);
  files_.clear();
}

}  // namespace kq
