/*
 * Asks Linux and the processor about the running process, and reports a failure as an empty or
 * zero value.
 */
#include "platform/system/process.h"

#include <filesystem>

#include <sched.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace platform {

std::string ExecutablePath() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error);
}

// On Linux the first thread's id equals the process id.
bool IsMainThread() { return gettid() == getpid(); }

std::optional<uint64_t> ProcessAffinityMask() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return std::nullopt;
  uint64_t mask = 0;
  for (int cpu = 0; cpu < 64; ++cpu) {
    // Processors from 64 up are left out, so the mask may be 0.
    if (CPU_ISSET(cpu, &set)) mask |= uint64_t{1} << cpu;
  }
  return mask;
}

CpuidRegisters Cpuid([[maybe_unused]] uint32_t leaf) {
  CpuidRegisters r;
#if defined(__x86_64__) || defined(__i386__)
  // Leaves the registers at zero when the processor lacks the leaf.
  __get_cpuid_count(leaf, 0, &r.eax, &r.ebx, &r.ecx, &r.edx);
#endif
  return r;
}

}  // namespace platform
