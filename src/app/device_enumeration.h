// Lists what the adapters can do: their display modes, their device types, and for each usable pairing of
// formats the options that work with it. Pointers into the lists hold until the next `Enumerate`.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/graphics.h"

namespace kq {

template <class Entry>
using ArrayList = std::vector<Entry>;

template <class Entry>
bool ListContains(const ArrayList<Entry>& list, const Entry& entry) {
  return std::ranges::find(list, entry) != list.end();
}

enum class VertexProcessing { Software, Mixed, Hardware, PureHardware };

struct DeviceFormatCombo {
  platform::DeviceId id;
  platform::PixelFormat adapterFormat{};
  platform::PixelFormat backBufferFormat{};
  bool windowed = false;
  ArrayList<platform::PixelFormat> depthStencilFormats;
  ArrayList<platform::MultisampleType> multisampleTypes;
  ArrayList<int> multisampleQualities;  // the number of levels of each type
  ArrayList<std::pair<platform::PixelFormat, platform::MultisampleType>> conflicts;
  ArrayList<VertexProcessing> vertexProcessingTypes;
  ArrayList<platform::PresentInterval> presentIntervals;
};

struct DeviceEntry {
  platform::DeviceId id;
  platform::DeviceCaps caps;
  ArrayList<DeviceFormatCombo> combos;
};

struct AdapterEntry {
  int ordinal = 0;
  std::string description;
  ArrayList<platform::DisplayMode> displayModes;
  ArrayList<DeviceEntry> devices;
};

// 0 for a format that has none.
int ColorChannelBits(platform::PixelFormat format);
int AlphaChannelBits(platform::PixelFormat format);
int DepthBits(platform::PixelFormat format);
int StencilBits(platform::PixelFormat format);

// Orders display modes by width, then height, format and refresh rate.
std::strong_ordering CompareDisplayModes(const platform::DisplayMode& a, const platform::DisplayMode& b);

class DeviceEnumeration {
 public:
  using ConfirmCallback =
      std::function<bool(const platform::DeviceCaps&, VertexProcessing, platform::PixelFormat adapterFormat,
                         platform::PixelFormat backBufferFormat)>;

  // Fails only without `graphics`; finding no adapter is not a failure.
  platform::Result Enumerate();

  const platform::Graphics* graphics = nullptr;
  ConfirmCallback confirm;  // without one, every type is accepted
  platform::Size minFullscreenSize = {640, 480};
  int minColorChannelBits = 5;
  int minAlphaChannelBits = 0;
  int minDepthBits = 15;
  int minStencilBits = 0;
  bool usesDepthBuffer = false;
  bool usesMixedVertexProcessing = false;
  bool requiresWindowed = false;
  bool requiresFullscreen = false;

  ArrayList<AdapterEntry> adapters;

 private:
  void EnumerateDevices(AdapterEntry& adapter, const ArrayList<platform::PixelFormat>& adapterFormats) const;
  void EnumerateDeviceCombos(DeviceEntry& device,
                             const ArrayList<platform::PixelFormat>& adapterFormats) const;
  bool CompleteCombo(const DeviceEntry& device, DeviceFormatCombo& combo) const;
  void BuildDepthStencilList(DeviceFormatCombo& combo) const;
  void BuildMultisampleList(DeviceFormatCombo& combo) const;
  void BuildConflictList(DeviceFormatCombo& combo) const;
  void BuildVertexProcessingList(const DeviceEntry& device, DeviceFormatCombo& combo) const;
  static void BuildPresentIntervalList(const DeviceEntry& device, DeviceFormatCombo& combo);
};

}  // namespace kq
