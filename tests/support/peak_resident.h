// The memory that a process has resident, as the kernel counts it.
#pragma once

#include <cstddef>
#include <fstream>
#include <string>

namespace kq::test {

// The figure of `field` in /proc/PROCESS/status, in bytes; 0 when the process is gone. "self" is the calling
// process.
inline size_t StatusBytes(const std::string& process, const std::string& field) {
  std::ifstream status("/proc/" + process + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(field)) return std::stoull(line.substr(field.size())) * 1024;
  }
  return 0;
}

// The most that it has had resident.
inline size_t PeakResident(const std::string& process = "self") { return StatusBytes(process, "VmHWM:"); }
// What it has resident now.
inline size_t Resident(const std::string& process = "self") { return StatusBytes(process, "VmRSS:"); }

}  // namespace kq::test
