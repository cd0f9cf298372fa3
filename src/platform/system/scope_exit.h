// Runs a function when it goes, however its scope is left: by a return, or by an exception such as a
// `std::bad_alloc`. The function runs while that exception unwinds, so it must not throw.
#pragma once

#include <utility>

namespace platform {

template <class PutBack>
class [[nodiscard]] ScopeExit {
 public:
  explicit ScopeExit(PutBack putBack) : putBack_(std::move(putBack)) {}
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;
  ~ScopeExit() { putBack_(); }

 private:
  PutBack putBack_;
};

}  // namespace platform
