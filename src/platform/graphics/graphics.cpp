/*
 * Answers questions about one hardware adapter, partly from fixed rules and partly from limits
 * read out of OpenGL. CreateGraphics opens a context just for that reading and drops it on return,
 * so the later answers rest on stored values and on the primary screen. Creating a device is
 * passed on to Device::Create.
 */
#include "platform/graphics/graphics.h"

#include <algorithm>
#include <cstdio>

#include "platform/graphics/gl/api.h"
#include "platform/graphics/gl/context.h"
#include "platform/window/window_system.h"

namespace platform {
namespace {

constexpr PixelFormat kDesktopFormat = PixelFormat::X8R8G8B8;
// The caps, the device type check and CreateDevice refuse any other pair; the remaining checks do
// not look at the id.
constexpr DeviceId kOnlyDevice = {0, DeviceType::Hal};

// Fullscreen leaves the display as it is and stretches the back buffer to it, so any size will do.
constexpr Size kCommonModes[] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 720}, {1600, 900}, {1920, 1080}};

bool IsColorFormat(PixelFormat format) {
  return format == PixelFormat::X8R8G8B8 || format == PixelFormat::A8R8G8B8;
}

bool IsDepthFormat(PixelFormat format) {
  return format == PixelFormat::D24X8 || format == PixelFormat::D24S8 || format == PixelFormat::D16;
}

int GetInteger(GLenum name) {
  // A failed query leaves this 0, which for the sample limit means no multisampling.
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value;
}

// Reads what it needs from the context that is current while it is made.
class OpenGlGraphics : public Graphics {
 public:
  int GetAdapterCount() const override { return 1; }
  std::string GetAdapterDescription(int) const override { return description_; }

  DisplayMode GetAdapterDisplayMode(int) const override {
    // Asked anew at each call, so a changed desktop shows in the next answer.
    const ScreenInfo screen = PrimaryScreen();
    return {screen.size, screen.refreshRate, kDesktopFormat};
  }

  // The modes do not depend on the desktop's size, which may be smaller than any of them.
  std::vector<DisplayMode> EnumAdapterModes(int adapter, PixelFormat format) const override {
    if (format != kDesktopFormat) return {};
    const DisplayMode desktop = GetAdapterDisplayMode(adapter);
    // The desktop's own mode comes first and its size is not repeated: a 1920x1080 desktop gives
    // six modes, a 2560x1440 one seven.
    std::vector<DisplayMode> modes = {desktop};
    for (const Size size : kCommonModes) {
      if (size != desktop.size) modes.push_back({size, desktop.refreshRate, format});
    }
    return modes;
  }

  std::optional<DeviceCaps> GetDeviceCaps(DeviceId id) const override {
    if (id != kOnlyDevice) return std::nullopt;
    constexpr uint32_t kEveryInterval = 0x8000000F;
    constexpr int kLargestIndex = 0xFFFFFF;
    // Fields not named here keep the defaults of `DeviceCaps`, so a pure device and palette alpha
    // are reported as missing.
    return DeviceCaps{.hardwareTransformAndLight = true,
                      .textureAlpha = true,
                      .presentationIntervals = kEveryInterval,
                      .maxTextureWidth = maxTextureWidth_,
                      .maxVertexBlendMatrices = 4,
                      .maxVertexBlendMatrixIndex = 255,
                      .maxPrimitiveCount = kLargestIndex,
                      .maxVertexIndex = kLargestIndex,
                      .vertexShaderVersion = {3, 0},
                      .pixelShaderVersion = {3, 0}};
  }

  bool CheckDeviceType(DeviceId id, PixelFormat adapterFormat, PixelFormat backBufferFormat,
                       bool) const override {
    // The back buffer may have alpha although the desktop format has none. Windowed or not makes
    // no difference.
    return id == kOnlyDevice && adapterFormat == kDesktopFormat && IsColorFormat(backBufferFormat);
  }

  bool CheckDeviceFormat(DeviceId, PixelFormat, SurfaceUsage usage, PixelFormat format) const override {
    // Every usage other than depth-stencil is judged as a colour target.
    return usage == SurfaceUsage::DepthStencil ? IsDepthFormat(format) : IsColorFormat(format);
  }

  bool CheckDepthStencilMatch(DeviceId, PixelFormat, PixelFormat, PixelFormat depthFormat) const override {
    // Any known depth format goes with any back buffer format.
    return IsDepthFormat(depthFormat);
  }

  int CheckDeviceMultiSampleType(DeviceId, PixelFormat, bool, MultisampleType type) const override {
    // One quality level for no multisampling, and for four samples if the context can do them.
    // Other types get 0, even where the limit is 8.
    return type == MultisampleType::None || (type == MultisampleType::Samples4 && maxSamples_ >= 4) ? 1 : 0;
  }

  Result CreateDevice(DeviceId id, uint32_t, const PresentParameters& parameters,
                      std::unique_ptr<Device>& device) override {
    // The caller's pointer is overwritten either way, and is null after a failure. The behaviour
    // flags have no influence.
    device = id == kOnlyDevice ? Device::Create(parameters) : nullptr;
    return device ? Result::Ok : Result::NotAvailable;
  }

 private:
  // These initialisers call OpenGL, so an object can be made only while a context is current.
  std::string description_ = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  int maxTextureWidth_ = std::min(GetInteger(GL_MAX_TEXTURE_SIZE), kMaxTextureSide);
  int maxSamples_ = GetInteger(GL_MAX_SAMPLES);
};

}  // namespace

std::unique_ptr<Graphics> CreateGraphics() {
  // The context lives until the return value has been built, which is as long as the initialisers
  // need it.
  if (const std::unique_ptr<gl::Context> context = gl::Context::Create())
    return std::make_unique<OpenGlGraphics>();
  std::fputs("OpenGL 3.3 を使用できません。\nOpenGL 3.3 is not available.\n", stderr);
  return nullptr;
}

}  // namespace platform
