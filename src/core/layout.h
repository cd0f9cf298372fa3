// Layout mode: the library as an editor uses it, with the picture shown as a stage inside one of several
// views. The player never switches it on. Everything about it is here, behind the questions that the rest of
// the code asks; with the defaults each answer is the neutral one.
#pragma once

#include <array>
#include <bitset>
#include <optional>

#include "core/math.h"
#include "platform/graphics/device_state.h"
#include "platform/graphics/present_parameters.h"

namespace kq {

enum ScreenLayout { kPlainLayout = 0, kStageLayout = 20, kMovieLayout = 23, kSmallStageLayout = 24 };

struct LayoutView {
  enum Kind { kWhole = 0, kLastCentred = 3, kPreview = 4 };

  bool enabled = false;
  int kind = kWhole;
  platform::Size size;
  platform::Size previewSize;
  platform::Window* window = nullptr;
  Vector2 offset;
  bool hidesCaptions = false;
};

struct Layout {
  static constexpr int kViewsPerSubMode = 8;
  static constexpr int kSubModes = 32;

  bool LayoutMode = false;
  int ScreenLayoutMode = kPlainLayout;
  int viewSubMode = 0;
  int viewIndex = 0;
  std::array<LayoutView, kViewsPerSubMode * kSubModes> views{};
  std::bitset<32> stagedLayouts;  // by `ScreenLayoutMode`
  platform::Size stageSize;

  const LayoutView& CurrentView() const;
  bool IsStaged() const;

  // Models
  bool ShowsRestPose() const;
  bool SkinsModels() const;
  // The bump-mapped path, whose rest-pose views show the rest pose also outside layout mode.
  bool SkinsBumpMappedModels() const;
  bool ShowsPartAnimations() const;

  // The viewport of the 3D passes, where it is not the whole window.
  std::optional<platform::Viewport> SceneViewport() const;

  // What is added to 2D primitives (in pixels), to queued text, and to a movie's images and captions.
  Vector2 PrimitiveOffset() const;
  Vector2 TextOffset() const;
  Vector2 MovieOffset() const;
  bool ShowsMovieImages(bool moviePlaying) const;
  bool ShowsCaptions(bool movieLoaded) const;
  // Such a view leaves the text queued, for the view after it.
  bool KeepsTextQueue() const;
  // The frame to draw around the stage.
  std::optional<platform::Rect> StageFrame() const;

  // Presenting: whether to at all, and the piece and place where that is not the whole window.
  bool Presents() const;
  std::optional<platform::PresentRegion> PresentedRegion() const;
};

}  // namespace kq
