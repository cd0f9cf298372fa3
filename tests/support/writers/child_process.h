// Another program, which is ended when this goes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace kq::test {

class ChildProcess {
 public:
  // `environment` holds arguments of env(1): "NAME=value", or "--unset=NAME".
  explicit ChildProcess(const std::vector<std::string>& command,
                        const std::vector<std::string>& environment = {});
  ChildProcess(const ChildProcess&) = delete;
  ~ChildProcess();

  pid_t Id() const { return id_; }
  // Nothing while it runs; 128 and the signal's number when one ended it.
  std::optional<int> ExitCode();
  // Its standard output and error so far.
  std::string Output() const;
  // Waits for its end.
  std::string OutputAtEnd();

 private:
  void Reap(int options);

  pid_t id_ = 0;
  int output_ = -1;
  std::optional<int> exitCode_;
};

}  // namespace kq::test
