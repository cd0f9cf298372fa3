/*
 * Brings the library up in one fixed sequence, from the window and its device to a first black
 * frame. The steps before `CreateMainWindow` fill in what it reads, such as the title, the size
 * and the depth buffer wishes. The later ones build on the graphics object, the chosen settings
 * and the data folder. Results pass between the steps through `KQ` and `Framework`. The start
 * gives up when the window or device cannot be made, or when the device has gone again before the
 * first frame.
 */
#include "app/lib_init.h"

#include <ctime>

#include "app/display_device.h"
#include "app/framework.h"
#include "core/dialogs.h"
#include "core/files.h"
#include "core/frame_clock.h"
#include "core/library_state.h"
#include "core/log.h"
#include "core/random.h"
#include "media/music.h"
#include "media/sound.h"
#include "platform/system/clock.h"
#include "platform/window/window_system.h"
#include "render/curved_triangles.h"
#include "render/text.h"

namespace kq {
namespace {

constexpr platform::DeviceId kPrimaryDevice = {0, platform::DeviceType::Hal};
// The last index of `kGpuLevelByShaderLevel`; raising it needs another entry there.
constexpr int kHighestShaderLevel = 4;

void InitFramework() {
  KQ.frozen = false;
  Framework.windowed = true;
  Framework.windowTitle = kApplicationTitle;
  // Stays paused until `CreateMainWindow` has succeeded and lifts it.
  SetPaused(true);
  Framework.clipCursorWhenFullscreen = true;
  Framework.debugFont =
      std::make_unique<BitmapFont>(BitmapFontDesc{.face = "Arial", .points = 12, .bold = true});
}

// Only shrinks the wanted size, each side by itself: 1280×720 on a 1024×768 screen becomes
// 1024×720. `OpenWindow` adds the frame to `creationSize` later, so this is the inner size.
void FitWindowToScreen() {
  const platform::Size screen = platform::PrimaryScreen().size;
  KQ.ScreenWidth = screen.width;
  KQ.ScreenHeight = screen.height;
  LogPrintf("モニター %d×%d", screen.width, screen.height);
  KQ.WindowWidth = std::min(KQ.WindowWidth, screen.width);
  KQ.WindowHeight = std::min(KQ.WindowHeight, screen.height);
  Framework.creationSize = {KQ.WindowWidth, KQ.WindowHeight};
}

// The minimum depth and stencil bits are raised only for stencil shadows; otherwise the
// enumeration keeps the values it has.
void AskForDepthBuffer() {
  Framework.enumeration.usesDepthBuffer = true;
  if (!KQ.LibrarySettings.StencilShadowMode) return;
  Framework.enumeration.minDepthBits = 16;
  Framework.enumeration.minStencilBits = 4;
}

// The data folder follows from the executable's path, not from the directory the program was
// started in: `/a/b/KQ` gives the folder `/a/b` and its `Data`.
void EnterDataFolder(const std::string& executablePath) {
  if (FileExists("KQ.Lib") || FileExists("KQ.LibDebug")) ChangeDirectory("../");
  KQ.ExeFolder = executablePath.substr(0, executablePath.rfind('/'));
  KQ.DataFolder = JoinPath(KQ.ExeFolder, "Data");
  ChangeDirectory(KQ.DataFolder);
}

// Needs the settings that `CreateMainWindow` chose. With blend matrices on a hardware device,
// vertex shader 3 gives level 6 and antialiasing, and shader 0 gives level 1 without it. Version 5
// counts as 4 and gives level 8. Without blend matrices, or on the reference device, the level is
// 0 and antialiasing is off.
void MeasureGpu() {
  constexpr int kGpuLevelByShaderLevel[] = {1, 3, 5, 6, 8};
  const AdapterEntry* adapter = Framework.settings.window.adapter;
  // A failed query does not stop the start: the default caps are measured instead.
  const platform::DeviceCaps caps =
      Framework.graphics->GetDeviceCaps(kPrimaryDevice).value_or(platform::DeviceCaps{});
  const GpuInfo& gpu =
      KQ.gpu = {.adapterDescription = adapter ? adapter->description : "",
                .vertexShaderLevel = std::min(caps.vertexShaderVersion.major, kHighestShaderLevel),
                .pixelShaderLevel = std::min(caps.pixelShaderVersion.major, kHighestShaderLevel),
                .maxVertexBlendMatrices = caps.maxVertexBlendMatrices,
                .maxVertexBlendMatrixIndex = caps.maxVertexBlendMatrixIndex,
                .maxPrimitiveCount = caps.maxPrimitiveCount,
                .maxVertexIndex = caps.maxVertexIndex};
  // The caps above are asked of the hardware device even when the player runs on the reference
  // one, so that case needs its own check.
  const bool onReference = Framework.settings.Current().device->id.type == platform::DeviceType::Ref;
  const bool capable = gpu.maxVertexBlendMatrices > 0 && !onReference;
  KQ.GpuLevel = capable ? kGpuLevelByShaderLevel[gpu.vertexShaderLevel] : 0;
  KQ.AntialiasOn = capable && gpu.vertexShaderLevel > 0;

  LogPrintf("%s", gpu.adapterDescription.c_str());
  LogPrintf("KQ.GPU_Info.VertexBlendMatrices %d", gpu.maxVertexBlendMatrices);
  LogPrintf("KQ.GPU_Info.VertexBlendMatrixIndex %d", gpu.maxVertexBlendMatrixIndex);
  LogPrintf("KQ.GPU_Info.PrimitiveCount %d", gpu.maxPrimitiveCount);
  LogPrintf("KQ.GPU_Info.VertexIndex %d", gpu.maxVertexIndex);
  LogPrintf("KQ.GPU_Info.GeForce %d", KQ.GpuLevel);
  LogPrintf("KQ.GPU_Info.VertexShaderVersion %d", gpu.vertexShaderLevel);
  LogPrintf("KQ.GPU_Info.PixelShaderVersion   %d", gpu.pixelShaderLevel);
}

void SetLibraryDefaults() {
  KQ.ambientColor = {0.125f, 0.125f, 0.125f};
  KQ.textSize = 1;
  KQ.PlaybackMode = PlaybackMode::Normal;
  KQ.backgroundColor = {};
  KQ.GlobalLightSwitch = true;
}

void CheckAntialiasSupport() {
  const platform::PixelFormat format =
      Framework.graphics->GetAdapterDisplayMode(kPrimaryDevice.adapter).format;
  KQ.AntialiasSupported = Framework.graphics->CheckDeviceMultiSampleType(
                              kPrimaryDevice, format, false, platform::MultisampleType::Samples4) > 0;
  LogPrintf(KQ.AntialiasSupported ? "アンチエイリアス 対応( 4 Sample )"
                                  : "アンチエイリアス 未対応( 4 Sample )");
}

}  // namespace

bool LibInit(const Instance& instance) {
  LogPrintf("KQライブラリ %s", GetLibVersion());
  InitFramework();
  KQ.CpuInfo = MeasureCpuInfo();
  FitWindowToScreen();
  SeedRandom(static_cast<unsigned>(std::time(nullptr)));
  // Must come before the window, because `CreateMainWindow` enumerates the devices by these
  // wishes.
  AskForDepthBuffer();
  if (Failed(CreateMainWindow(instance))) return false;

  EnterDataFolder(instance.executablePath);
  LoadBlankTexture();
  LogPrintf("KQ.WinVer %d", OsVersionCode());
  MeasureGpu();
  SetLibraryDefaults();
  BuildCurvedTriangleTables();
  // The main loop sleeps for as little as 1 ms, which a coarser system timer would stretch.
  platform::SetTimerPeriod(std::chrono::milliseconds(1));
  MusicInit();
  CreateSoundPlayer();

  WindowSize();
  CheckAntialiasSupport();
  SetAntialias(KQ.AntialiasOn);
  // The desktop may have changed the window's size meanwhile, and a reset that then fails closes it.
  if (!KQ.device) return false;
  CreateTextFont(1);
  if (KQ.LibrarySettings.ToonTextureMode) LoadToonTexture();

  {
    // Its first uploads may let waiting messages in, and a size change among them waits for the frame.
    const DeviceInUse firstFrame;
    KQ.device->Clear({.color = 0xFF000000, .depth = 1});
    KQ.device->Present();
  }
  SetFadeSpeed(kDefaultFadeSpeed);
  // On a running timer this leaves the application time alone and only moves the point that
  // `ElapsedTime` counts from, so the set-up is not part of the next reading.
  Framework.timer(TimerCommand::Start);
  ResetFrameClock();
  LogPrintf("KQ.LibInit() 初期化 終了");
  LogPrintf("%s", std::string(71, '-').c_str());
  return true;
}

}  // namespace kq
