/*
 * Works out how much memory the process may use, from the machine's physical memory, its cgroups
 * and its resource limits. `ReadMachineMemory` collects the figures, and `GivenToProcess` reduces
 * them to the smallest. For cgroups, the process's own list says which group it is in, and the
 * mount table says where that group's folders lie. A bound that cannot be read counts as absent,
 * not as zero.
 */
#include "platform/system/machine_memory.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace platform {
namespace {

// A file that cannot be opened gives empty text, which the callers take as no information.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream file(path);
  return {std::istreambuf_iterator<char>(file), {}};
}

std::vector<std::string> Words(const std::string& line, char separator = ' ') {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; std::getline(in, word, separator);) words.push_back(word);
  return words;
}

// Compares whole entries, so a longer name that merely contains `name` does not count.
bool Lists(const std::string& commaSeparated, std::string_view name) {
  return std::ranges::count(Words(commaSeparated, ','), name) > 0;
}

// A limit file holds a number of bytes, or "max" where there is none.
std::optional<size_t> ReadLimit(const std::filesystem::path& path) {
  const std::string text = ReadText(path);
  size_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "max" fails to parse, as does a number too large for `size_t`; both mean no limit. The line
  // break behind a number is ignored.
  if (error != std::errc() || end == text.data()) return std::nullopt;
  return value;
}

std::optional<size_t> Least(std::optional<size_t> a, std::optional<size_t> b) {
  // An absent bound gives way to the other one; the result is empty only if both are.
  if (!a || !b) return a ? a : b;
  return std::min(*a, *b);
}

// The hierarchy of cgroup v2, or the one of v1 with the memory controller.
struct Hierarchy {
  bool unified = false;
  std::string path;  // the process's cgroup in it
};

std::vector<Hierarchy> MemoryHierarchies(std::string_view cgroups) {
  std::vector<Hierarchy> found;
  std::istringstream in{std::string(cgroups)};
  for (std::string line; std::getline(in, line);) {
    // "4:memory:/a/b" gives the controllers "memory" and the path "/a/b"; "0::/a/b" has no
    // controllers and is the unified hierarchy. Only the first two colons separate, so a path may
    // contain more.
    const size_t first = line.find(':'), second = line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    const bool unified = line.substr(0, first) == "0" && controllers.empty();
    if (unified || Lists(controllers, "memory")) found.push_back({unified, line.substr(second + 1)});
  }
  return found;
}

// Walks from the cgroup's own folder up to the mount point of its hierarchy.
std::optional<size_t> LeastAlong(const std::filesystem::path& mountPoint, const std::string& mountRoot,
                                 const Hierarchy& hierarchy) {
  // The mount shows only the part of the hierarchy below `mountRoot`. For "/a" the paths "/a" and
  // "/a/b" lie inside but "/ab" does not, hence the test for a slash.
  const bool inside = hierarchy.path.starts_with(mountRoot) &&
                      (mountRoot == "/" || hierarchy.path.size() == mountRoot.size() ||
                       hierarchy.path[mountRoot.size()] == '/');
  if (!inside) return std::nullopt;
  // Made relative, because joining an absolute path would replace the mount point.
  const std::filesystem::path below =
      std::filesystem::path(hierarchy.path.substr(mountRoot.size())).relative_path();
  const char* file = hierarchy.unified ? "memory.max" : "memory.limit_in_bytes";
  std::optional<size_t> least;
  // A limit on a parent group binds its children as well, so each level counts. For "a/b" it reads
  // a/b, then a, then the mount point. The second test ends the walk at a path that has no parent.
  for (std::filesystem::path folder = mountPoint / below;; folder = folder.parent_path()) {
    least = Least(least, ReadLimit(folder / file));
    if (folder == mountPoint || folder == folder.parent_path()) break;
  }
  return least;
}

std::optional<size_t> ResourceLimit(int resource) {
  rlimit limit{};
  if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
  return static_cast<size_t>(limit.rlim_cur);
}

}  // namespace

size_t MachineMemory::GivenToProcess() const {
  const std::optional<size_t> known = physical > 0 ? std::optional(physical) : std::nullopt;
  const std::optional<size_t> room =
      addressSpaceLimit ? std::optional(*addressSpaceLimit - std::min(mapped, *addressSpaceLimit))
                        : std::nullopt;
  // 0 also stands for nothing known.
  return Least(Least(Least(known, cgroupLimit), room), dataLimit).value_or(0);
}

std::optional<size_t> CgroupMemoryLimit(std::string_view cgroups, std::string_view mounts,
                                        const std::filesystem::path& root) {
  const std::vector<Hierarchy> hierarchies = MemoryHierarchies(cgroups);
  std::optional<size_t> least;
  std::istringstream in{std::string(mounts)};
  for (std::string line; std::getline(in, line);) {
    // id, parent, device, root, mount point, options, optional fields, "-", type, source, super options
    const std::vector<std::string> fields = Words(line);
    // The number of optional fields varies, so the type and what follows it can only be found from
    // the dash.
    const auto dash = std::ranges::find(fields, "-");
    if (fields.size() < 5 || std::distance(dash, fields.end()) < 4) continue;
    const std::string& type = dash[1];
    const std::string& superOptions = dash[3];
    for (const Hierarchy& hierarchy : hierarchies) {
      // In v1 each controller may have its own mount, and the super options name it.
      const bool matches =
          hierarchy.unified ? type == "cgroup2" : type == "cgroup" && Lists(superOptions, "memory");
      if (matches)
        least = Least(
            least, LeastAlong(root / std::filesystem::path(fields[4]).relative_path(), fields[3], hierarchy));
    }
  }
  return least;
}

MachineMemory ReadMachineMemory() {
  MachineMemory machine;
  const long physicalPages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  // `sysconf` returns -1 on failure, which the cast would turn into a huge size.
  if (physicalPages > 0 && pageSize > 0)
    machine.physical = static_cast<size_t>(physicalPages) * static_cast<size_t>(pageSize);
  machine.cgroupLimit = CgroupMemoryLimit(ReadText("/proc/self/cgroup"), ReadText("/proc/self/mountinfo"));
  machine.addressSpaceLimit = ResourceLimit(RLIMIT_AS);
  machine.dataLimit = ResourceLimit(RLIMIT_DATA);
  std::istringstream statm(ReadText("/proc/self/statm"));
  size_t pages = 0;
  if (statm >> pages && pageSize > 0) machine.mapped = pages * static_cast<size_t>(pageSize);
  return machine;
}

}  // namespace platform
