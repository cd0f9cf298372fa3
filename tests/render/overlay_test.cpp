/*
 * Draws through the renderer and checks the finished picture by single pixels, pixel counts or the
 * bounds of what differs from the background. Positions are given in a design space of 1280 by 720
 * while the picture has 640 by 360 pixels, so the expected places are half the given ones. Ink()
 * draws a new frame and measures it, after which Picture() gives that frame for closer checks.
 */
#include "anim/kqb_pose.h"
#include "anim/kqb_slots.h"
#include "anim/movie_record.h"
#include "anim/obj2_pose.h"
#include "anim/obj2_table.h"
#include "core/light.h"
#include "render/primitives.h"
#include "render/text.h"
#include "support/render_test.h"
#include "support/writers/animation_writer.h"

namespace kq::test {
namespace {

using platform::Bitmap;
using platform::Rect;

class Overlay : public RenderTest {
 protected:
  // 80 by 40: red on the left, green on the right.
  Overlay() {
    // Two colours tell the ends apart, so a wrong turn or a mirrored image shows as well as a
    // wrong place.
    SaveFile("flag.kqi", WriteKqi(PaintBitmap({80, 40}, [](int x, int) { return x < 40 ? kRed : kGreen; })));
  }

  Rect Ink() { return BoundsOfInk(Frame(), kBackground); }

  Rect InkOfText(const char* text) {
    PrintText(100, 50, "%s", text);
    return Ink();
  }
};

TEST_F(Overlay, EachBlendModeHoldsForOneQuad) {
  // At half alpha the quad brings 50 red and 32 blue to a background of 128 blue. Alpha gives 50
  // and 64 + 32 = 96, AdditiveByAlpha 50 and 160, SubtractiveByAlpha 0 and 96. Additive leaves the
  // alpha out: 100 and 192.
  const std::pair<BlendMode2D, Argb> cases[] = {{BlendMode2D::Alpha, 0xFF320060},
                                                {BlendMode2D::AdditiveByAlpha, 0xFF3200A0},
                                                {BlendMode2D::SubtractiveByAlpha, 0xFF000060},
                                                {BlendMode2D::Additive, 0xFF6400C0}};
  for (const auto& [mode, expected] : cases) {
    Frame();
    SetBlendMode2D(mode);
    DrawPictureQuad({{{0, 0}, {640, 0}, {640, 720}, {0, 720}}}, 0x80640040);
    DrawPictureQuad({{{640, 0}, {1280, 0}, {1280, 720}, {640, 720}}}, 0x80640040);
    EXPECT_TRUE(PixelIs(Picture(), {319, 359}, expected));
    // The second quad was drawn without setting a mode, so it must come out as plain Alpha. The
    // two pixels touch the seam at 640 / 2 from either side.
    EXPECT_TRUE(PixelIs(Picture(), {320, 0}, 0xFF320060));
  }
}

TEST_F(Overlay, TheFadeCoversEverything) {
  for (const auto& [level, color] :
       {std::pair<float, Argb>{0, kBlack}, {0.5f, 0xFF000040}, {1, kBackground}}) {
    SetFadeLevel(level);
    // The text must vanish under the black; at the other levels it would spoil the count.
    if (level == 0) PrintText(0, 0, "text");
    EXPECT_EQ(CountPixels(Frame(), color, 1), 640 * 360) << level;
  }
}

TEST_F(Overlay, TextIsJapaneseInFixedCellsAndIsDrawnOnce) {
  KQ.textSize = 4;  // 42 pixels at half the design size
  const Rect one = InkOfText("国");
  // The cell starts at (50, 25) and is 42 pixels a side, so the ink may reach 92 and 67.
  EXPECT_THAT(one, testing::FieldsAre(testing::AllOf(testing::Ge(50), testing::Le(57)),
                                      testing::AllOf(testing::Ge(25), testing::Le(31)),
                                      testing::AllOf(testing::Ge(85), testing::Le(92)),
                                      testing::AllOf(testing::Ge(61), testing::Le(67))));
  const Bitmap country = Picture();
  EXPECT_GT(CountPixels(country, kWhite), 100);
  InkOfText("囲");
  EXPECT_NE(Picture().pixels, country.pixels) << "not a box for a missing glyph";

  // The half-width i and ｱ take 21 pixels each, together as much as あ alone.
  EXPECT_EQ(InkOfText("iｱ国").right, one.right + 42);
  EXPECT_EQ(InkOfText("あ国").right, one.right + 42);
  EXPECT_EQ(InkOfText("\r\n国").top, one.top + 42);
  EXPECT_EQ(Ink(), Rect{});

  SetTextColor(0, 255, 0, 255);
  ResetDevice();
  EXPECT_EQ(InkOfText("国"), one);
  EXPECT_GT(CountPixels(Picture(), kGreen), 100);
}

TEST_F(Overlay, ACaptionIsPlacedByItsLengthInShiftJis) {
  KQ.Movie->loaded = true;
  KQ.Movie->captions = {"", "■■■■■"};
  KQ.Movie->tracks = {{.kind = TrackKind::Caption, .keys = {{.value = 1}}}};
  const Rect ink = Ink();
  // Five squares are ten bytes in Shift_JIS but fifteen in UTF-8, and 560 is 640 - 10 × 8.
  EXPECT_NEAR(ink.left, 560 / 2.0 + 2, 2);
  EXPECT_NEAR(ink.top, 640 / 2.0 + 2, 2);
  // The value is an index into the captions; 16 is past the two there are.
  KQ.Movie->tracks[0].keys[0].value = 16;
  EXPECT_EQ(Ink(), Rect{});
}

TEST_F(Overlay, AnImageTrackIsCentredTurnedScaledAndTinted) {
  LoadImage(KQ.ImageHandle[0], "flag.kqi");
  KQ.Movie->MovieState = MovieState::Playing;
  KQ.Movie->tracks = {
      {.keys =
           {{.position = {400, 300}, .rotation = {0, 0, 90}, .scale = {2, 1}, .color = {128, 999, 0, 255}}},
       .file = "flag.kqi"}};
  // Scaled to 160 by 40, then turned to 40 by 160 round (400, 300): 380 to 420 across and 220 to
  // 380 down, halved.
  EXPECT_EQ(Ink(), (Rect{190, 110, 210, 190}));
  // The turn brings the red end to the top. Red is dimmed to 128, and the 999 for green counts as
  // full.
  EXPECT_TRUE(PixelIs(Picture(), {200, 130}, 0xFF800000));
  EXPECT_TRUE(PixelIs(Picture(), {200, 170}, kGreen));

  MovieKey& key = KQ.Movie->tracks[0].keys[0];
  key.scale.x = NAN;
  EXPECT_EQ(Ink(), Rect{});
  key = {.visible = false};
  EXPECT_EQ(Ink(), Rect{});
}

TEST_F(Overlay, ACutOutPartHangsFromItsParentByItsPivot) {
  Obj2 figure;
  figure.images = {{"flag.kqi", {0, 20}}};
  figure.parts.resize(3);
  figure.parts[1].motions = {{{.visible = 0, .position = {100, 0}, .rotation = 90}}};
  figure.parts[2] = {.parent = 1, .motions = {{{.position = {40, 0}}}}};
  SaveFile("figure.kqa", WriteKqa(figure));
  SetObj2Position(GetObj2(Obj2_Load(KQ.DataFolder, "figure.kqa")), {320, 240});
  UpdateAllObj2();
  // The hidden parent still passes on its place and turn: its child's 40 to the right become 40
  // down, to (420, 280), and the flag hangs 80 further down from there.
  EXPECT_EQ(Ink(), (Rect{200, 140, 220, 180}));
  EXPECT_TRUE(PixelIs(Picture(), {210, 150}, kRed));
}

TEST_F(Overlay, ABoneModelIsDrawnSkinnedInItsGroupsOrItsVerticesColours) {
  KQBModel square = {.vertices = {{0, 0}, {100, 0}, {100, 100}, {0, 100}},
                     .colors = {{255, 0, 0, 255}},
                     .uvs = {{}},
                     .skins = {{}, {.bone1 = 1}, {.bone1 = 1}, {}},
                     .polygons = {{.corners = {{0}, {1}, {2}, {3}}}},
                     .groups = {{.color = {0, 255, 0, 255}}}};
  square.bones[1].keys = {{{.offset = {60, 0}}}};
  SaveFile("square.kqb", WriteKqb(square));
  ASSERT_TRUE(LoadKQB(3, "square.kqb"));
  KQBModel& model = *LoadedKQBModel(3);
  SetKQBPosition(&model, {200, 100});
  SkinKQBModels();
  // Bone 1 moves the right-hand corners by 60, so the square becomes 160 by 100 from (200, 100).
  EXPECT_EQ(Ink(), (Rect{100, 50, 180, 100}));
  EXPECT_EQ(CountPixels(Picture(), kGreen), 80 * 50);
  model.switches.vertexColors = 1;
  EXPECT_EQ(CountPixels(Frame(), kRed), 80 * 50);
  model.viewMode = KQBViewMode::BoneWeights;
  model.selectedBone = 1;
  EXPECT_TRUE(PixelIs(Frame(), {100, 75}, 0xFFC8C8C8));
  // This pixel lies just inside the edge of full weight, hence the tolerance.
  EXPECT_TRUE(PixelIs(Picture(), {179, 75}, kRed, 4));
}

}  // namespace
}  // namespace kq::test
