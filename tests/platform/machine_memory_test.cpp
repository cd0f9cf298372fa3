// The memory that the machine gives the process, and the default budget that follows from it.
#include "platform/system/machine_memory.h"

#include <gmock/gmock.h>

#include "platform/system/memory_budget.h"
#include "support/writers/temp_folder.h"

namespace platform {
namespace {

constexpr size_t kGiB = size_t{1} << 30;
constexpr size_t kMiB = size_t{1} << 20;

// Fields of the machine that a case leaves out count as unknown, not as a limit of zero.
struct BudgetCase {
  std::string name;
  MachineMemory machine;
  size_t budget;
};

class DefaultBudget : public testing::TestWithParam<BudgetCase> {};

// The least known limit is divided by four, then capped: 6 GiB gives 1536 MiB, while a quarter of
// 64 GiB is 16 GiB and stops at 2 GiB.
TEST_P(DefaultBudget, IsAQuarterOfWhatTheProcessIsGivenUpTo2GiB) {
  EXPECT_EQ(DefaultMemoryBudget(GetParam().machine), GetParam().budget);
}

// AddressSpaceMapped leaves 3584 - 768 = 2816 MiB, a quarter of which is 704. In
// AddressSpaceAllMapped more is mapped than the limit allows, and the unsigned difference must end
// at 0 instead of wrapping round to a huge budget. With nothing known, the cap itself is the
// budget.
INSTANTIATE_TEST_SUITE_P(
    , DefaultBudget,
    testing::Values(
        BudgetCase{"LargeMachine", {.physical = 64 * kGiB}, 2 * kGiB},
        BudgetCase{"Machineof4GiB", {.physical = 4 * kGiB}, 1 * kGiB},
        BudgetCase{"Machineof6GiB", {.physical = 6 * kGiB}, 1536 * kMiB},
        BudgetCase{"CgroupLimit", {.physical = 64 * kGiB, .cgroupLimit = 4 * kGiB}, 1 * kGiB},
        BudgetCase{"CgroupAbovePhysical", {.physical = 4 * kGiB, .cgroupLimit = 64 * kGiB}, 1 * kGiB},
        BudgetCase{"AddressSpaceLimit", {.physical = 64 * kGiB, .addressSpaceLimit = 2 * kGiB}, 512 * kMiB},
        // Of a limit of address space, only what the process has not mapped yet.
        BudgetCase{"AddressSpaceMapped",
                   {.physical = 64 * kGiB, .addressSpaceLimit = 3584 * kMiB, .mapped = 768 * kMiB},
                   704 * kMiB},
        BudgetCase{"AddressSpaceAllMapped",
                   {.physical = 64 * kGiB, .addressSpaceLimit = 2 * kGiB, .mapped = 3 * kGiB},
                   0},
        BudgetCase{"DataLimit", {.physical = 64 * kGiB, .dataLimit = 3 * kGiB}, 768 * kMiB},
        BudgetCase{"LeastLimitWins",
                   {.physical = 16 * kGiB,
                    .cgroupLimit = 8 * kGiB,
                    .addressSpaceLimit = 6 * kGiB,
                    .dataLimit = 4 * kGiB},
                   1 * kGiB},
        BudgetCase{"NothingKnown", {}, 2 * kGiB},
        BudgetCase{"OnlyALimitKnown", {.cgroupLimit = 2 * kGiB}, 512 * kMiB}),
    [](const auto& info) { return info.param.name; });

// A tree of cgroup folders as the kernel shows them, below a folder of the test's.
class CgroupLimit : public testing::Test {
 protected:
  // The folder must be relative: joining a path that starts with a slash would drop the root and
  // write into the real file system. The newline is there because the kernel ends these values
  // with one.
  void Limit(const std::string& folder, const std::string& file, const std::string& value) const {
    std::filesystem::create_directories(root.Path() / folder);
    const std::string text = value + "\n";
    kq::test::SaveFile(root.Path() / folder / file,
                       std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  }

  // The two texts have the form of /proc/self/cgroup and /proc/self/mountinfo. Their absolute
  // paths are looked up below the root, so the limits of the machine that runs the test play no
  // part.
  std::optional<size_t> Read(std::string_view cgroups, std::string_view mounts) const {
    return CgroupMemoryLimit(cgroups, mounts, root.Path());
  }

  kq::test::TempFolder root;
};

// The fourth field is the folder of the hierarchy that is mounted, the fifth is where it is
// mounted, and the type follows the lone hyphen.
constexpr char kUnifiedMount[] = "30 25 0:26 / /sys/fs/cgroup rw,nosuid shared:4 - cgroup2 cgroup2 rw\n";
// Version 1 mounts differ by the controller named in their last field, here memory or cpu.
constexpr char kHybridMounts[] =
    "31 25 0:27 / /sys/fs/cgroup/memory rw,nosuid shared:5 - cgroup cgroup rw,memory\n"
    "32 25 0:28 / /sys/fs/cgroup/cpu rw,nosuid shared:6 - cgroup cgroup rw,cpu\n"
    "33 25 0:29 / /sys/fs/cgroup/unified rw,nosuid shared:7 - cgroup2 cgroup2 rw\n";

// The word max sets no limit, so the 8 GiB of the parent folder still hold for the process.
TEST_F(CgroupLimit, IsTheLeastMaximumAlongTheProcesssPathUnderVersion2) {
  Limit("sys/fs/cgroup/user.slice", "memory.max", "8589934592");
  Limit("sys/fs/cgroup/user.slice/player.scope", "memory.max", "max");
  EXPECT_EQ(Read("0::/user.slice/player.scope\n", kUnifiedMount), 8 * kGiB);

  // Now the process's own folder has the lesser value, 4 GiB against 8. A process in system.slice
  // passes through neither folder and gets no limit.
  Limit("sys/fs/cgroup/user.slice/player.scope", "memory.max", "4294967296");
  EXPECT_EQ(Read("0::/user.slice/player.scope\n", kUnifiedMount), 4 * kGiB);
  EXPECT_EQ(Read("0::/system.slice\n", kUnifiedMount), std::nullopt) << "not along the path";
}

// The value at the top of the hierarchy is 2^63 - 4096, which stands for no limit under version 1,
// so the 4 GiB further down win. The limit of 1 below cpu would be the result if the wrong mount
// or the wrong line of the cgroup list were followed.
TEST_F(CgroupLimit, IsReadFromTheMemoryControllersHierarchyUnderVersion1) {
  Limit("sys/fs/cgroup/memory", "memory.limit_in_bytes", "9223372036854771712");
  Limit("sys/fs/cgroup/memory/jobs/player", "memory.limit_in_bytes", "4294967296");
  Limit("sys/fs/cgroup/cpu/jobs/player", "memory.limit_in_bytes", "1");
  const char cgroups[] = "9:cpu:/jobs/player\n4:memory:/jobs/player\n0::/\n";
  EXPECT_EQ(Read(cgroups, kHybridMounts), 4 * kGiB);
}

// The mount's root equals the process's path, so nothing is left to append and the file lies in
// the mount point itself. Appending the whole path would lead to a folder that does not exist
// here.
TEST_F(CgroupLimit, FollowsAMountWhoseRootIsTheProcesssOwnCgroup) {
  Limit("sys/fs/cgroup", "memory.max", "2147483648");
  const char mount[] = "30 25 0:26 /user.slice/player.scope /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n";
  EXPECT_EQ(Read("0::/user.slice/player.scope\n", mount), 2 * kGiB);
}

TEST_F(CgroupLimit, IsAbsentWithoutALimitOrACgroup) {
  EXPECT_EQ(Read("0::/user.slice\n", kUnifiedMount), std::nullopt);
  EXPECT_EQ(Read("", ""), std::nullopt);
  // A value that is not a number counts as no limit, not as zero.
  Limit("sys/fs/cgroup/user.slice", "memory.max", "garbage");
  EXPECT_EQ(Read("0::/user.slice\n", kUnifiedMount), std::nullopt);
}

}  // namespace
}  // namespace platform
