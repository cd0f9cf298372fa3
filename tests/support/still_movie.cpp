/*
 * Writes a small movie with its model and pictures, and later probes one pixel for each thing it
 * shows. The colours are shared by both halves, so a change to one reaches the files and the check
 * alike. The track positions and the probed points are separate numbers and have to be kept in
 * step by hand.
 */
#include "support/still_movie.h"

#include "support/writers/animation_writer.h"
#include "support/writers/kqp_writer.h"
#include "support/writers/model_builder.h"
#include "support/writers/picture_writer.h"
#include "support/writers/temp_folder.h"

namespace kq::test {
namespace {

constexpr Argb kModelColor = 0xFF00FF00, kPictureColor = 0xFFFF0000, kCaptionColor = 0xFFFFFFFF;

}  // namespace

void SaveStillMovie() {
  SaveFile("model.bmp", WriteBmp(SolidBitmap({4, 4}, kModelColor)));
  SaveFile("picture.bmp", WriteBmp(SolidBitmap({64, 64}, kPictureColor)));
  Model3 box = BoxModel(6);
  box.groups[0].colour = kFullColour;
  // The texture has to be added and assigned before the model is written.
  box.groups[0].texture = AddTexture(box, "model.bmp");
  SaveFile("box.kqp", WriteKqp(box));
  MovieContent movie = {.frameCount = 1000,
                        .tracks = {{.kind = TrackKind::Camera, .keys = {{.position = {-10, 10, -30}}}},
                                   {.kind = TrackKind::Model, .keys = {{}}, .file = "box.kqp"},
                                   {.keys = {{.position = {160, 90}}}, .file = "picture.bmp"},
                                   {.kind = TrackKind::Caption, .keys = {{.value = 1}}}}};
  // WriteKqv leaves out entry 0, so the caption track's value of 1 means the first real caption.
  // Solid squares give the probe a filled area to hit.
  movie.captions = {"", "■■■■■"};
  SaveFile("Movie.KQV", WriteKqv(movie));
}

testing::AssertionResult ShowsStillMovie(const platform::Bitmap& picture) {
  // Lighting changes the model's green, so it gets wide limits: green from 135 up, red and blue up
  // to 120. The red picture could not pass for it.
  constexpr int kShadingTolerance = 120;
  const auto shows = [&](platform::Point at, Argb color, int tolerance) {
    return PixelIs(
        picture,
        {at.x * picture.size.width / kDesignSize.width, at.y * picture.size.height / kDesignSize.height},
        color, tolerance);
  };
  if (auto model = shows({640, 360}, kModelColor, kShadingTolerance); !model) return model;
  if (auto image = shows({160, 90}, kPictureColor, 2); !image) return image;
  return shows({580, 660}, kCaptionColor, 2);
}

}  // namespace kq::test
