/*
 * Finds the processor's vendor and core count through CPUID and logs them with the width of the
 * process's affinity mask.
 */
#include "core/cpu_info.h"

#include <algorithm>
#include <bit>
#include <string_view>

#include "core/log.h"
#include "platform/system/process.h"

namespace kq {
namespace {

using platform::Cpuid;

constexpr int kIntel = 1;
constexpr int kAmd = 2;
constexpr std::string_view kVendors[] = {"GenuineIntel", "AuthenticAMD", "CyrixInstead", "CentaurHauls",
                                         "NexGenDriven", "RiseRiseRise", "SiS SiS SiS ", "GenuineTMx86",
                                         "UMC UMC UMC ", "Geode by NSC"};

constexpr uint32_t kCacheLeaf = 4;
constexpr uint32_t kFirstExtendedLeaf = 0x80000000;
constexpr uint32_t kCoreCountLeaf = 0x80000008;

}  // namespace

int CpuVendorId(uint32_t& highestStandardLeaf) {
  const platform::CpuidRegisters leaf = Cpuid(0);
  highestStandardLeaf = leaf.eax;
  // CPUID spreads the vendor's 12 letters over these registers in this order: "Genu", "ineI",
  // "ntel".
  const uint32_t words[] = {leaf.ebx, leaf.edx, leaf.ecx};
  const auto* found =
      std::ranges::find(kVendors, std::string_view(reinterpret_cast<const char*>(words), sizeof words));
  return found == std::end(kVendors) ? 0 : static_cast<int>(found - kVendors) + 1;
}

int CpuFeatures() {
  uint32_t highestLeaf = 0;
  const int vendor = CpuVendorId(highestLeaf);
  // Bits 26 to 31 hold the core count less one, so 3 means 4 cores. The leaf is checked first
  // because Intel processors answer an unsupported one with other data.
  if (vendor == kIntel && highestLeaf >= kCacheLeaf) return 1 + static_cast<int>(Cpuid(kCacheLeaf).eax >> 26);
  // Extended leaves have a maximum of their own, read from the first of them.
  if (vendor == kAmd && Cpuid(kFirstExtendedLeaf).eax >= kCoreCountLeaf) {
    return 1 + static_cast<int>(Cpuid(kCoreCountLeaf).ecx & 0xFF);
  }
  return 1;
}

CpuInfo MeasureCpuInfo() {
  CpuInfo info;
  // Counts up to the highest set bit: 0xFF gives 8. Without a mask the default of 1 stays.
  if (const auto mask = platform::ProcessAffinityMask()) info.logicalProcessors = std::bit_width(*mask);
  info.coresPerPackage = CpuFeatures();
  LogPrintf("CPUコア数 %d", info.logicalProcessors);
  LogPrintf("CPU物理数 %d", info.coresPerPackage);
  return info;
}

}  // namespace kq
