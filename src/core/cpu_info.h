// The processor counts that start-up writes to the log.
#pragma once

#include <cstdint>

namespace kq {

struct CpuInfo {
  int logicalProcessors = 1;
  int coresPerPackage = 1;
};

// Measures and logs.
CpuInfo MeasureCpuInfo();

// 1 for Intel, 2 for AMD, 3 to 10 for other known vendors, else 0.
int CpuVendorId(uint32_t& highestStandardLeaf);
// The cores per package.
int CpuFeatures();

}  // namespace kq
