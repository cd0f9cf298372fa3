// An adapter list of a test's own making. Devices that it agrees to make are real ones.
#pragma once

#include <algorithm>
#include <map>
#include <set>

#include "platform/graphics/graphics.h"

namespace kq::test {

// Queries are answered from the public fields, which a test sets before the code under test asks.
// The fields are independent: a type in both `deviceTypes` and `failures` reports its capabilities
// and yet cannot be created.
struct FakeGraphics : platform::Graphics {
  using DeviceId = platform::DeviceId;
  using DeviceType = platform::DeviceType;
  using DisplayMode = platform::DisplayMode;
  using PixelFormat = platform::PixelFormat;

  int GetAdapterCount() const override { return static_cast<int>(adapterModes.size()); }
  std::string GetAdapterDescription(int adapter) const override {
    return "Adapter " + std::to_string(adapter);
  }
  DisplayMode GetAdapterDisplayMode(int) const override { return desktop; }

  std::vector<DisplayMode> EnumAdapterModes(int adapter, PixelFormat format) const override {
    // Filters a copy, so the adapter's own list stays whole for the next query. The index is
    // unchecked and must lie below `GetAdapterCount`.
    std::vector<DisplayMode> modes = adapterModes[adapter];
    std::erase_if(modes, [&](const DisplayMode& mode) { return mode.format != format; });
    return modes;
  }

  std::optional<platform::DeviceCaps> GetDeviceCaps(DeviceId id) const override {
    return deviceTypes.contains(id.type) ? std::optional(caps) : std::nullopt;
  }
  bool CheckDeviceType(DeviceId, PixelFormat, PixelFormat backBuffer, bool windowed) const override {
    // `allowsWindows` matters to windowed requests alone: with it false, a full-screen A8R8G8B8
    // still passes.
    return backBufferFormats.contains(backBuffer) && (!windowed || allowsWindows);
  }
  bool CheckDeviceFormat(DeviceId, PixelFormat, platform::SurfaceUsage usage,
                         PixelFormat format) const override {
    // Only depth-stencil formats can be refused; other usages pass with any format.
    return usage != platform::SurfaceUsage::DepthStencil || depthFormats.contains(format);
  }
  bool CheckDepthStencilMatch(DeviceId, PixelFormat, PixelFormat, PixelFormat) const override { return true; }
  int CheckDeviceMultiSampleType(DeviceId, PixelFormat format, bool,
                                 platform::MultisampleType type) const override {
    // The condition converts to 1 or 0. `multisampledFormats` starts empty, so Samples4 gives 0
    // until a test adds the format, and other sample counts give 0 whatever it holds.
    return type == platform::MultisampleType::None ||
           (type == platform::MultisampleType::Samples4 && multisampledFormats.contains(format));
  }

  platform::Result CreateDevice(DeviceId id, uint32_t, const platform::PresentParameters& parameters,
                                std::unique_ptr<platform::Device>& device) override {
    // A listed failure returns before `device` is touched.
    if (failures.contains(id.type)) return failures.at(id.type);
    device = platform::Device::Create(parameters);
    return platform::Result::Ok;
  }

  DisplayMode desktop = {{1600, 900}, 60, PixelFormat::X8R8G8B8};
  // Copied from `desktop` at construction, so `desktop` must be declared first, and changing it
  // later leaves this list alone. One inner list is one adapter.
  std::vector<std::vector<DisplayMode>> adapterModes = {{desktop}};
  std::set<DeviceType> deviceTypes = {DeviceType::Hal};
  std::set<PixelFormat> backBufferFormats = {PixelFormat::A8R8G8B8, PixelFormat::X8R8G8B8};
  std::set<PixelFormat> depthFormats = {PixelFormat::D24X8, PixelFormat::D24S8};
  std::set<PixelFormat> multisampledFormats;
  std::map<DeviceType, platform::Result> failures;
  bool allowsWindows = true;
  platform::DeviceCaps caps = {.hardwareTransformAndLight = true,
                               .pureDevice = true,
                               .textureAlpha = true,
                               .presentationIntervals = 0x80000003,
                               .maxTextureWidth = 2048,
                               .maxVertexBlendMatrices = 4,
                               .vertexShaderVersion = {2, 0}};
};

}  // namespace kq::test
