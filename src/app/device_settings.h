// Which device is used and how: one choice for a window and one for fullscreen, picked from the enumeration.
// The functions work on `Framework`.
#pragma once

#include "app/device_enumeration.h"

namespace kq {

struct DeviceChoice {
  const AdapterEntry* adapter = nullptr;
  const DeviceEntry* device = nullptr;
  const DeviceFormatCombo* combo = nullptr;  // null when nothing qualified
  platform::DisplayMode displayMode;
  platform::PixelFormat depthStencilFormat{};
  platform::MultisampleType multisampleType{};
  int multisampleQuality = 0;
  VertexProcessing vertexProcessing{};
  platform::PresentInterval presentInterval{};
};

struct DeviceSettings {
  bool windowed = false;
  DeviceChoice window;
  DeviceChoice fullscreen;
  platform::Size windowSize;

  DeviceChoice& Current() { return windowed ? window : fullscreen; }
  const DeviceChoice& Current() const { return windowed ? window : fullscreen; }
};

// A window where one is possible.
platform::Result ChooseInitialSettings();

// Each fills its half of the settings and selects it. `required` keeps the search to one type of device.
bool FindBestWindowedMode(std::optional<platform::DeviceType> required = std::nullopt);
bool FindBestFullscreenMode(std::optional<platform::DeviceType> required = std::nullopt);

void BuildPresentParameters();

uint32_t BehaviorFlags(VertexProcessing type);
bool ConfirmDeviceCallback(const platform::DeviceCaps& caps, VertexProcessing type,
                           platform::PixelFormat adapterFormat, platform::PixelFormat backBufferFormat);
platform::Result CheckDeviceSupport(const platform::DeviceCaps& caps, uint32_t behaviorFlags,
                                    platform::PixelFormat adapterFormat,
                                    platform::PixelFormat backBufferFormat);

}  // namespace kq
