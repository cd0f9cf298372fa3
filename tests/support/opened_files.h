// The files of one folder that any process opens, as the kernel reports them: what a program did, told apart
// from how long it took.
#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace kq::test {

class OpenedFiles {
 public:
  explicit OpenedFiles(const std::filesystem::path& folder);
  OpenedFiles(const OpenedFiles&) = delete;
  ~OpenedFiles();

  // The names of those opened since the last call.
  std::set<std::string> Take();

 private:
  int inotify_ = -1;
};

}  // namespace kq::test
