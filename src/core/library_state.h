// `KQ`, the library object that every floor shares. It belongs to the main thread.
//
// State that changes lives in `KQ`, in `Scene` or in one of the few other records of app/global_records.cpp,
// never in a file's own statics. Records of the floors above are held by pointer and only named here.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "core/cpu_info.h"
#include "core/image_table.h"
#include "core/layout.h"
#include "core/math.h"
#include "platform/system/geometry.h"

namespace platform {
class AudioOutput;
class Device;
class Window;
}  // namespace platform

namespace kq {

struct AviRecorder;
struct MediaState;
struct MusicState;
struct SoundPlayer;

// 2D positions are given in these units, and scaled to the window when drawn.
inline constexpr platform::Size kDesignSize = {1280, 720};

// The most faces, and entries in a vertex array, that a model may have.
inline constexpr int PolygonCapacity = 65000;
inline constexpr int VertexCapacity = 4 * PolygonCapacity;

// To be set before `LibInit`. The player leaves them all off.
struct LibrarySettings {
  bool StencilShadowMode = false;
  bool ToonTextureMode = false;
  bool ShaderMode = false;
  bool bBloom = false;
};

// The current version of each content format.
struct FormatVersionTable {
  int kqa = 2004050;
  int kqp = 2009000;
  int kqb = 2009000;
  int kqs = 2003050;
  int kqv = 2006060;
};

enum class PlayerMode { Idle = 0, Program = 1, CutOutObject = 3, Movie = 4 };
enum class PlaybackMode { None = 0, Normal = 4, LoopingMovie = 7, Recording = 9 };

// From 0 (black) to 1 (clear), and its change per tick.
struct FadeLevel {
  float level = 0;
  float speed = 0;
};

// Channels from 0 to 255.
struct BackgroundColor {
  int r = 0, g = 0, b = 0;

  Argb ToArgb() const { return MakeArgb(255, r, g, b); }
};

struct GpuInfo {
  std::string adapterDescription;
  int vertexShaderLevel = 0;
  int pixelShaderLevel = 0;
  int maxVertexBlendMatrices = 0;
  int maxVertexBlendMatrixIndex = 0;
  int maxPrimitiveCount = 0;
  int maxVertexIndex = 0;
};

// A file chosen in the open-file dialog, and the folder that it lies in.
struct ChosenFile {
  std::string folder;
  std::string name;
};

struct KQBSlots;
struct Movie;
struct PartAnimationSlots;
struct ProgramState;

struct LibraryState {
  LibraryState();
  ~LibraryState();

  kq::LibrarySettings LibrarySettings;
  kq::FormatVersionTable FormatVersionTable;

  // The machine
  std::string ExeFolder;
  std::string DataFolder;
  std::string dialogFolder;  // where the open-file dialog starts
  kq::CpuInfo CpuInfo;
  GpuInfo gpu;
  int GpuLevel = 0;
  bool AntialiasSupported = false;
  bool AntialiasOn = false;

  // The window and its device; both are null before `LibInit` and after the close.
  std::unique_ptr<platform::Window> window;
  std::unique_ptr<platform::Device> device;
  int ScreenWidth = 0;
  int ScreenHeight = 0;
  int WindowWidth = kDesignSize.width;  // the back buffer's size, once there is one
  int WindowHeight = kDesignSize.height;
  std::array<bool, 256> KeyTable{};  // by virtual-key code

  // Sound and video. They use the window and `audio`, and so are declared after them.
  std::unique_ptr<platform::AudioOutput> audio;  // null without a sound device
  std::unique_ptr<SoundPlayer> soundPlayer;      // null before `CreateSoundPlayer`
  std::unique_ptr<MusicState> music;
  std::unique_ptr<MediaState> media;
  std::unique_ptr<AviRecorder> recorder;  // takes the frames of `PlaybackMode::Recording`

  // The loop
  kq::PlayerMode PlayerMode = PlayerMode::Idle;
  kq::PlaybackMode PlaybackMode = PlaybackMode::None;
  float TickFactor = 0;
  float TickAccumulator = 0;
  bool FrameHold = false;
  bool frozen = false;  // nothing moves and nothing is drawn

  // What is played. Only the program may be null.
  std::unique_ptr<kq::Movie> Movie;
  std::unique_ptr<kq::KQBSlots> KQBSlots;
  std::unique_ptr<kq::PartAnimationSlots> PartAnimationSlots;
  std::unique_ptr<ProgramState> program;
  std::optional<ChosenFile> chosenMovie;  // chosen while something loaded, and not yet started

  // The picture
  kq::FadeLevel FadeLevel;
  BackgroundColor backgroundColor;
  Color ambientColor;
  bool GlobalLightSwitch = false;
  float textSize = 0;
  bool textScaling = true;  // 2D drawing follows the window's size
  Layout layout;
  std::array<kq::ImageHandle, 1024> ImageHandle;
};

extern LibraryState KQ;

inline const char* GetLibVersion() { return "2010.01"; }
inline int GetWindowWidth() { return KQ.WindowWidth; }
inline int GetWindowHeight() { return KQ.WindowHeight; }
inline void SetBackgroundColor(int r, int g, int b) { KQ.backgroundColor = {r, g, b}; }
inline void SetFadeSpeed(float speed) { KQ.FadeLevel.speed = speed; }

}  // namespace kq
