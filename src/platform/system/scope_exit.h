// Runs a function when it goes, however its scope is left: by a return, or by an exception such as a
// `std::bad_alloc` that cuts drawing short. What a pass changes on the device is put back that way, by the
// pass itself, so that whatever follows finds the device as a pass that ran to its end would leave it.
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
