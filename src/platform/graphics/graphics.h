// What the machine's graphics adapters can do, and the way to a `Device`. The real one answers from the
// primary screen and an OpenGL context; a test derives its own.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/device.h"

namespace platform {

enum class DeviceType { Hal = 1, Ref = 2, Sw = 3 };

struct DisplayMode {
  Size size;
  int refreshRate = 0;
  PixelFormat format = PixelFormat::Unknown;
  bool operator==(const DisplayMode&) const = default;
};

struct ShaderVersion {
  int major = 0, minor = 0;
  auto operator<=>(const ShaderVersion&) const = default;
};

struct DeviceCaps {
  int adapterOrdinal = 0;
  DeviceType deviceType = DeviceType::Hal;
  bool hardwareTransformAndLight = false;
  bool pureDevice = false;
  bool nullReference = false;
  bool textureAlpha = false;
  bool textureAlphaPalette = false;
  uint32_t presentationIntervals = 0;  // the `PresentInterval` values, as bits
  int maxTextureWidth = 0;
  int maxVertexBlendMatrices = 0;
  int maxVertexBlendMatrixIndex = 0;
  int maxPrimitiveCount = 0;
  int maxVertexIndex = 0;
  ShaderVersion vertexShaderVersion;
  ShaderVersion pixelShaderVersion;
};

enum class SurfaceUsage { BlendedRenderTarget, DepthStencil };

// The behaviour flags of `CreateDevice`.
namespace behavior {
inline constexpr uint32_t kMultithreaded = 0x04;
inline constexpr uint32_t kPureDevice = 0x10;
inline constexpr uint32_t kSoftwareVertexProcessing = 0x20;
inline constexpr uint32_t kHardwareVertexProcessing = 0x40;
inline constexpr uint32_t kMixedVertexProcessing = 0x80;
}  // namespace behavior

// One way of using one adapter.
struct DeviceId {
  int adapter = 0;
  DeviceType type = DeviceType::Hal;
  bool operator==(const DeviceId&) const = default;
};

class Graphics {
 public:
  virtual ~Graphics() = default;

  virtual int GetAdapterCount() const = 0;
  virtual std::string GetAdapterDescription(int adapter) const = 0;
  virtual DisplayMode GetAdapterDisplayMode(int adapter) const = 0;
  virtual std::vector<DisplayMode> EnumAdapterModes(int adapter, PixelFormat format) const = 0;

  virtual std::optional<DeviceCaps> GetDeviceCaps(DeviceId id) const = 0;
  virtual bool CheckDeviceType(DeviceId id, PixelFormat adapterFormat, PixelFormat backBufferFormat,
                               bool windowed) const = 0;
  virtual bool CheckDeviceFormat(DeviceId id, PixelFormat adapterFormat, SurfaceUsage usage,
                                 PixelFormat format) const = 0;
  virtual bool CheckDepthStencilMatch(DeviceId id, PixelFormat adapterFormat, PixelFormat backBufferFormat,
                                      PixelFormat depthFormat) const = 0;
  // The number of quality levels; 0 when the type is not supported.
  virtual int CheckDeviceMultiSampleType(DeviceId id, PixelFormat format, bool windowed,
                                         MultisampleType type) const = 0;

  virtual Result CreateDevice(DeviceId id, uint32_t behaviorFlags, const PresentParameters& parameters,
                              std::unique_ptr<Device>& device) = 0;
};

// Null when there is no OpenGL 3.3. Needs the `WindowSystem`.
std::unique_ptr<Graphics> CreateGraphics();

}  // namespace platform
