// Facts about the running process and the machine under it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// The absolute path of the executable.
std::string ExecutablePath();

// Whether the caller is the thread that started the process.
bool IsMainThread();

// One bit for each of the first 64 processors that the process may run on.
std::optional<uint64_t> ProcessAffinityMask();

struct CpuidRegisters {
  uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
};

// All zero on a processor without that instruction.
CpuidRegisters Cpuid(uint32_t leaf);

// The system generation that the layer stands in for. Its window frame is the one of `kWindowFrame`.
struct OsVersion {
  enum class Family { Win32s, Windows9x, WindowsNt, Other };
  Family family = Family::WindowsNt;
  int major = 6;
  int minor = 0;
};

}  // namespace platform
