/*
 * Creates, resets, recreates and releases `KQ.device`, and takes along what hangs on it: the
 * window, the debug font, the projection and the render targets. Creation builds the present
 * parameters from the chosen settings, and when a hardware device fails it may try once more with
 * the reference device. Resets reuse the stored present parameters, so the switches for vsync and
 * antialiasing change those first and then reset. After either, the back buffer's description is
 * read again before the font and the projection are restored from it.
 */
#include "app/display_device.h"

#include <numbers>

#include "app/framework.h"
#include "app/framework_error.h"
#include "app/main_window.h"
#include "core/frame_clock.h"
#include "core/library_state.h"
#include "core/log.h"
#include "core/message_pump.h"
#include "media/media_window.h"
#include "platform/window/window.h"
#include "render/effect_slots.h"
#include "render/render_targets.h"
#include "render/stencil_shadows.h"
#include "render/text.h"

namespace kq {
namespace {

using platform::DeviceType;
using platform::Result;
using platform::Transform;

constexpr float kFieldOfView = std::numbers::pi_v<float> / 4;
constexpr float kNearPlane = 0.1f;
constexpr float kFarPlane = 65000;
constexpr size_t kLongestDescription = 89;

// The processing names are picked by the numeric value of `VertexProcessing`, so both orders must
// match. Hardware processing on a HAL device gives "HAL (hw vp): " and the adapter's description;
// mixed processing on a reference device gives "REF (simulated mixed vp)".
std::string DescribeDevice(const DeviceChoice& choice) {
  constexpr const char* kProcessing[] = {"sw", "mixed", "hw", "pure hw"};
  const DeviceType type = choice.device->id.type;
  const bool simulated = type != DeviceType::Hal && choice.vertexProcessing != VertexProcessing::Software;
  std::string text = type == DeviceType::Hal ? "HAL" : type == DeviceType::Ref ? "REF" : "SW";
  text.append(simulated ? " (simulated " : " (")
      .append(kProcessing[static_cast<int>(choice.vertexProcessing)])
      .append(" vp)");
  if (type == DeviceType::Hal) text += ": " + choice.adapter->description;
  return text.substr(0, kLongestDescription);
}

// The player never draws with the debug font, so it does not mind when that could not be made.
void DebugFontInit() {
  Framework.debugFont->InitFontObjects(Framework.settings.Current().device->caps.maxTextureWidth);
  Framework.objectsInitialized = true;
}

// Needs an up-to-date `Framework.backBuffer`, so `AdoptBackBuffer` runs before it: the format is
// checked for blending, and the size gives the aspect ratio, about 1.78 for 1280x720. The
// projection is set here because a new or reset device does not have it.
void DebugFontRestore() {
  const DeviceChoice& choice = Framework.settings.Current();
  Framework.debugFont->RestoreFontObjects(Framework.graphics->CheckDeviceFormat(
      choice.device->id, choice.displayMode.format, platform::SurfaceUsage::BlendedRenderTarget,
      Framework.backBuffer.format));
  const float aspect = static_cast<float>(Framework.backBuffer.size.width) /
                       static_cast<float>(Framework.backBuffer.size.height);
  KQ.device->SetTransform(Transform::Projection,
                          platform::MatrixPerspectiveFovLH(kFieldOfView, aspect, kNearPlane, kFarPlane));
  Framework.objectsRestored = true;
}

// The flag is cleared as it is read, so a repeated call does nothing, as when the device is
// released after a failed reset.
void DebugFontInvalidate() {
  if (std::exchange(Framework.objectsRestored, false)) Framework.debugFont->InvalidateFontObjects();
}

void DebugFontDelete() {
  if (std::exchange(Framework.objectsInitialized, false)) Framework.debugFont->DeleteFontObjects();
}

void AdoptBackBuffer() {
  Framework.backBuffer = KQ.device->GetBackBufferDesc();
  UpdateCursor();
  if (Framework.clipCursorWhenFullscreen) KQ.window->ClipCursor(!Framework.windowed);
}

void RestoreWindow() {
  KQ.window->MoveWindow(Framework.windowBounds);
  KQ.window->Show();
}

Result FallBackToReferenceDevice(Result error) {
  const bool wasHal = Framework.settings.Current().device->id.type == DeviceType::Hal;
  // The search stands last because it overwrites the settings when it succeeds. The retry cannot
  // go on forever: it runs with a reference device, so a second failure finds `wasHal` false and
  // returns its error.
  if (error == kMediaNotFound || error == Result::FileNotFound || !wasHal ||
      !FindBestWindowedMode(DeviceType::Ref)) {
    return error;
  }
  Framework.windowed = true;
  ApplyWindowStyle();
  RestoreWindow();
  ShowFrameworkError(error, ErrorKind::SwitchedToReference);
  return CreateDisplayDevice();
}

Result ResetWithPresentParameters() {
  // Direct3D 9 refuses a reset while resources in its default pool exist, so what was made on the
  // device goes first. After a failed reset it stays released.
  DebugFontInvalidate();
  ReleaseTextFont();
  ReleaseShaderTargets();
  // Only a moving camera sets the view, so one that stands still would be lost with the other states.
  const Matrix view = KQ.device->GetTransform(Transform::View);
  if (const Result result = KQ.device->Reset(Framework.presentParameters); Failed(result)) return result;
  KQ.device->SetTransform(Transform::View, view);
  AdoptBackBuffer();
  DebugFontRestore();
  // While the timer stands still, no frame would otherwise be drawn into the new back buffer.
  if (!Framework.frameMoving) RequestSingleStep();
  return Result::Ok;
}

void ResetAroundRenderTargets() {
  ReleaseAllRenderTargets();
  ResetDisplayDevice();
  CreateAllRenderTargets();
  MarkRenderTarget(0);
}

}  // namespace

Result CreateDisplayDevice() {
  if (!Framework.graphics) return Result::Fail;
  // Holds back size changes that arrive during the creation. The fallback below nests a second
  // one, so the count cannot reach zero before this outer call ends.
  const DeviceInUse making;
  const DeviceChoice& choice = Framework.settings.Current();
  Framework.windowed = Framework.settings.windowed;
  ApplyWindowStyle();
  BuildPresentParameters();
  if (choice.device->caps.nullReference) ShowFrameworkError(kNullRefDevice, ErrorKind::Warning);

  const uint32_t flags = BehaviorFlags(choice.vertexProcessing) | platform::behavior::kMultithreaded;
  const Result result =
      Framework.graphics->CreateDevice(choice.combo->id, flags, Framework.presentParameters, KQ.device);
  // The fallback calls this function again, so when it succeeds the steps below have already run
  // for the reference device.
  if (Failed(result)) return FallBackToReferenceDevice(result);

  Framework.windowed ? RestoreWindow() : KQ.window->Show();
  // What would cut loads short, when it comes while a frame uploads large pictures or draws much content, is
  // taken without waiting for the rest of the frame: the frame is given up.
  KQ.device->SetFrameBreak(UserIsWaiting);
  Framework.deviceDescription = DescribeDevice(choice);
  if (choice.device->id.type == DeviceType::Ref) {
    KQ.GpuLevel = 0;
    KQ.AntialiasOn = false;
  }
  AdoptBackBuffer();
  DebugFontInit();
  DebugFontRestore();
  return Result::Ok;
}

Result ResetDisplayDevice() {
  if (!KQ.device) return Result::Ok;
  const DeviceInUse resetting;
  // A fullscreen back buffer keeps the size of its display mode, and is stretched over the screen.
  if (Framework.ignoreSizeChange || !Framework.windowed) return ResetWithPresentParameters();

  Framework.windowBounds = KQ.window->GetWindowRect();
  const platform::Size client = KQ.window->GetClientSize();
  // Stores the new client size and compares the old one with it. Going from 800x600 to 1024x768,
  // the back buffer size is changed before the reset; with equal sizes the device is still reset,
  // under the parameters it had.
  if (std::exchange(Framework.clientSize, client) == client) return ResetWithPresentParameters();

  SetPaused(true);
  Framework.presentParameters.backBufferSize = client;
  const Result result = ResetWithPresentParameters();
  if (Failed(result)) ShowResetFailure(result);
  SetPaused(false);
  return result;
}

void ReleaseDisplayDevice() {
  if (!KQ.device) return;
  ReleaseTextFont();
  DebugFontInvalidate();
  DebugFontDelete();
  KQ.device = nullptr;
}

Result RecreateDisplayDevice() {
  // There must be a device at this point: the view is read from it before it goes, and a new
  // device would start without it.
  const Matrix view = KQ.device->GetTransform(Transform::View);
  ReleaseShaderTargets();
  ReleaseDisplayDevice();
  if (const Result result = CreateDisplayDevice(); Failed(result)) return result;
  KQ.device->SetTransform(Transform::View, view);
  CreateAllRenderTargets();
  return Result::Ok;
}

void DebugFontDestroy() { Framework.debugFont = nullptr; }

void WindowSize() {
  if (!KQ.device) return;
  Framework.backBuffer = KQ.device->GetBackBufferDesc();
  KQ.WindowWidth = Framework.backBuffer.size.width;
  KQ.WindowHeight = Framework.backBuffer.size.height;
  LogPrintf("WindowSize %d×%d", KQ.WindowWidth, KQ.WindowHeight);
  FillShadowQuad();
  FitMediaWindow();
}

void V_SyncSet(bool on) {
  if (Framework.windowed) {
    Framework.presentParameters.presentInterval =
        on ? platform::PresentInterval::One : platform::PresentInterval::Immediate;
    ResetAroundRenderTargets();
  }
  SetVSyncFlag(on);
}

void SetAntialias(bool on) {
  // A request to turn it on counts only in a window and with support. In fullscreen the flag
  // always ends up off, and the device is left alone.
  KQ.AntialiasOn = on && KQ.AntialiasSupported && Framework.windowed;
  if (Framework.windowed) {
    const auto type = KQ.AntialiasOn ? platform::MultisampleType::Samples4 : platform::MultisampleType::None;
    // The type is kept in the window's settings too, so that a device created from them later has
    // it as well.
    Framework.presentParameters.multisampleType = Framework.settings.window.multisampleType = type;
    if (!KQ.AntialiasOn) Framework.presentParameters.multisampleQuality = 0;
    ResetAroundRenderTargets();
  }
  LogPrintf(KQ.AntialiasOn ? "アンチエイリアス ON" : "アンチエイリアス OFF");
}

}  // namespace kq
