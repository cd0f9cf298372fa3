/*
 * Watches one folder through a non-blocking inotify descriptor and drains the queued events into a
 * set, so repeated opens of a file give one name.
 */
#include "support/opened_files.h"

#include <stdexcept>

#include <sys/inotify.h>
#include <unistd.h>

namespace kq::test {

OpenedFiles::OpenedFiles(const std::filesystem::path& folder)
    : inotify_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  if (inotify_ < 0 || inotify_add_watch(inotify_, folder.c_str(), IN_OPEN) < 0)
    throw std::runtime_error("cannot watch " + folder.string());
}

OpenedFiles::~OpenedFiles() { close(inotify_); }

std::set<std::string> OpenedFiles::Take() {
  std::set<std::string> names;
  alignas(inotify_event) char events[1 << 16];
  for (ssize_t size; (size = read(inotify_, events, sizeof events)) > 0;) {
    for (const char* at = events; at < events + size;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      // Events for the folder itself carry no name.
      if (event->len > 0) names.insert(event->name);
      // Records vary in size, since the name follows the fixed part.
      at += sizeof *event + event->len;
    }
  }
  return names;
}

}  // namespace kq::test
