/*
 * Works out, from the layout fields and the window and screen sizes in `KQ`, where the picture
 * goes and what appears in it. Nothing is cached: each method computes its answer afresh, so a
 * change of view or size counts from the next call. `SceneViewport` and `ShowsPartAnimations` do
 * not test `LayoutMode`; they are neutral only while `ScreenLayoutMode` and `viewSubMode` keep
 * their defaults.
 */
#include "core/layout.h"

#include "core/library_state.h"
#include "core/numeric.h"

namespace kq {
namespace {

using platform::Rect;
using platform::Size;

constexpr Size kSmallStage = {640, 480};
constexpr int kFirstRestPoseSubMode = 14;
constexpr int kLastRestPoseSubMode = 17;
constexpr int kLastSubModeWithoutParts = 18;

Size WindowExtent() { return {KQ.WindowWidth, KQ.WindowHeight}; }

Rect CentredInWindow(Size size) {
  return Rect::At({(KQ.WindowWidth - size.width) / 2, (KQ.WindowHeight - size.height) / 2}, size);
}

// Keeps half pixels, unlike the whole-number halves of `CentredInWindow`, and is negative where
// `inner` is the larger.
Vector2 Margin(Size outer, Size inner) {
  return Vector2{static_cast<float>(outer.width - inner.width),
                 static_cast<float>(outer.height - inner.height)} *
         0.5f;
}

// Measured against the screen's size, not the window's.
Vector2 MarginOnScreen(Size size) { return Margin({KQ.ScreenWidth, KQ.ScreenHeight}, size); }

const LayoutView& ViewAt(const Layout& layout, int index) {
  static constexpr LayoutView kNone;
  // The views lie in runs of eight: view 3 of sub-mode 2 is entry 19. Outside the array the
  // disabled `kNone` stands in, so callers always get a view.
  index += Layout::kViewsPerSubMode * layout.viewSubMode;
  return HasIndex(layout.views, index) ? layout.views[index] : kNone;
}

}  // namespace

const LayoutView& Layout::CurrentView() const { return ViewAt(*this, viewIndex); }

bool Layout::IsStaged() const {
  // The index is checked first because `std::bitset` does not check it in `[]`.
  return LayoutMode && HasIndex(stagedLayouts, ScreenLayoutMode) && stagedLayouts[ScreenLayoutMode];
}

bool Layout::ShowsRestPose() const {
  return viewSubMode >= kFirstRestPoseSubMode && viewSubMode <= kLastRestPoseSubMode;
}

bool Layout::SkinsModels() const {
  return !LayoutMode || (ScreenLayoutMode != kPlainLayout && !ShowsRestPose());
}

bool Layout::SkinsBumpMappedModels() const {
  return !ShowsRestPose() && !(LayoutMode && ScreenLayoutMode == kPlainLayout);
}

bool Layout::ShowsPartAnimations() const {
  // Sub-mode 18 is the odd one: it shows no part animations, though it is not a rest-pose view.
  return viewSubMode < kFirstRestPoseSubMode || viewSubMode > kLastSubModeWithoutParts;
}

std::optional<platform::Viewport> Layout::SceneViewport() const {
  if (ScreenLayoutMode == kStageLayout || ScreenLayoutMode == kMovieLayout) {
    const Rect stage = CentredInWindow(kDesignSize);
    return platform::Viewport{stage.left, stage.top, stage.Width(), stage.Height()};
  }
  if (ScreenLayoutMode != kSmallStageLayout) return std::nullopt;
  // Takes the offset of view 0 of the sub-mode, not of the current view, so the viewport stays put
  // whichever view is drawn.
  const Vector2 origin = MarginOnScreen(kSmallStage) + ViewAt(*this, 0).offset;
  return platform::Viewport{Truncate(origin.x), Truncate(origin.y), kSmallStage.width, kSmallStage.height};
}

Vector2 Layout::PrimitiveOffset() const {
  // The margin is that of the small stage, while `TextOffset` uses the design size. On a 1920 by
  // 1080 screen that is (640, 300) here and (320, 180) there, before the view's offset.
  return IsStaged() ? MarginOnScreen(kSmallStage) + CurrentView().offset : Vector2{};
}

Vector2 Layout::TextOffset() const {
  return IsStaged() ? MarginOnScreen(kDesignSize) + CurrentView().offset : Vector2{};
}

Vector2 Layout::MovieOffset() const { return LayoutMode ? Margin(WindowExtent(), kDesignSize) : Vector2{}; }

bool Layout::ShowsMovieImages(bool moviePlaying) const {
  if (!LayoutMode) return moviePlaying;
  const int kind = CurrentView().kind;
  return ScreenLayoutMode == kMovieLayout && (kind == LayoutView::kWhole || kind == LayoutView::kPreview);
}

bool Layout::ShowsCaptions(bool movieLoaded) const {
  // In the movie layout the view alone decides, and `movieLoaded` does not count.
  return LayoutMode && ScreenLayoutMode == kMovieLayout ? !KeepsTextQueue() : movieLoaded;
}

bool Layout::KeepsTextQueue() const {
  return LayoutMode && ScreenLayoutMode == kMovieLayout && CurrentView().hidesCaptions;
}

std::optional<Rect> Layout::StageFrame() const {
  if (!LayoutMode) return std::nullopt;
  if (ScreenLayoutMode == kStageLayout) return CentredInWindow(stageSize);
  if (ScreenLayoutMode == kMovieLayout) return CentredInWindow(kDesignSize);
  // The remaining staged layouts have their frame at the top left corner, not centred.
  return IsStaged() ? std::optional(Rect::At({}, stageSize)) : std::nullopt;
}

// An index outside `views` yields the disabled view, and so presents nothing.
bool Layout::Presents() const { return !LayoutMode || (CurrentView().enabled && CurrentView().window); }

std::optional<platform::PresentRegion> Layout::PresentedRegion() const {
  if (!LayoutMode || ScreenLayoutMode == kStageLayout) return std::nullopt;
  const LayoutView& view = CurrentView();
  if (ScreenLayoutMode != kMovieLayout) {
    const Rect area = Rect::At({}, view.kind == LayoutView::kWhole ? WindowExtent() : view.size);
    return platform::PresentRegion{area, area, view.window};
  }
  if (view.kind == LayoutView::kWhole) return std::nullopt;
  // Kinds 1 to 3 go on to the centred case below; the higher ones show a centred piece of
  // `previewSize`.
  if (view.kind > LayoutView::kLastCentred) {
    return platform::PresentRegion{CentredInWindow(view.previewSize), Rect::At({}, view.previewSize),
                                   view.window};
  }
  const Rect centred = CentredInWindow(view.size);
  // The right and bottom edges mirror the left and top ones. A view of 640 by 360 in a 1280 by 720
  // window has its source from (320, 180) to (960, 540).
  const Rect source = {centred.left, centred.top, KQ.WindowWidth - centred.left,
                       KQ.WindowHeight - centred.top};
  return platform::PresentRegion{source, Rect::At({}, view.size), view.window};
}

}  // namespace kq
