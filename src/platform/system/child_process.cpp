/*
 * Forks a child that runs the work under limits and sends the result back through a pipe. The
 * child silences itself, takes on its limits, writes the answer and exits without returning to the
 * caller. The parent reads until the answer is whole, the pipe ends or time is up, and then kills
 * and reaps the child in each case.
 */
#include "platform/system/child_process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

// The answer goes through a pipe, behind its length.
using Length = size_t;

// The first number in statm is the total size in pages; it stays 0 when unreadable, and then no
// limit of address space is set.
size_t AddressSpaceInUse() {
  size_t pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  return pages * sysconf(_SC_PAGESIZE);
}

void Limit(int resource, rlim_t most) {
  const rlimit limit{most, most};
  setrlimit(resource, &limit);
}

// A crash is expected here: it is to leave no dump and no text, and to run no handler of the parent's.
void DieQuietly() {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  prctl(PR_SET_DUMPABLE, 0);
  for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(signal, SIG_DFL);
  const int nowhere = open("/dev/null", O_WRONLY);
  dup2(nowhere, STDOUT_FILENO);
  dup2(nowhere, STDERR_FILENO);
}

void WriteAll(int pipe, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(pipe, bytes.data(), bytes.size());
    if (written < 0 && errno != EINTR) return;
    // An interrupted write returns -1, which counts as nothing written and is tried again.
    bytes.remove_prefix(std::max<ssize_t>(written, 0));
  }
}

// Being noexcept keeps an exception from unwinding into the parent's callers.
[[noreturn]] void Answer(int pipe, const std::function<std::string()>& work) noexcept {
  const std::string answer = work();
  const Length length = answer.size();
  WriteAll(pipe, {reinterpret_cast<const char*>(&length), sizeof length});
  WriteAll(pipe, answer);
  // Skips the exit handlers, static destructors and stream buffers copied from the parent.
  _exit(0);
}

std::optional<std::string> AwaitAnswer(int pipe, std::chrono::milliseconds patience) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + patience;
  std::string received;
  for (;;) {
    // Rounded up, so that the last fraction of a millisecond is still waited for.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd readable{pipe, POLLIN, 0};
    // A timeout or a signal leads back to the deadline test.
    if (poll(&readable, 1, static_cast<int>(left.count())) <= 0) continue;
    char piece[1 << 14];
    const ssize_t count = read(pipe, piece, sizeof piece);
    if (count <= 0) return std::nullopt;
    received.append(piece, count);

    Length length = 0;
    if (received.size() < sizeof length) continue;
    std::memcpy(&length, received.data(), sizeof length);
    // With an 8-byte length that says 5, the answer is whole at 13 bytes.
    if (received.size() - sizeof length == length) return received.substr(sizeof length);
  }
}

}  // namespace

std::optional<std::string> RunInChildProcess(const std::function<std::string()>& work,
                                             const ChildLimits& limits) {
  // The child inherits these mappings, so its limit must lie above them.
  const size_t memory = AddressSpaceInUse();
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return std::nullopt;
  const auto [readEnd, writeEnd] = ends;
  const pid_t child = fork();
  if (child == 0) {
    DieQuietly();
    Limit(RLIMIT_CPU, limits.processorTime.count());
    if (memory > 0) Limit(RLIMIT_AS, memory + limits.extraMemory);
    Answer(writeEnd, work);
  }
  // While the parent held this end open, a dead child would not show as the end of the pipe.
  close(writeEnd);
  std::optional<std::string> answer;
  if (child > 0) {
    answer = AwaitAnswer(readEnd, limits.realTime);
    kill(child, SIGKILL);
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) continue;
  }
  close(readEnd);
  return answer;
}

}  // namespace platform
