// `Framework`, the record of the window's and the device's life. The window and the device themselves are in
// `KQ`, where the floors below can reach them. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "app/bitmap_font.h"
#include "app/device_settings.h"
#include "app/perf_timer.h"
#include "platform/system/process.h"

namespace kq {

struct FrameStats {
  double since = 0;
  int frames = 0;
  double framesPerSecond = 0;
  std::string text;
};

struct DeviceFramework {
  std::unique_ptr<platform::Graphics> graphics;
  DeviceEnumeration enumeration;
  DeviceSettings settings;
  platform::PresentParameters presentParameters;
  platform::SurfaceDesc backBuffer;
  bool windowed = false;  // true from the start of `LibInit`, unless the device is fullscreen
  bool deviceLost = false;
  bool ignoreSizeChange = false;

  std::string windowTitle = "D3D9 Application";
  platform::Size creationSize;
  platform::Rect windowBounds;
  platform::Size clientSize;
  bool startFullscreen = false;
  bool showCursorWhenFullscreen = false;
  bool clipCursorWhenFullscreen = false;

  int deviceInUse = 0;             // see `DeviceInUse`
  bool sizeChangeWaiting = false;  // a size change that came while the device was in use
  int pauseCount = 0;
  bool frameMoving = true;
  bool singleStep = false;
  PerfTimer timer;

  std::unique_ptr<BitmapFont> debugFont;
  bool objectsInitialized = false;
  bool objectsRestored = false;

  bool fatalErrorShown = false;
  // For whoever debugs; the player shows neither.
  std::string deviceDescription;
  FrameStats frameStats;
};

extern DeviceFramework Framework;

// Calls nest: the player is active, and ticks and frames run, only while every pause has been resumed.
void SetPaused(bool pause);
inline bool IsAppActive() { return Framework.pauseCount == 0; }

// Held while ticks and a frame run and while the device is made or reset. A dialog that comes up meanwhile
// still hands the window its messages, which must then neither draw nor reset the device: a size change
// moves the window at once, and reaches the device when the last of these goes.
class DeviceInUse {
 public:
  DeviceInUse() { ++Framework.deviceInUse; }
  ~DeviceInUse();
  DeviceInUse(const DeviceInUse&) = delete;
  DeviceInUse& operator=(const DeviceInUse&) = delete;
};

// Closes the window: at once, or, while a box, a dialog or a wait for loads runs its own loop below the main
// loop, once that has returned.
void RequestClose();

// Lets one frame be drawn while the timer stands still.
void RequestSingleStep();

// Counts a frame, and renews the statistics about once a second.
void UpdateFrameStats();

// From 1 for the oldest generation to 7; 0 for an unknown one.
int OsVersionCode(const platform::OsVersion& version = {});

}  // namespace kq
