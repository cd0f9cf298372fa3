/*
 * Remembers refused files by device and inode, in a map for lookup and a queue for eviction, both
 * under one mutex. The overloads by name query the disk before that lock is taken.
 */
#include "media/refused_files.h"

#include <optional>

namespace kq {

bool RefusedFiles::Hold(const platform::FileStanding& file) const {
  const std::scoped_lock lock(mutex_);
  const auto found = files_.find(IdOf(file));
  return found != files_.end() && found->second == file;
}

bool RefusedFiles::Hold(std::string_view name) const {
  const std::optional<platform::FileStanding> file = platform::StandingOf(name);
  return file && Hold(*file);
}

void RefusedFiles::Add(const platform::FileStanding& file) {
  const std::scoped_lock lock(mutex_);
  const auto [entry, added] = files_.insert_or_assign(IdOf(file), file);
  // A known id keeps its place in the queue. Queued twice, it could be evicted early by its older
  // entry.
  if (!added) return;
  oldestFirst_.push_back(entry->first);
  if (oldestFirst_.size() > kMostFiles) {
    files_.erase(oldestFirst_.front());
    oldestFirst_.pop_front();
  }
}

void RefusedFiles::Add(std::string_view name) {
  if (const std::optional<platform::FileStanding> file = platform::StandingOf(name)) Add(*file);
}

void RefusedFiles::Forget() {
  const std::scoped_lock lock(mutex_);
  files_.clear();
  oldestFirst_.clear();
}

}  // namespace kq
