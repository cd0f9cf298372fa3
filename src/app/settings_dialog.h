// The dialog "解像度変更", in which the user picks device settings from the enumeration. Each choice refills
// the lists that depend on it, so whatever the dialog shows is a combination that was enumerated.
#pragma once

#include <optional>

#include "app/device_settings.h"

namespace kq {

enum SettingsControl {
  kDeviceList = 1000,
  kAdapterList = 1002,
  kAdapterFormatList = 1003,
  kResolutionList = 1004,
  kMultisampleTypeList = 1005,
  kRefreshRateList = 1006,
  kBackBufferFormatList = 1007,
  kDepthStencilList = 1008,
  kVertexProcessingList = 1009,
  kPresentIntervalList = 1010,
  kMultisampleQualityList = 1011,
  kWindowedButton = 1016,
  kFullscreenButton = 1018,
};

// The settings as the user left them; nothing when the dialog was cancelled. `settings` and the result point
// into `enumeration`.
std::optional<DeviceSettings> ShowDeviceSettingsDialog(const platform::Window* owner,
                                                       const DeviceEnumeration& enumeration,
                                                       const DeviceSettings& settings);

}  // namespace kq
