// The files found to play nothing, each as it stood on disk then, so that none is opened again while it stays
// as it was. Any thread.
//
// It holds as many files as content can bring before it in any sensible time: every list of a ring of a
// hundred movies, each naming as many entries as a list may hold. A file costs some 110 bytes here, so the
// record stays under 8 MiB. Past that the oldest verdict is forgotten, and that file is probed once more the
// next time it is named.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "platform/system/file_system.h"

namespace kq {

class RefusedFiles {
 public:
  static constexpr size_t kMostFiles = 65536;

  // Whether the file was refused as it stands now.
  bool Hold(const platform::FileStanding& file) const;
  bool Hold(std::string_view name) const;
  // A file refused again after it changed replaces its earlier verdict.
  void Add(const platform::FileStanding& file);
  void Add(std::string_view name);
  void Forget();

 private:
  struct FileId {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool operator==(const FileId&) const = default;
  };
  struct FileIdHash {
    size_t operator()(const FileId& id) const { return std::hash<uint64_t>{}(id.inode * 31 + id.device); }
  };
  static FileId IdOf(const platform::FileStanding& file) { return {file.device, file.inode}; }

  mutable std::mutex mutex_;
  std::unordered_map<FileId, platform::FileStanding, FileIdHash> files_;
  std::deque<FileId> oldestFirst_;
};

}  // namespace kq
