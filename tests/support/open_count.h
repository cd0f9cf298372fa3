// Counts the times that anyone opens a file. An open made while another is still open may go uncounted.
#pragma once

#include <filesystem>

#include <sys/inotify.h>
#include <unistd.h>

namespace kq::test {

class OpenCount {
 public:
  explicit OpenCount(const std::filesystem::path& path) : watch_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    // The kernel folds an event into the one before when they are alike, so the closes are watched too.
    inotify_add_watch(watch_, path.c_str(), IN_OPEN | IN_CLOSE);
  }
  OpenCount(const OpenCount&) = delete;
  ~OpenCount() { close(watch_); }

  int Take() const {
    int count = 0;
    alignas(inotify_event) char events[4096];
    for (ssize_t bytes; (bytes = read(watch_, events, sizeof events)) > 0;) {
      for (ssize_t at = 0; at < bytes;) {
        const auto* event = reinterpret_cast<const inotify_event*>(&events[at]);
        count += (event->mask & IN_OPEN) != 0;
        at += sizeof(inotify_event) + event->len;
      }
    }
    return count;
  }

 private:
  int watch_;
};

}  // namespace kq::test
