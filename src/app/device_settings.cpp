/*
 * Picks a device, a format pairing and a display mode from the enumeration, once for a window and
 * once for fullscreen, and turns the current pick into present parameters and behaviour flags.
 * Each search lists the fitting combinations, ranks them and copies the winner into
 * `Framework.settings`. These copies point into `Framework.enumeration`, so the enumeration has to
 * run first, and the choice has to be made again after it runs anew.
 */
#include "app/device_settings.h"

#include "app/framework.h"
#include "app/framework_error.h"
#include "core/library_state.h"

namespace kq {
namespace {

using platform::DeviceType;
using platform::DisplayMode;
using platform::PixelFormat;
using platform::Result;

// Every combination of that kind with its first options, in the order of the enumeration.
std::vector<DeviceChoice> Candidates(bool windowed, std::optional<DeviceType> required) {
  std::vector<DeviceChoice> candidates;
  for (const AdapterEntry& adapter : Framework.enumeration.adapters) {
    for (const DeviceEntry& device : adapter.devices) {
      if (required && device.id.type != *required) continue;
      for (const DeviceFormatCombo& combo : device.combos) {
        if (combo.windowed != windowed) continue;
        // The display mode is the desktop's, for a window that of adapter 0 whichever adapter the
        // candidate has. A combination needs at least one multisample type and one vertex
        // processing type, since the first of each is taken; only the depth list may be empty.
        candidates.push_back(
            {.adapter = &adapter,
             .device = &device,
             .combo = &combo,
             .displayMode = Framework.graphics->GetAdapterDisplayMode(windowed ? 0 : adapter.ordinal),
             .depthStencilFormat =
                 combo.depthStencilFormats.empty() ? PixelFormat{} : combo.depthStencilFormats[0],
             .multisampleType = combo.multisampleTypes[0],
             .vertexProcessing = combo.vertexProcessingTypes[0],
             .presentInterval =
                 windowed ? platform::PresentInterval::One : platform::PresentInterval::Default});
      }
    }
  }
  return candidates;
}

bool IsHal(const DeviceChoice& choice) { return choice.device->id.type == DeviceType::Hal; }

bool MatchesDesktop(const DeviceChoice& choice) {
  return choice.combo->adapterFormat == choice.displayMode.format;
}

bool IsIdeal(const DeviceChoice& choice) {
  return IsHal(choice) && MatchesDesktop(choice) &&
         choice.combo->backBufferFormat == choice.combo->adapterFormat;
}

// An ideal candidate ends the search. Otherwise the first one stands until a HAL device replaces
// another type, or a HAL device in the desktop's format replaces one in another format. On an
// X8R8G8B8 desktop, given a reference device, then HAL in R5G6B5, then HAL in X8R8G8B8, the third
// wins whatever its back buffer format. An empty list gives no choice.
std::optional<DeviceChoice> Best(const std::vector<DeviceChoice>& candidates) {
  std::optional<DeviceChoice> best;
  for (const DeviceChoice& choice : candidates) {
    if (IsIdeal(choice)) return choice;
    const bool nearerDesktop =
        best && MatchesDesktop(choice) && best->combo->adapterFormat != choice.displayMode.format;
    if (!best || (IsHal(choice) && (!IsHal(*best) || nearerDesktop))) best = choice;
  }
  return best;
}

// Only modes in the chosen adapter format count. One with the desktop's size and refresh rate wins
// at once; failing that, the last of the desktop's width, or the first of the format when no width
// fits. For a desktop of 1920x1080 at 75 Hz and a list of 640x480 at 60, 1920x1080 at 50 and
// 1920x1080 at 60, the last is taken.
DisplayMode NearestListedMode(const DeviceChoice& choice) {
  const DisplayMode& desktop = choice.displayMode;
  std::optional<DisplayMode> nearest;
  for (const DisplayMode& mode : choice.adapter->displayModes) {
    if (mode.format != choice.combo->adapterFormat) continue;
    if (mode.size == desktop.size && mode.refreshRate == desktop.refreshRate) return mode;
    if (!nearest || mode.size.width == desktop.size.width) nearest = mode;
  }
  return nearest.value_or(DisplayMode{});
}

}  // namespace

Result ChooseInitialSettings() {
  // Each successful search sets `settings.windowed`, so the order matters: the window search runs
  // second and leaves the window selected where both succeed. Both run in any case, to fill both
  // halves of the settings.
  const bool fullscreen = FindBestFullscreenMode();
  const bool windowed = FindBestWindowedMode();
  if (fullscreen && Framework.startFullscreen) Framework.settings.windowed = false;
  return fullscreen || windowed ? Result::Ok : kNoCompatibleDevices;
}

bool FindBestWindowedMode(std::optional<DeviceType> required) {
  std::vector<DeviceChoice> candidates = Candidates(true, required);
  // A window shares the desktop's format, so combinations for another adapter format drop out.
  // When none is left, the settings stay as they were.
  std::erase_if(candidates, std::not_fn(MatchesDesktop));
  const std::optional<DeviceChoice> best = Best(candidates);
  if (!best) return false;
  Framework.settings.window = *best;
  Framework.settings.windowSize = Framework.clientSize;
  Framework.settings.windowed = true;
  return true;
}

bool FindBestFullscreenMode(std::optional<DeviceType> required) {
  const std::optional<DeviceChoice> best = Best(Candidates(false, required));
  if (!best) return false;
  Framework.settings.fullscreen = *best;
  Framework.settings.fullscreen.displayMode = NearestListedMode(*best);
  Framework.settings.windowed = false;
  return true;
}

void BuildPresentParameters() {
  const DeviceChoice& choice = Framework.settings.Current();
  // `Framework.windowed` and `settings.windowed` must agree by now, as `CreateDisplayDevice` sees
  // to: size and refresh rate follow the first, the windowed flag the second.
  Framework.presentParameters = {
      .backBufferSize = Framework.windowed ? Framework.clientSize : choice.displayMode.size,
      .backBufferFormat = choice.combo->backBufferFormat,
      .multisampleType = choice.multisampleType,
      .multisampleQuality = choice.multisampleQuality,
      .window = KQ.window.get(),
      .windowed = Framework.settings.windowed,
      .enableAutoDepthStencil = Framework.enumeration.usesDepthBuffer,
      .autoDepthStencilFormat = choice.depthStencilFormat,
      .fullscreenRefreshRate = Framework.windowed ? 0 : choice.displayMode.refreshRate,
      .presentInterval = choice.presentInterval};
}

uint32_t BehaviorFlags(VertexProcessing type) {
  using namespace platform::behavior;
  switch (type) {
    case VertexProcessing::Software: return kSoftwareVertexProcessing;
    case VertexProcessing::Mixed: return kMixedVertexProcessing;
    case VertexProcessing::Hardware: return kHardwareVertexProcessing;
    case VertexProcessing::PureHardware: return kHardwareVertexProcessing | kPureDevice;
  }
  return 0;
}

bool ConfirmDeviceCallback(const platform::DeviceCaps& caps, VertexProcessing type, PixelFormat adapterFormat,
                           PixelFormat backBufferFormat) {
  return Succeeded(CheckDeviceSupport(caps, BehaviorFlags(type), adapterFormat, backBufferFormat));
}

Result CheckDeviceSupport(const platform::DeviceCaps& caps, uint32_t behaviorFlags, PixelFormat adapterFormat,
                          PixelFormat backBufferFormat) {
  // A pure device is refused: the reset code reads the view matrix back with `GetTransform`, which
  // Direct3D 9 does not support on such a device.
  const bool supported =
      (behaviorFlags & platform::behavior::kPureDevice) == 0 &&
      Framework.graphics->CheckDeviceFormat({caps.adapterOrdinal, caps.deviceType}, adapterFormat,
                                            platform::SurfaceUsage::BlendedRenderTarget, backBufferFormat) &&
      (caps.textureAlphaPalette || caps.textureAlpha);
  return supported ? Result::Ok : Result::Fail;
}

}  // namespace kq
