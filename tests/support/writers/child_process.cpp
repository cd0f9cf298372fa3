/*
 * Runs a command through env(1) and collects its output in a file in memory. Unlike a pipe, that
 * file cannot fill up and stall the child, and it can be read again at any time. Every question
 * about the end goes through Reap, which stores the exit code once.
 */
#include "support/writers/child_process.h"

#include <algorithm>
#include <csignal>

#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kq::test {

ChildProcess::ChildProcess(const std::vector<std::string>& command,
                           const std::vector<std::string>& environment)
    : output_(memfd_create("output", MFD_CLOEXEC)) {
  std::vector<std::string> words = environment;
  // env(1) takes options only ahead of the assignments. The stable partition keeps the order
  // within each group.
  std::stable_partition(words.begin(), words.end(),
                        [](const std::string& word) { return word.starts_with("--"); });
  words.insert(words.begin(), "/usr/bin/env");
  words.insert(words.end(), command.begin(), command.end());
  // The extra element stays null and ends the list for execv. The others point into `words`, which
  // must not change from here on.
  std::vector<char*> arguments(words.size() + 1);
  std::ranges::transform(words, arguments.begin(), [](std::string& word) { return word.data(); });

  id_ = fork();
  if (id_ != 0) return;
  // The setting outlasts execv, so the child is told to end even if the test dies without running
  // the destructor.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  dup2(output_, STDOUT_FILENO);
  dup2(output_, STDERR_FILENO);
  execv(arguments[0], arguments.data());
  // Reached only when execv fails. _exit skips the exit handlers and buffers copied from the
  // parent.
  _exit(127);
}

ChildProcess::~ChildProcess() {
  if (!ExitCode()) kill(id_, SIGTERM);
  // One that does not heed the request within two seconds is not asked again.
  for (int wait = 0; wait < 200 && !ExitCode(); ++wait) usleep(10'000);
  if (!ExitCode()) kill(id_, SIGKILL);
  // Blocks until the child is collected, so no zombie is left.
  Reap(0);
  close(output_);
}

void ChildProcess::Reap(int options) {
  int status = 0;
  // A collected id may be reused by the system, so a known exit code prevents a second wait. A
  // child ended by SIGTERM (15) gives 143.
  if (exitCode_ || waitpid(id_, &status, options) != id_) return;
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::optional<int> ChildProcess::ExitCode() {
  Reap(WNOHANG);
  return exitCode_;
}

std::string ChildProcess::Output() const {
  std::string text;
  char block[4096];
  while (true) {
    // The child writes through the same file offset. pread leaves it alone, where read would move
    // the place of the child's next output.
    const ssize_t count = pread(output_, block, sizeof block, static_cast<off_t>(text.size()));
    if (count <= 0) return text;
    text.append(block, count);
  }
}

std::string ChildProcess::OutputAtEnd() {
  Reap(0);
  return Output();
}

}  // namespace kq::test
