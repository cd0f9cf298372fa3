// The files found to play nothing, each as it stood on disk then, so that none is opened again while it stays
// as it was. Any thread.
#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system/file_system.h"

namespace kq {

class RefusedFiles {
 public:
  // Whether the file was refused as it stands now.
  bool Hold(const platform::FileStanding& file) const;
  bool Hold(std::string_view name) const;
  void Add(const platform::FileStanding& file);
  void Add(std::string_view name);
  void Forget();

 private:
  // As many as a list names, and then some: the oldest go first.
  static constexpr size_t kMostFiles = 1024;

  mutable std::mutex mutex_;
  std::deque<platform::FileStanding> files_;
};

}  // namespace kq
