// What the library draws for an editor, and the player never asks for.
#include "anim/movie_record.h"
#include "core/frame_clock.h"
#include "render/scene_renderer.h"
#include "support/render_test.h"

namespace kq::test {
namespace {

using platform::Rect;

class EditorViews : public RenderTest {
 protected:
  // Each call draws a new frame, so a change to `KQ.layout` or to an object shows in the next
  // `Ink()`. The result is the box round the pixels that differ from the background, and equals
  // `Rect{}` when there are none.
  Rect Ink() { return BoundsOfInk(Frame(), kBackground); }

  // An unlit quad of side 2, drawn from its faces, at x = 0 at rest and at x = 5 now.
  static Model3 MovedQuad(VertexSkin skin = BoundTo(1)) {
    Model3 model;
    AddGrid(model, {}, {2, 2}, 1, 1, {.skin = skin});
    // The quad's vertices hang on bone 1, so this one key decides where it stands: x from -1 to 1
    // at rest, and from 4 to 6 when posed. The two boxes do not overlap, so one `Ink()` tells
    // which pose was drawn.
    model.bones[1].tracks[0][0].translation = {5, 0, 0};
    model.animate = true;
    model.lighting = 0;
    model.RenderMode = RenderMode::Faces;
    return model;
  }

  // An editor's window: as large as the screen, with 2D drawing in pixels.
  void FillScreen() {
    KQ.WindowWidth = KQ.ScreenWidth = 1400;
    KQ.WindowHeight = KQ.ScreenHeight = 800;
    KQ.textScaling = false;
    parameters.backBufferSize = {1400, 800};
    // The sizes above reach the back buffer only through the reset, so it comes last.
    ResetDevice();
  }
};

TEST_F(EditorViews, SomeLayoutsAndSubModesShowTheRestPose) {
  Model3 quad = MovedQuad();
  quad.groups[0].DoubleSided = true;
  KQL::OBJECT& object = Place(std::move(quad));
  // Where the front stands, and where the back faces stand when seen from behind: at rest whenever the model
  // is not skinned, and in the rest-pose sub-modes even when it is.
  const std::tuple<bool, int, int, float, float> cases[] = {{false, kPlainLayout, 14, 5, 0},
                                                            {true, kPlainLayout, 0, 0, 0},
                                                            {true, 1, 13, 5, 5},
                                                            {true, 1, 14, 0, 0},
                                                            {true, 1, 17, 0, 0},
                                                            {true, 1, 18, 5, 5}};
  // Sub-modes 14 and 17 are the two ends of what is tested at rest, and 13 and 18 lie just outside
  // them. With the layout off, sub-mode 14 leaves the front in its pose but puts the back faces at
  // rest.
  for (const auto& [on, screen, subMode, front, back] : cases) {
    KQ.layout = {.LayoutMode = on, .ScreenLayoutMode = screen, .viewSubMode = subMode};
    // The case before this one left the object turned round.
    object.rotation.aboutY = 0;
    EXPECT_EQ(Ink(), Area(front - 1, 1, front + 1, -1)) << screen << ", " << subMode;
    object.rotation.aboutY = 180;
    // Half a turn takes x to -x, so back faces posed at 5 show from -6 to -4.
    EXPECT_EQ(Ink(), Area(-back - 1, 1, -back + 1, -1)) << screen << ", " << subMode << ", from behind";
  }
}

TEST_F(EditorViews, TheSceneIsDrawnOnTheStageAndTheOverlayOnTheWholeWindow) {
  FillScreen();
  // At 100 units a side the quad is larger than the window, so the ink ends where the stage cuts
  // it off.
  ModelOf(Place(QuadModel(100))).groups[0].colour = {255, 0, 0, 255};
  KQ.layout.views[0].offset = {10, -20};
  // A stage of 1280 by 720 in the middle of 1400 by 800 starts at (60, 40) and ignores the view's
  // offset. The small one, 640 by 480, would start at (380, 160), and the offset of (10, -20)
  // moves it to (390, 140).
  const std::pair<int, Rect> cases[] = {{kStageLayout, {60, 40, 1340, 760}},
                                        {kMovieLayout, {60, 40, 1340, 760}},
                                        {kSmallStageLayout, {390, 140, 1030, 620}}};
  for (const auto& [screen, stage] : cases) {
    KQ.layout.ScreenLayoutMode = screen;
    EXPECT_EQ(Ink(), stage) << screen;
    // The stage's viewport must not outlive the scene, since the overlay is drawn on all 1400
    // pixels.
    EXPECT_EQ(device().GetViewport().width, 1400);
  }
}

TEST_F(EditorViews, TheStageIsFramedAndTextMovesWithIt) {
  FillScreen();
  PrintText(0, 0, "■");
  const Rect text = Ink();
  // The row y = 300 crosses the left and right sides of each stage tried here, so a white pixel at
  // x is a side of the frame.
  const auto framedSide = [&](int x) { return PixelIs(Frame(), {x, 300}, kWhite); };
  KQ.layout = {.LayoutMode = true, .ScreenLayoutMode = kStageLayout, .stageSize = {400, 300}};
  // 400 pixels in the middle of 1400 run from 500 to 900.
  EXPECT_TRUE(framedSide(500) && framedSide(900));
  KQ.layout.ScreenLayoutMode = kMovieLayout;
  EXPECT_TRUE(framedSide(60) && framedSide(1340));

  KQ.layout.ScreenLayoutMode = 5;
  // Layout 5 gets a stage only through this bit. Its left side is at 380 plus the offset of 10,
  // and its right side 400 pixels further on, at 790.
  KQ.layout.stagedLayouts.set(5);
  KQ.layout.views[0].offset = {10, 20};
  EXPECT_TRUE(framedSide(390) && framedSide(790));
  PrintText(0, 0, "■");
  const Rect all = Ink();
  // Text moves by the margin of the 1280 by 720 stage plus the view's offset, not by the frame's
  // left side: 60 + 10 = 70 across and 40 + 20 = 60 down.
  EXPECT_EQ(all.left, text.left + 70);
  EXPECT_EQ(all.top, text.top + 60);
}

TEST_F(EditorViews, TheMovieLayoutCentresImagesAndCaptionsInTheViewsThatShowThem) {
  FillScreen();
  SaveFile("red.bmp", WriteBmp(SolidBitmap({16, 16}, kRed)));
  LoadImage(KQ.ImageHandle[0], "red.bmp");
  // The caption track's value of 1 picks the second entry; the first is empty and would leave
  // nothing to see.
  KQ.Movie->captions = {"", "■"};
  KQ.Movie->tracks = {{.keys = {{.position = {100, 100}}}, .file = "red.bmp"},
                      {.kind = TrackKind::Caption, .keys = {{.value = 1}}}};
  KQ.layout = {.LayoutMode = true, .ScreenLayoutMode = kMovieLayout};
  // The image stands at (100, 100) in the movie, and the stage's margin of (60, 40) takes it to
  // (160, 140).
  constexpr platform::Point kImage = {160, 140}, kCaption = {705, 700};
  EXPECT_TRUE(PixelIs(Frame(), kImage, kRed));
  EXPECT_TRUE(PixelIs(Picture(), kCaption, kWhite));

  KQ.layout.views[0] = {.kind = 1, .hidesCaptions = true};
  PrintText(0, 0, "kept");
  EXPECT_TRUE(PixelIs(Frame(), kImage, kBackground));
  EXPECT_TRUE(PixelIs(Picture(), kCaption, kBackground));
  // The frames drawn since have not taken the text out of the queue.
  EXPECT_EQ(Renderer.text.TextQueue.size(), 1);
}

TEST_F(EditorViews, TheSkinWeightViewColoursByTheSelectedBone) {
  Model3 source = MovedQuad({.bone0 = 1, .bone1 = 2, .weight = 0.75f});
  source.animate = false;
  AddBone(source, 1, {});
  source.groups[0].DoubleSided = true;
  KQL::OBJECT& object = Place(source);
  ModelOf(object).FillMode = ModelFill::SkinWeights;
  // Fronts mix red and blue by the weights, at a brightness of 0xC4 = 196: 0.75 * 196 = 147 = 0x93
  // and 0.25 * 196 = 49 = 0x31. Selecting either bone of the pair gives this same mix, while a
  // bone outside it gives grey. Backs turn red only for the first bone of the pair.
  const std::tuple<int, Argb, Argb> cases[] = {
      {0, 0xFFC4C4C4, kWhite}, {1, 0xFF930031, kRed}, {2, 0xFF930031, kWhite}, {3, 0xFFC4C4C4, kWhite}};
  for (const auto& [bone, front, back] : cases) {
    Renderer.SelectedBone = bone;
    object.rotation = {};
    EXPECT_TRUE(PixelIs(Frame(), At(0, 0), front)) << bone;
    object.rotation.aboutY = 180;
    EXPECT_TRUE(PixelIs(Frame(), At(0, 0), back)) << bone;
  }
}

TEST_F(EditorViews, Object252IsAClearShellInFrontOfItsSurface) {
  Model3 wall = MovedQuad();
  wall.animate = false;
  while (ObjectCount() < 252) ObjectGet(ObjectCreate())->modelId = -1;
  // The fillers without a model take numbers 0 to 251, so this wall becomes object 252.
  Place(wall);
  KQL::OBJECT& other = Place(wall, {0, 0, -0.05f});
  EXPECT_EQ(Ink(), Rect{}) << "it hides what is drawn behind it later";
  // The shell lies between 0.05 and 0.15 in front of the wall: at the first distance the other
  // quad was behind it, and here it is clear of it.
  other.position.z = -0.15f;
  EXPECT_EQ(Ink(), Area(-1, 1, 1, -1));
}

TEST_F(EditorViews, TheScreenTestGoesByTheObjectsOriginWithAMargin) {
  // Without perspective the limits do not change with depth. The screen ends at x = 16 and y = 9,
  // so x = 22 is 1.375 half-widths out and still kept, while 23 is 1.44 and dropped. The margin is
  // wider below than above: y = -17 is kept, but 13 is not.
  device().SetTransform(platform::Transform::Projection, MatrixScaling({1 / 16.0f, 1 / 9.0f, 1}));
  KQL::OBJECT& object = Place(QuadModel());
  const std::pair<Vector3, bool> cases[] = {{{22, 0, 0}, false},  {{23, 0, 0}, true},   {{-22, 0, 0}, false},
                                            {{-23, 0, 0}, true},  {{0, 12, 0}, false},  {{0, 13, 0}, true},
                                            {{0, -17, 0}, false}, {{0, -18, 0}, true},  {{0, 0, 450}, false},
                                            {{0, 0, 451}, true},  {{0, 0, -55}, false}, {{0, 0, -56}, true}};
  for (const auto& [position, off] : cases) {
    object.position = position;
    for (const bool tested : {true, false}) {
      object.screenTest = tested;
      Frame();
      // The list of opaque draws outlives the frame, so it shows whether the object was queued
      // even where no pixel could.
      EXPECT_EQ(Renderer.opaque.empty(), tested && off)
          << position.x << " " << position.y << " " << position.z;
    }
  }
}

TEST_F(EditorViews, AShadowMeshCastsTheShadowInItsModelsPlace) {
  Model3 source = MovedQuad();
  source.ShadowKind = ShadowKind::Planar;
  source.ShadowMesh = {.enabled = true,
                       .points = {{{0, 1, 3}}, {{2, 1, 3}}, {{2, 1, 0}}, {{0, 1, 0}}},
                       .faces = {{.cornerCount = 4, .corners = {{{0}, {1}, {2}, {3}}}}}};
  const KQL::OBJECT& object = Place(source);
  // From above the upright quad is seen edge on, so the ink is the shadow alone.
  LookFromAbove();
  EXPECT_EQ(Ink(), Area(5, 3, 7, 0));
  // `Place` took a copy of `source`, so the change has to go to the placed model.
  ModelOf(object).animate = false;
  EXPECT_EQ(Ink(), Area(0, 3, 2, 0));
}

TEST_F(EditorViews, BatchedLinesWaitForTheFlushOrAFullBatch) {
  const auto drawLines = [&](int y, int count) {
    for (int line = 0; line < count; ++line) DrawLine2D({{0, y}}, {{200, y}});
  };
  // Lines outside a batch go straight onto the picture, so it is cleared once here and then only
  // read with `Picture()`; another `Frame()` would wipe them.
  Frame();
  BeginLineBatch();
  // Drawing coordinates are twice the pixels here, so y = 20 lands on row 10 and x = 200 on column
  // 100. The line at y = 40 is the 5000th and fills the batch; the one at y = 60 starts the next.
  drawLines(20, 4999);
  EXPECT_TRUE(PixelIs(Picture(), {50, 10}, kBackground));
  drawLines(40, 1);
  drawLines(60, 1);
  EXPECT_TRUE(PixelIs(Picture(), {50, 20}, kWhite));
  EXPECT_TRUE(PixelIs(Picture(), {50, 30}, kBackground));
  FlushLineBatch();
  // The flush also ends the batch, so this line shows without another flush.
  drawLines(80, 1);
  for (const int y : {30, 40}) EXPECT_TRUE(PixelIs(Picture(), {50, y}, kWhite));
}

TEST_F(EditorViews, AHeldFrameKeepsItsPosesAndAFrozenOneIsEmpty) {
  KQL::OBJECT& object = Place(MovedQuad());
  const Rect before = Ink();
  SetFrameHold(true);
  // Drawn afresh, the quad would now stand at x = 0 instead of 5.
  object.position.x = -5;
  PrintText(0, 0, "dropped");
  EXPECT_EQ(Ink(), before);

  SetFrameHold(false);
  KQ.frozen = true;
  PrintText(0, 0, "not drawn");
  EXPECT_EQ(Ink(), Rect{});
}

}  // namespace
}  // namespace kq::test
