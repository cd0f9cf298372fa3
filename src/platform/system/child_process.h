// Runs code that cannot be trusted with its input in a copy of the process, where it may crash, loop or eat
// memory without harm. The copy has only the calling thread, so `work` must keep off everything that other
// threads lock: the window system, the device, sound. Allocating memory is safe.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace platform {

struct ChildLimits {
  std::chrono::seconds processorTime{5};
  std::chrono::milliseconds realTime{30000};
  size_t extraMemory = size_t{1} << 30;
};

// Waits for what `work` returns; nothing when it crashed, threw or went over a limit.
std::optional<std::string> RunInChildProcess(const std::function<std::string()>& work,
                                             const ChildLimits& limits = {});

}  // namespace platform
