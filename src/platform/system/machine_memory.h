// How much memory the machine gives the process: its physical memory, or less where the system limits the
// process, by a cgroup memory limit along the process's own cgroup path or by a resource limit.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

// Each limit is absent where the system sets none.
struct MachineMemory {
  size_t physical = 0;
  std::optional<size_t> cgroupLimit;  // the least along the path
  std::optional<size_t> addressSpaceLimit;
  std::optional<size_t> dataLimit;
  // The address space that the process has mapped already: its libraries, the driver and its threads, their
  // stacks, and what the allocator reserves. Most of it is never resident, but all of it counts against a
  // limit of address space, which gives content only the rest.
  size_t mapped = 0;

  // The least of them, of the address space what is left of it; 0 when even the physical memory is unknown.
  size_t GivenToProcess() const;
  bool Knows() const { return physical > 0 || cgroupLimit || addressSpaceLimit || dataLimit; }
};

// What the machine gives the calling process, read now.
MachineMemory ReadMachineMemory();

// The least memory limit of the cgroups from the process's own up to the root of the hierarchy that holds
// it: "memory.max" under cgroup v2, "memory.limit_in_bytes" under v1. `cgroups` and `mounts` are the texts of
// /proc/self/cgroup and /proc/self/mountinfo, and the mount points are looked up under `root`.
std::optional<size_t> CgroupMemoryLimit(std::string_view cgroups, std::string_view mounts,
                                        const std::filesystem::path& root = "/");

}  // namespace platform
