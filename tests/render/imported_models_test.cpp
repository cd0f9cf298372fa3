/*
 * Writes models in several import formats, plays each in a small movie and compares the player's
 * picture with that of the same shape from a KQP file. `Show` does the whole round: it saves the
 * model and a movie that names it, starts the player or loads the movie into the running one, and
 * returns the picture.
 */
#include "anim/movie_loader.h"
#include "support/player_test.h"
#include "support/writers/animation_writer.h"
#include "support/writers/import_writer.h"
#include "support/writers/kqp_writer.h"
#include "support/writers/model_builder.h"

namespace kq::test {
namespace {

constexpr Argb kGrey = 0xFF808080;
// The first movie fades in, and a picture taken earlier would be too dark to compare.
constexpr int kFadeInFrames = 36;

class ImportedModels : public PlayerTest {
 protected:
  // A wall on the left that faces the eye, and one on the right that faces away.
  static Model3 Walls(bool withTheRightOne) {
    Model3 model;
    // The wall's slanted side makes a mirrored or flipped import visible.
    AddFace(model, {{-8, 1, 2}, {-8, 6, 2}, {-2, 6, 2}, {-3, 1, 2}});
    if (withTheRightOne) AddFace(model, {{2, 1, 2}, {8, 1, 2}, {8, 6, 2}, {2, 6, 2}});
    return model;
  }

  platform::Bitmap Show(const std::string& name, const FileBytes& file) {
    SaveFile(DataFolder() / name, file);
    SaveFile(
        DataFolder() / "Movie.KQV",
        WriteKqv({.tracks = {{.kind = TrackKind::Camera, .keys = {{.position = {0, 0, -30}}}},
                             {.kind = TrackKind::Model, .keys = {{.position = {1, -2, 0}}}, .file = name}}}));
    // The player starts once in each test; later calls only load the new movie, and need no wait
    // for the fade.
    if (KQ.device) {
      MovieLoad("Movie.KQV");
    } else {
      EXPECT_TRUE(Start());
      RunFrames(kFadeInFrames);
    }
    RunFrames(2);
    return Picture();
  }
};

TEST_F(ImportedModels, EachFormatIsDrawnAsTheSameShapeFromAKqpFile) {
  const platform::Bitmap expected = Show("own.kqp", WriteKqp(Walls(false)));
  const platform::Rect wall = BoundsOfInk(expected, kGrey);
  const Argb lit = expected.At((wall.left + wall.right) / 2, (wall.top + wall.bottom) / 2);
  // The wall must be brighter than the background's 0x80 = 128, or the comparisons below would
  // prove little.
  ASSERT_GT(lit & 0xFF, 130U);

  for (const ImportFormat& format : ImportFormats()) {
    const bool doubleSided = format.name.ends_with("dxf") || format.name.ends_with("rok");
    // The right wall must be culled, so the reference leaves it out. The two formats drawn from
    // both sides would show it, and are written without it.
    Model3 model = Walls(!doubleSided);
    // Without normals in the file, the lighting has to come out right from the faces alone.
    model.normals.clear();
    EXPECT_TRUE(PicturesAgree(Show(format.name, format.write(model)), expected, 3, 20)) << format.name;
  }
}

// A body of some 80 MB, of which the compressed form was once refused.
TEST_F(ImportedModels, ACompressedFileIsDrawnAsItsText) {
  const platform::Bitmap text = Show("text.x", WriteLargeX(5'000'000, 60'000));
  // At least a tenth of the picture must be model, so that two failed loads cannot pass as equal.
  ASSERT_LT(CountPixels(text, kGrey), KQ.WindowWidth * KQ.WindowHeight * 9 / 10);
  EXPECT_TRUE(PicturesAgree(Show("packed.x", WriteLargeX(5'000'000, 60'000, {.compressed = true})), text, 0));
}

TEST_F(ImportedModels, AFailedImportLeavesTheMoviePlaying) {
  // The text breaks off inside the mesh, so nothing but background may show.
  EXPECT_EQ(CountPixels(Show("bad.x", ByteWriter().Text("xof 0303txt 0032 Mesh {").bytes), kGrey),
            KQ.WindowWidth * KQ.WindowHeight);
  EXPECT_EQ(KQ.Movie->MovieState, MovieState::Playing);
}

}  // namespace
}  // namespace kq::test
