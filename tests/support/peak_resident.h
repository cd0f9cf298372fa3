// The most memory that a process has had resident, as the kernel counts it.
#pragma once

#include <cstddef>
#include <fstream>
#include <string>

namespace kq::test {

// In bytes; 0 when the process is gone. "self" is the calling process.
inline size_t PeakResident(const std::string& process = "self") {
  std::ifstream status("/proc/" + process + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stoull(line.substr(6)) * 1024;
  }
  return 0;
}

// Makes the calling process's peak what it has resident now, so that `PeakResident` tells the most since.
inline void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace kq::test
