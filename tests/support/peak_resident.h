// The most memory that a process has had resident, as the kernel counts it.
#pragma once

#include <cstddef>
#include <fstream>
#include <string>

namespace kq::test {

// A line of the process's status, in bytes; 0 when the process is gone. "self" is the calling process.
inline size_t StatusBytes(const std::string& process, const std::string& field) {
  std::ifstream status("/proc/" + process + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(field + ":")) return std::stoull(line.substr(field.size() + 1)) * 1024;
  }
  return 0;
}

inline size_t PeakResident(const std::string& process = "self") { return StatusBytes(process, "VmHWM"); }
// What it has resident now.
inline size_t Resident(const std::string& process = "self") { return StatusBytes(process, "VmRSS"); }

// What AddressSanitizer keeps resident of memory that has been freed, at most: its quarantine of 256 MB, with
// its shadow.
#ifdef __SANITIZE_ADDRESS__
inline constexpr size_t kFreedButResident = size_t{320} << 20;
#else
inline constexpr size_t kFreedButResident = 0;
#endif

// Makes the calling process's peak what it has resident now, so that `PeakResident` tells the most since.
inline void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace kq::test
