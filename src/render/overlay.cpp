/*
 * Paints the 2D layer in a fixed order in which later calls cover earlier ones, so moving a call
 * in RenderOverlay changes what lies on top. Movie images and the fade are built here as quads for
 * DrawPictureQuad; the rest is left to other modules.
 */
#include "render/overlay.h"

#include "anim/movie_playback.h"
#include "core/light.h"
#include "core/numeric.h"
#include "render/figure_drawing.h"
#include "render/key_animation_drawing.h"
#include "render/scene_renderer.h"

namespace kq {
namespace {

void DrawImageTrack(int index, const MovieTrack& track) {
  const TrackValues& values = InterpolateMovieTrack(index, track.segment.key, track.segment.fraction);
  const Matrix place =
      ComposeTransformDegrees({values.position.x, values.position.y, 0}, {.aboutZ = -values.rotation.z},
                              {values.scale.x, values.scale.y, 0});
  // Corners are measured from the picture's centre, so it scales and turns about that point: a
  // picture of 100 by 40 spans -50 to 50 and -20 to 20 before `place` is applied.
  const Vector2 half = GetImageSize(KQ.ImageHandle[index]) * 0.5f;
  const auto corner = [&](float x, float y) {
    const Vector3 placed = TransformPoint({x, y, 0}, place);
    return WholeUnits(Vector2{placed.x, placed.y} + KQ.layout.MovieOffset());
  };
  SetImageTexture(KQ.ImageHandle[index]);
  DrawPictureQuad(
      {corner(-half.x, -half.y), corner(half.x, -half.y), corner(half.x, half.y), corner(-half.x, half.y)},
      ClampedColor(values.color));
}

void DrawMovieImages(const Movie& movie) {
  // One index serves both the track and its image handle, so the two arrays must keep the same
  // order.
  for (int index = 0; index < std::ssize(movie.tracks); ++index) {
    const MovieTrack& track = movie.tracks[index];
    if (track.kind == TrackKind::Image && KQ.ImageHandle[index] != kNoImage && track.CurrentKey().visible &&
        !track.file.empty()) {
      DrawImageTrack(index, track);
    }
  }
}

void DrawFade() {
  // A level of 1 gives opacity 0 and draws nothing; a level of 0 gives 255, a black screen.
  const int opacity = 255 - ClampChannel(LightParams.fadeLevel * 255);
  if (opacity == 0) return;
  const auto [width, height] = kDesignSize;
  SetImageTexture(kNoImage);
  DrawPictureQuad({{{0, 0}, {width, 0}, {width, height}, {0, height}}}, MakeArgb(opacity, 0, 0, 0));
}

}  // namespace

void RenderOverlay() {
  TheDevice().SetSamplerState(0, &platform::Sampler::minFilter, platform::Filter::None);
  TheDevice().SetSamplerState(0, &platform::Sampler::magFilter, platform::Filter::None);
  DrawKQBModels();
  DrawAllObj2();
  if (KQ.layout.ShowsMovieImages(KQ.Movie->MovieState == MovieState::Playing)) DrawMovieImages(*KQ.Movie);
  if (const std::optional<platform::Rect> frame = KQ.layout.StageFrame()) {
    SetImageTexture(kNoImage);
    DrawRect2D(*frame, kOpaqueWhite);
  }
  DrawAnimationTracks();
  RenderParticles();
  SetImageTexture(kNoImage);
  DrawTextQueue();
  DrawFade();
}

}  // namespace kq
