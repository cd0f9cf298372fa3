/*
 * Finds out which adapters, display modes, device types and format combinations can be used, and
 * keeps those within the limits set on the enumeration. The search goes from adapters to devices
 * to combinations, and an adapter or device that ends up with nothing usable below it is left out.
 * The limits and the `confirm` callback are read during the search, so they have to be set before
 * `Enumerate` runs.
 */
#include "app/device_enumeration.h"

#include <tuple>

namespace kq {
namespace {

using platform::DeviceType;
using platform::DisplayMode;
using platform::MultisampleType;
using platform::PixelFormat;
using platform::PresentInterval;
using enum platform::PixelFormat;

// The order of these tables carries over into the lists of combinations and depth formats.
constexpr PixelFormat kAdapterFormats[] = {X8R8G8B8, X1R5G5B5, R5G6B5, A2R10G10B10};
constexpr PixelFormat kBackBufferFormats[] = {A8R8G8B8, X8R8G8B8, A2R10G10B10, R5G6B5, A1R5G5B5, X1R5G5B5};
constexpr PixelFormat kDepthFormats[] = {D24X8, D24S8, D24X4S4, D32};

struct FormatBits {
  PixelFormat format;
  int color, alpha, depth, stencil;
};

// `color` is the width of the narrowest colour channel, so R5G6B5 counts as 5 and a minimum of 6
// rules it out. Fields left out are zero.
constexpr FormatBits kFormatBits[] = {{R8G8B8, 8, 0},       {A8R8G8B8, 8, 8},       {X8R8G8B8, 8, 0},
                                      {R5G6B5, 5, 0},       {X1R5G5B5, 5, 0},       {A1R5G5B5, 5, 1},
                                      {A4R4G4B4, 4, 4},     {X4R4G4B4, 4, 0},       {R3G3B2, 2, 0},
                                      {A8R3G3B2, 2, 8},     {A2B10G10R10, 10, 2},   {A2R10G10B10, 10, 2},
                                      {D32, 0, 0, 32, 0},   {D15S1, 0, 0, 15, 1},   {D24S8, 0, 0, 24, 8},
                                      {D24X8, 0, 0, 24, 0}, {D24X4S4, 0, 0, 24, 4}, {D16, 0, 0, 16, 0}};

// An unlisted format has zero bits of everything, so it fails every minimum above zero.
FormatBits BitsOf(PixelFormat format) {
  const auto* found = std::ranges::find(kFormatBits, format, &FormatBits::format);
  return found == std::end(kFormatBits) ? FormatBits{} : *found;
}

}  // namespace

int ColorChannelBits(PixelFormat format) { return BitsOf(format).color; }
int AlphaChannelBits(PixelFormat format) { return BitsOf(format).alpha; }
int DepthBits(PixelFormat format) { return BitsOf(format).depth; }
int StencilBits(PixelFormat format) { return BitsOf(format).stencil; }

// Orders by width, then height, format and refresh rate, so 640 by 480 at any rate comes before
// 800 by 600.
std::strong_ordering CompareDisplayModes(const DisplayMode& a, const DisplayMode& b) {
  const auto order = [](const DisplayMode& m) {
    return std::tuple(m.size.width, m.size.height, m.format, m.refreshRate);
  };
  return order(a) <=> order(b);
}

platform::Result DeviceEnumeration::Enumerate() {
  // Tested before the list is cleared, so a failure leaves the earlier adapters in place.
  if (!graphics) return platform::Result::Fail;
  adapters.clear();
  for (int ordinal = 0; ordinal < graphics->GetAdapterCount(); ++ordinal) {
    AdapterEntry adapter{ordinal, graphics->GetAdapterDescription(ordinal)};
    ArrayList<PixelFormat> adapterFormats;
    for (const PixelFormat format : kAdapterFormats) {
      for (const DisplayMode& mode : graphics->EnumAdapterModes(ordinal, format)) {
        if (mode.size.width < minFullscreenSize.width || mode.size.height < minFullscreenSize.height ||
            ColorChannelBits(mode.format) < minColorChannelBits) {
          continue;
        }
        adapter.displayModes.push_back(mode);
        // Only formats with at least one acceptable mode are collected, each once, and
        // combinations are tried for no others.
        if (!ListContains(adapterFormats, mode.format)) adapterFormats.push_back(mode.format);
      }
    }
    std::ranges::sort(adapter.displayModes,
                      [](auto& a, auto& b) { return std::is_lt(CompareDisplayModes(a, b)); });
    EnumerateDevices(adapter, adapterFormats);
    // Skipped adapters leave gaps, so an entry's index can differ from its ordinal. `Ok` does not
    // promise that the list has entries.
    if (!adapter.devices.empty()) adapters.push_back(std::move(adapter));
  }
  return platform::Result::Ok;
}

void DeviceEnumeration::EnumerateDevices(AdapterEntry& adapter,
                                         const ArrayList<PixelFormat>& adapterFormats) const {
  for (const DeviceType type : {DeviceType::Hal, DeviceType::Sw, DeviceType::Ref}) {
    const platform::DeviceId id = {adapter.ordinal, type};
    const std::optional<platform::DeviceCaps> caps = graphics->GetDeviceCaps(id);
    // Without capabilities, the adapter offers no device of this type.
    if (!caps) continue;
    DeviceEntry device{id, *caps};
    EnumerateDeviceCombos(device, adapterFormats);
    if (!device.combos.empty()) adapter.devices.push_back(std::move(device));
  }
}

void DeviceEnumeration::EnumerateDeviceCombos(DeviceEntry& device,
                                              const ArrayList<PixelFormat>& adapterFormats) const {
  for (const PixelFormat adapterFormat : adapterFormats) {
    for (const PixelFormat backBufferFormat : kBackBufferFormats) {
      if (AlphaChannelBits(backBufferFormat) < minAlphaChannelBits) continue;
      for (const bool windowed : {false, true}) {
        // Each requirement rules out the opposite mode. With both set, no combination is left.
        if (windowed ? requiresFullscreen : requiresWindowed) continue;
        if (!graphics->CheckDeviceType(device.id, adapterFormat, backBufferFormat, windowed)) continue;
        DeviceFormatCombo combo{device.id, adapterFormat, backBufferFormat, windowed};
        if (CompleteCombo(device, combo)) device.combos.push_back(std::move(combo));
      }
    }
  }
}

// The conflict list compares the depth formats with the multisample types, so it has to follow
// both. Only two lists are tested at the end: the depth list is never empty once built, and the
// present intervals always include the default.
bool DeviceEnumeration::CompleteCombo(const DeviceEntry& device, DeviceFormatCombo& combo) const {
  if (usesDepthBuffer) BuildDepthStencilList(combo);
  BuildMultisampleList(combo);
  BuildConflictList(combo);
  BuildVertexProcessingList(device, combo);
  BuildPresentIntervalList(device, combo);
  return !combo.multisampleTypes.empty() && !combo.vertexProcessingTypes.empty();
}

void DeviceEnumeration::BuildDepthStencilList(DeviceFormatCombo& combo) const {
  for (const PixelFormat format : kDepthFormats) {
    if (DepthBits(format) >= minDepthBits && StencilBits(format) >= minStencilBits &&
        graphics->CheckDeviceFormat(combo.id, combo.adapterFormat, platform::SurfaceUsage::DepthStencil,
                                    format) &&
        graphics->CheckDepthStencilMatch(combo.id, combo.adapterFormat, combo.backBufferFormat, format)) {
      combo.depthStencilFormats.push_back(format);
    }
  }
  // D16 is the fallback, so a combination that uses depth always names a format.
  if (combo.depthStencilFormats.empty()) combo.depthStencilFormats.push_back(D16);
}

void DeviceEnumeration::BuildMultisampleList(DeviceFormatCombo& combo) const {
  for (int value = 0; value <= platform::kMaxMultisampleType; ++value) {
    const auto type = static_cast<MultisampleType>(value);
    // Zero levels mean that the type is not supported. Types and qualities are pushed together, so
    // the same index in both lists belongs to the same type.
    if (const int levels =
            graphics->CheckDeviceMultiSampleType(combo.id, combo.backBufferFormat, combo.windowed, type)) {
      combo.multisampleTypes.push_back(type);
      combo.multisampleQualities.push_back(levels);
    }
  }
}

void DeviceEnumeration::BuildConflictList(DeviceFormatCombo& combo) const {
  for (const PixelFormat format : combo.depthStencilFormats) {
    for (const MultisampleType type : combo.multisampleTypes) {
      // These types work for the back buffer but not for this depth format. Only the pair is
      // recorded, since each may still work with another partner.
      if (graphics->CheckDeviceMultiSampleType(combo.id, format, combo.windowed, type) == 0) {
        combo.conflicts.emplace_back(format, type);
      }
    }
  }
}

// Offers the types from the most hardware work to the least. Without a callback every offer is
// taken; if the callback refuses them all, `CompleteCombo` rejects the combination.
void DeviceEnumeration::BuildVertexProcessingList(const DeviceEntry& device, DeviceFormatCombo& combo) const {
  const auto offer = [&](VertexProcessing type) {
    if (!confirm || confirm(device.caps, type, combo.adapterFormat, combo.backBufferFormat)) {
      combo.vertexProcessingTypes.push_back(type);
    }
  };
  if (device.caps.hardwareTransformAndLight) {
    // A pure device is considered only within hardware processing, as it is a stricter form of it.
    if (device.caps.pureDevice) offer(VertexProcessing::PureHardware);
    offer(VertexProcessing::Hardware);
    if (usesMixedVertexProcessing) offer(VertexProcessing::Mixed);
  }
  offer(VertexProcessing::Software);
}

void DeviceEnumeration::BuildPresentIntervalList(const DeviceEntry& device, DeviceFormatCombo& combo) {
  using enum PresentInterval;
  for (const PresentInterval interval : {Immediate, Default, One, Two, Three, Four}) {
    // Leaves out Two and all that follow, so a window gets Immediate, Default and One at most.
    if (combo.windowed && interval == Two) break;
    // Default has no capability bit of its own to test, so it is accepted unconditionally.
    if (interval == Default || (device.caps.presentationIntervals & static_cast<uint32_t>(interval)) != 0) {
      combo.presentIntervals.push_back(interval);
    }
  }
}

}  // namespace kq
