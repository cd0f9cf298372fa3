// Counts the times that anyone opens a file.
#pragma once

#include <filesystem>

#include <sys/inotify.h>
#include <unistd.h>

namespace kq::test {

class OpenCount {
 public:
  explicit OpenCount(const std::filesystem::path& path) : watch_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    inotify_add_watch(watch_, path.c_str(), IN_OPEN);
  }
  OpenCount(const OpenCount&) = delete;
  ~OpenCount() { close(watch_); }

  int Take() const {
    int count = 0;
    alignas(inotify_event) char events[4096];
    for (ssize_t bytes; (bytes = read(watch_, events, sizeof events)) > 0;) {
      for (ssize_t at = 0; at < bytes; ++count)
        at += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(&events[at])->len;
    }
    return count;
  }

 private:
  int watch_;
};

}  // namespace kq::test
