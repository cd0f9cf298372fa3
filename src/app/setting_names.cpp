/*
 * Maps device settings to the texts that the settings dialog lists. The functions keep no state,
 * and `DeviceSettingsDialog` hands them to its `Offer` as the namer of a list.
 */
#include "app/setting_names.h"

#include "app/format_name.h"
#include "core/strings.h"

namespace kq {

std::string DeviceTypeName(platform::DeviceType type) {
  switch (type) {
    case platform::DeviceType::Hal: return "D3DDEVTYPE_HAL";
    case platform::DeviceType::Ref: return "D3DDEVTYPE_REF";
    case platform::DeviceType::Sw: return "D3DDEVTYPE_SW";
  }
  // Reached by a number cast to the enum that matches no enumerator. With no `default` in the
  // switch, compilers can warn when a new enumerator lacks a name.
  return "Unknown devType";
}

std::string MultisampleTypeName(platform::MultisampleType type) {
  // These two have names of their own and must be taken out before the rest is read as a sample
  // count.
  if (type == platform::MultisampleType::None) return "D3DMULTISAMPLE_NONE";
  if (type == platform::MultisampleType::NonMaskable) return "D3DMULTISAMPLE_NONMASKABLE";
  const int samples = static_cast<int>(type);
  // An enum can carry a number outside its enumerators, so the range is checked before it is
  // printed. A 4 gives "D3DMULTISAMPLE_4_SAMPLES".
  if (samples < 0 || samples > platform::kMaxMultisampleType) return "Unknown Multisample Type";
  return StringPrintf("D3DMULTISAMPLE_%d_SAMPLES", samples);
}

std::string VertexProcessingName(VertexProcessing type) {
  switch (type) {
    case VertexProcessing::Software: return "SOFTWARE_VP";
    case VertexProcessing::Mixed: return "MIXED_VP";
    case VertexProcessing::Hardware: return "HARDWARE_VP";
    case VertexProcessing::PureHardware: return "PURE_HARDWARE_VP";
  }
  return "Unknown VertexProcessingType";
}

std::string PresentIntervalName(platform::PresentInterval interval) {
  using enum platform::PresentInterval;
  switch (interval) {
    case Default: return "D3DPRESENT_INTERVAL_DEFAULT";
    case One: return "D3DPRESENT_INTERVAL_ONE";
    case Two: return "D3DPRESENT_INTERVAL_TWO";
    case Three: return "D3DPRESENT_INTERVAL_THREE";
    case Four: return "D3DPRESENT_INTERVAL_FOUR";
    case Immediate: return "D3DPRESENT_INTERVAL_IMMEDIATE";
  }
  return "Unknown PresentInterval";
}

// A rate of 0 stands for the default and is not printed as a number; 60 gives "60 Hz".
std::string RefreshRateName(int hertz) { return hertz == 0 ? "Default Rate" : StringPrintf("%d Hz", hertz); }

std::string SurfaceFormatName(platform::PixelFormat format) {
  using enum platform::PixelFormat;
  switch (format) {
    case D16: return "D3DFMT_D16";
    case D24X8: return "D3DFMT_D24X8";
    case D24S8: return "D3DFMT_D24S8";
    case D24X4S4: return "D3DFMT_D24X4S4";
    case D32: return "D3DFMT_D32";
    // A depth format without a case above gets whatever `FormatName` calls it.
    default: return FormatName(format, true);
  }
}

}  // namespace kq
