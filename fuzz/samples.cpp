/*
 * Builds small models, figures, a movie and a program in memory, and writes the files that they
 * refer to. The content is tied together by file names and by positions in lists, so a renamed
 * file or a reordered list has to be followed up in the other samples. The seeds are made from the
 * content itself, while targets that load a movie, a program or a model call `SaveSampleFiles`
 * first, so that the names lead to real files.
 */
#include "fuzz/samples.h"

#include "support/writers/animation_writer.h"
#include "support/writers/kqp_writer.h"
#include "support/writers/model_builder.h"
#include "support/writers/picture_writer.h"
#include "support/writers/temp_folder.h"

namespace kq::fuzz {

Model3 SampleDisplacedModel() {
  Model3 model = test::GridModel(3, 2);
  model.groups[0].texture = test::AddTexture(model, kSamplePictureFile);
  model.displacementTexture = test::AddTexture(model, kSampleBitmapFile);
  // `back` is the displacement texture just added, so this must stay behind that call. The size is
  // that of the 2 by 2 bitmap which `SaveSampleFiles` writes.
  model.textures.back().width = model.textures.back().height = 2;
  model.subdivisionPasses = 2;
  model.RenderMode = RenderMode::Displaced;
  return model;
}

KQBModel SampleFigure() {
  // There is one skin for each of the four vertices, and the third hangs on two bones. A bone's
  // keys are listed by motion: bone 0 has none in the second motion, and the elbow has none at
  // all.
  return {.vertices = {{105, 0}, {115, 0}, {115, 10}, {105, 10}},
          .colors = {{255, 0, 0, 255}},
          .uvs = {{0, 0}, {1, 1}},
          .skins = {{1}, {2}, {2, 1, 0.25f}, {1}},
          .polygons = {{.corners = {{0}, {1, 0, 1}, {2}, {3}}}, {.corners = {{0}, {2}, {3}}, .group = 1}},
          .textures = {{.used = true, .name = kSamplePictureFile, .size = {1, 1}}},
          .groups = {{}, {.texture = 0}},
          .motions = {{}, {.frames = 20}},
          .bones = {{.keys = {{{.offset = {50, 50}}}, {}}},
                    {.rest = {{100, 0}}, .keys = {{{}, {.frame = 30, .angle = 90}}, {{.scale = {2, 1}}}}},
                    {.name = "elbow", .parent = 1, .rest = {{10, 0}}}}};
}

Obj2 SampleCutOut() {
  // `SaveSampleFiles` does not write "missing.bmp", so the first key below, with image 1, shows a
  // picture that cannot be loaded.
  Obj2 object = {.images = {{kSamplePictureFile, {1, 1}}, {"missing.bmp"}}, .motions = {{.length = 30}}};
  // Relies on a new `Obj2` having a part 1 with a motion in it. The first key is at frame 5, so
  // the motion begins before any key of this part.
  object.parts[1].motions[0] = {{.frame = 5, .position = {0, 0}, .image = 1},
                                {.frame = 15, .position = {128, 0}, .rotation = 45, .image = 0}};
  object.parts.push_back(
      {.name = "hand", .parent = 1, .motions = {{{.frame = 0}, {.frame = 29, .scale = {2, 2}}}}});
  return object;
}

MovieContent SampleMovie() {
  // All tracks share these keys. Value 1 is also the position of the chime and of the caption that
  // is not empty, and frame 29 is the last of the movie's 30.
  const std::vector<MovieKey> keys = {{.frame = 0},
                                      {.frame = 10, .value = 1, .position = {5, 5, 5}},
                                      {.frame = 29, .visible = false, .rotation = {0, 0, 90}}};
  MovieContent movie = {.frameCount = 30,
                        .sounds = {{}, {.name = "chime", .file = "missing.wav"}},
                        .captions = {"", "キャプション"},
                        .nextMovie = "Movie.KQV"};
  // The cut-out track names no file; the movie's fuzz target loads the sample cut-out before the
  // movie.
  movie.tracks = {{.kind = TrackKind::Image, .keys = keys, .file = kSamplePictureFile},
                  {.kind = TrackKind::CutOut, .keys = keys},
                  {.kind = TrackKind::BoneModel2D, .keys = keys, .file = kSampleFigureFile},
                  {.kind = TrackKind::Model, .keys = keys, .file = kSampleModelFile, .shadowKind = 1},
                  {.kind = TrackKind::Camera, .keys = keys},
                  {.kind = TrackKind::Color, .keys = keys},
                  {.kind = TrackKind::SoundEvent, .keys = keys},
                  {.kind = TrackKind::Caption, .keys = keys}};
  return movie;
}

Program SampleProgram() {
  using enum Opcode;
  const std::vector<Instruction> main = {
      {ModelLoad, {0, 0}, kSampleModelFile},
      {PictureLoad, {0}, kSamplePictureFile},
      {Set, {0, 0, 0}},
      {Calc, {0, 0, 0, 1, 1}},
      {ModelMotion, {0, 0, 0}, "", {-1, -1, 0, -1, -1}},
      {ModelRenderMode, {0, 0, 4}},
      {ObjectPosition, {0, 0, 1, 2, 3}, "", {-1, -1, 0, -1, -1}},
      {CameraEye, {0, 0, 5, -10}},
      {Print, {10, 10}, "表示"},
      {Record, {0, 1, 2, 3}},
      {Call, {1, 0, 1}},
      {WaitFrame},
      {If, {0, 0, 2, 100, 3}, "", {-1, 0, -1, -1, -1}},
  };
  const std::vector<Instruction> other = {
      {KeyIf, {0, 32, 1}}, {ChangeDir, {}, "."}, {ObjectRotation, {0, 0, 0, 90}}};
  return {.variables = {{.name = "count"}, {.name = "name", .type = VariableType::Text, .text = "文字"}},
          .routines = {{"main", main}, {"other", other}}};
}

// The names are relative, so a fuzz target must create its `FreshLibrary` first: that empties the
// data folder and makes it the current directory.
void SaveSampleFiles() {
  test::SaveFile(kSampleModelFile, test::WriteKqp(test::ArmModel()));
  test::SaveFile(kSampleFigureFile, test::WriteKqb(SampleFigure()));
  test::SaveFile(kSampleCutOutFile, test::WriteKqa(SampleCutOut()));
  // One texel, as the `size` {1, 1} in the sample figure and cut-out says.
  test::SaveFile(kSamplePictureFile, test::WriteKqi(test::SolidBitmap({1, 1}, 0xFF00FF00)));
  test::SaveFile(kSampleBitmapFile, test::WriteBmp(test::PaintBitmap({2, 2}, [](int x, int y) {
                   return x == y ? 0xFFFFFFFF : 0xFF000000;
                 })));
}

}  // namespace kq::fuzz
