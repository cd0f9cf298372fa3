/*
 * Checks how models, their shadows and their outlines are drawn, mostly by comparing pixels with
 * values worked out by hand. `ModelDrawing` builds a model, sets its render mode and draws it
 * alone through `FrameOf`; the picture drawn from the faces is the reference for the prepared
 * modes. `Shadows` uses a cube whose pose stands 5 units from its rest place, so that a shadow
 * tells which of the two it follows. The view has no perspective and 20 pixels to a unit.
 */
#include "render/model_drawing.h"

#include "core/camera.h"
#include "model/model_table.h"
#include "model/model_update.h"
#include "support/fakes.h"
#include "support/render_test.h"

namespace kq::test {
namespace {

using platform::Bitmap;

constexpr Color kHalfRed = {255, 0, 0, 128}, kHalfGreen = {0, 255, 0, 128};

class ModelDrawing : public RenderTest {
 protected:
  static Model3 InMode(Model3 model, RenderMode mode) {
    // Filled for each mode, so that a test can pass one model through all of them, the sub-mesh
    // mode included.
    FillSubMeshes(model);
    model.RenderMode = mode;
    return model;
  }

  static Model3 Unlit(Model3 model, Color colour) {
    model.lighting = 0;
    model.groups[0].colour = colour;
    return model;
  }

  // Red in its left half, green in its right.
  static Model3 Textured(Model3 model) {
    SaveFile("halves.bmp", WriteBmp(PaintBitmap({16, 16}, [](int x, int) { return x < 8 ? kRed : kGreen; })));
    model.groups[0].texture = AddTexture(model, "halves.bmp");
    // 153 is 0.6 of 255, which leaves room for the ambient 0.2: the sum of 0.8 is 204 = 0xCC and
    // is not cut off at white.
    model.groups[0].colour = {153, 153, 153, 255};
    return model;
  }

  Bitmap FrameOf(Model3 model) {
    // What earlier calls placed is removed first, so a test can call this in a loop and see one
    // model at a time.
    RemoveObjects();
    Place(std::move(model));
    return Frame();
  }

  platform::Rect InkOf(Model3 model) { return BoundsOfInk(FrameOf(std::move(model)), kBackground); }

  // `Faces` is left out because it draws the reference.
  static constexpr RenderMode kPreparedModes[] = {RenderMode::TriangleList, RenderMode::VertexBuffers,
                                                  RenderMode::IndexedBuffers, RenderMode::SubMeshBuffers,
                                                  RenderMode::IndexedArrays};
};

TEST_F(ModelDrawing, ALitTexturedModelLooksTheSameInEveryModeAndAfterAReset) {
  Model3 model = Textured(QuadModel(4));
  AddEllipsoid(model, {6, 0, 0}, {3, 3, 3}, 16);
  const Bitmap reference = FrameOf(InMode(model, RenderMode::Faces));
  EXPECT_TRUE(PixelIs(reference, At(-1, 0), 0xFFCC0000)) << "0.6 of diffuse and 0.2 of ambient";
  EXPECT_TRUE(PixelIs(reference, At(1, 0), 0xFF00CC00));
  for (const RenderMode mode : kPreparedModes) {
    EXPECT_TRUE(PicturesAgree(FrameOf(InMode(model, mode)), reference)) << static_cast<int>(mode);
    ResetDevice();
    // The model is not placed again, so its buffers have to be made anew after the reset.
    EXPECT_TRUE(PicturesAgree(Frame(), reference)) << static_cast<int>(mode);
  }
}

TEST_F(ModelDrawing, APosedModelLooksTheSameInEveryMode) {
  Model3 arm = Textured(ArmModel());
  arm.lighting = 0;
  arm.animate = true;
  arm.currentFrame = 30;
  const Bitmap reference = FrameOf(InMode(arm, RenderMode::Faces));
  EXPECT_EQ(BoundsOfInk(reference, kBackground), Area(-2, 2.5f, 0.5f, 0));
  for (const RenderMode mode : kPreparedModes) {
    EXPECT_TRUE(PicturesAgree(FrameOf(InMode(arm, mode)), reference, 2, 4)) << static_cast<int>(mode);
  }
}

TEST_F(ModelDrawing, ADisplacedModelRisesWithItsBackFacesToo) {
  // Only blue is set, and 0xC8 = 200 is the height.
  SaveFile("height.bmp", WriteBmp(SolidBitmap({4, 4}, 0xFF0000C8)));
  Model3 model = InMode(Unlit(QuadModel(4), kFullColour), RenderMode::Displaced);
  model.displacementTexture = AddTexture(model, "height.bmp");
  model.displacementStrength = 30;  // 200 * 30 * 0.0005 is 3 units towards the eye
  model.groups[0].DoubleSided = true;
  KQL::OBJECT& object = Place(model);
  // Turned by 60 degrees, the quad is half as wide and its rise shows as 3 sin 60 = 2.6 units sideways.
  object.rotation.aboutY = 60;
  EXPECT_EQ(BoundsOfInk(Frame(), kBackground), Area(-3.55f, 2, -1.55f, -2));
  // 240 is 60 plus half a turn, so the back faces show. The surface has moved to the other side
  // with its rise, which means that the backs are displaced like the fronts.
  object.rotation.aboutY = 240;
  EXPECT_EQ(BoundsOfInk(Frame(), kBackground), Area(1.6f, 2, 3.6f, -2));
}

TEST_F(ModelDrawing, EachDrawModeShows) {
  Model3 model = InMode({}, RenderMode::Faces);
  AddFace(model, {{-4, -4, 0}, {-4, 4, 0}, {4, -4, 0}});
  model.lighting = 0;
  model.VertexColourSwitch = true;
  model.colours = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 255, 0, 255}};
  model.normals = {{0, 0, -1}, {0, 0, -1}, {0, -0.6f, -0.8f}};
  const auto draw = [&](DrawMode mode) {
    model.groups[0].DrawMode = mode;
    // `FrameOf` takes a copy, so `model` keeps its shape for the next draw mode.
    return FrameOf(model);
  };
  const auto inked = [](const Bitmap& picture) {
    return std::ssize(picture.pixels) - CountPixels(picture, kBackground);
  };
  EXPECT_EQ(inked(draw(DrawMode::Hidden)), 0);
  EXPECT_EQ(inked(draw(DrawMode::Points)), 3);
  // Each short side is 8 units or 160 pixels long, and the slanted one also covers 160 columns
  // with one pixel each.
  EXPECT_NEAR(inked(draw(DrawMode::Wireframe)), 3 * 160, 4);
  // Flat shading takes the colour of the face's first vertex.
  EXPECT_TRUE(PixelIs(draw(DrawMode::Flat), At(-2, -2), kRed));
  // This point is half the first vertex and a quarter of each of the others, so red and green are
  // both at half.
  EXPECT_TRUE(PixelIs(draw(DrawMode::Gouraud), At(-2, -2), 0xFF808000));

  // With both of its normals leaning outwards, the lower edge bows; its middle drops by 3/8 of 1.28 twice.
  model.normals[0] = {-0.8f, -0.6f, 0};
  model.normals[2] = {0.8f, -0.6f, 0};
  model.subdivisionPasses = 0;
  const Bitmap curved = draw(DrawMode::Curved);
  // The edge is 8 long and the normals lean 0.8 along it, so each of its control points drops by 8
  // * 0.8 * 0.6 / 3 = 1.28. Each counts 3/8 in the middle: 0.75 * 1.28 = 0.96 below -4.
  EXPECT_NEAR(BoundsOfInk(curved, kBackground).bottom, At(0, -4.96f).y, 1);
  // Here the first vertex counts a quarter and the green ones three quarters: 0x40 and 0xBF.
  EXPECT_TRUE(PixelIs(curved, At(-2, 0), 0xFF40BF00, 24));
}

// What is left of a frame that the device has given up is not posed either, and the next frame poses it.
TEST_F(ModelDrawing, AFrameThatIsGivenUpPreparesNoMoreModels) {
  using namespace std::chrono_literals;
  FakeClock clock;
  const int first = Place(QuadModel()).modelId;
  const int second = Place(QuadModel()).modelId;
  bool waited = true;
  KQ.device->SetFrameBreak([&] { return waited; });
  KQ.device->DropFrame();
  clock.Sleep(1s);
  UpdateModelsPerFrame();
  EXPECT_TRUE(GetModel3(first)->setupNeeded);
  EXPECT_TRUE(GetModel3(second)->setupNeeded);

  KQ.device->DropFrame();
  // The second round differs only in this answer. The same second passes after the same dropped
  // frame, so time alone does not make the device give up a frame.
  waited = false;
  clock.Sleep(1s);
  UpdateModelsPerFrame();
  EXPECT_FALSE(GetModel3(first)->setupNeeded);
  EXPECT_FALSE(GetModel3(second)->setupNeeded);
  // The callback refers to a local variable, so it must be gone before the test returns.
  KQ.device->SetFrameBreak(nullptr);
}

TEST_F(ModelDrawing, MirrorsAndBackFacesAreDrawnFromTheFaces) {
  Model3 model = InMode(Unlit({}, {0, 255, 0, 255}), RenderMode::Faces);
  AddGrid(model, {3, 0, 0}, {2, 2}, 1, 1, {.colour = {255, 0, 0, 255}});
  model.groups[0].Mirror = true;
  // The grid covers x from 2 to 4 and its mirror image -4 to -2, so the box spans both.
  EXPECT_EQ(InkOf(model), Area(-4, 1, 4, -1));

  SetCameraEye({0, 0, 50});
  EXPECT_EQ(InkOf(model), platform::Rect{});
  model.groups[0].DoubleSided = true;
  // Seen from behind, x runs the other way, and the grid shows from -4 to -2. A mirrored back
  // would reach from 2 to 4.
  EXPECT_EQ(InkOf(model), Area(-4, 1, -2, -1)) << "back faces are not mirrored";
  EXPECT_TRUE(PixelIs(Picture(), At(-3, 0), kRed)) << "and have their vertices' own colour";
}

TEST_F(ModelDrawing, AGroupLargerThanTheScratchIsDrawnWhole) {
  Model3 model = InMode(Unlit({}, kFullColour), RenderMode::Faces);
  AddGrid(model, {4, 0, 0}, {8, 8}, 200, 200);
  model.groups[0].Mirror = model.groups[0].DoubleSided = true;
  // 40,000 quads cover x from 0 to 8, and their mirror image -8 to 0: 16 by 8 units are 320 by 160
  // pixels, so one lost batch would leave a gap.
  EXPECT_EQ(CountPixels(FrameOf(model), kWhite), 320 * 160);
}

TEST_F(ModelDrawing, LinesFollowAnAnimatedModelInMode3) {
  Model3 arm = Unlit(ArmModel(), kFullColour);
  AddFace(arm, {{0, 4, 0}, {0, 8, 0}}, {.skin = BoundTo(2)});
  arm.animate = true;
  arm.currentFrame = 30;
  // At frame 30 the upper bone has turned a quarter to the left about y = 2. The line's end at y =
  // 8 is 6 above that point and so reaches x = -6.
  EXPECT_NEAR(InkOf(arm).left, At(-6, 0).x, 1);
}

TEST_F(ModelDrawing, TranslucentGroupsComeLastAndFromFarToNearWithTiesInQueueOrder) {
  Model3 model = Unlit({}, kHalfRed);
  AddGrid(model, {0, 0, -2}, {4, 4}, 1, 1);
  AddGrid(model, {0, 0, -1}, {4, 4}, 1, 1, {.group = 1});
  model.groups[1].colour = kHalfGreen;
  Place(model);
  Place(Unlit(QuadModel(4), {0, 0, 0, 255}));
  // The black quad is placed last but is opaque, so it comes first. The farther green leaves 0x80
  // on it, and the nearer red then halves that to 0x40 and adds 0x80 of its own.
  EXPECT_TRUE(PixelIs(Frame(), At(0, 0), 0xFF804000));

  RemoveObjects();
  // All 40 have the same depth, so only the queue's order puts the green one on top. After 39
  // layers red is full, and the green halves it to 0x7F. A sort that is not stable could end with
  // a red one.
  for (int i = 0; i < 40; ++i) Place(Unlit(QuadModel(4), i == 39 ? kHalfGreen : kHalfRed));
  EXPECT_TRUE(PixelIs(Frame(), At(0, 0), 0xFF7F8000));
}

TEST_F(ModelDrawing, AGroupsTrackSwitchesItsTextureAndItsAlphaTestCutsHoles) {
  SaveFile("faint.tga",
           WriteTga(PaintBitmap({16, 16}, [](int x, int) { return x < 8 ? 0x7000FF00 : kGreen; })));
  Model3 model = Unlit(Textured(QuadModel(4)), kFullColour);
  // The key replaces the group's own red and green picture, so no red may be left.
  model.motions[0].groupTracks[0].keys = {{.texture = static_cast<int16_t>(AddTexture(model, "faint.tga"))}};
  model.groups[0].AlphaTestSwitch = true;
  model.groups[0].AlphaReference = 128;
  const Bitmap picture = FrameOf(model);
  // The left half's alpha is 0x70 = 112, below the reference of 128, and is cut; the right half's
  // 255 passes.
  EXPECT_TRUE(PixelIs(picture, At(-1, 0), kBackground));
  EXPECT_TRUE(PixelIs(picture, At(1, 0), kGreen));
  model.groups[0].TextureSwitch = false;
  // Without the texture the alpha is the group's own 255, so the hole closes.
  EXPECT_TRUE(PixelIs(FrameOf(model), At(-1, 0), kWhite));
}

TEST_F(ModelDrawing, SpecularAddsTheGroupsColour) {
  Model3 model = InMode(QuadModel(), RenderMode::Faces);
  model.groups[0].colour = {0, 0, 0, 255};
  model.groups[0].SpecularEnable = true;
  model.groups[0].SpecularColour = {100, 0, 0};
  // Ambient light gives 51 = 0x33 in each channel even to a black group, and the specular red adds
  // 100: 151 = 0x97.
  EXPECT_TRUE(PixelIs(FrameOf(model), At(0, 0), 0xFF973333));
}

TEST_F(ModelDrawing, NumbersThatAreNotFiniteSpoilOnlyTheirOwnModel) {
  // The healthy quad stands off to the side and much nearer the eye than the broken models.
  Place(Unlit(QuadModel(), {0, 255, 0, 255}), {-14, 7, -40});
  // -3e38 is still finite, but squaring or doubling it overflows, so a check of the input alone
  // would let it through.
  for (const float bad : {NAN, INFINITY, -3e38f}) {
    for (const DrawMode mode : {DrawMode::Wireframe, DrawMode::Curved}) {
      Model3 model = InMode(Unlit(BoxModel(), {bad, bad, bad, 9}), RenderMode::Faces);
      model.positions[0].z = model.normals[1].x = model.uvs[2].x = model.shadowSize = bad;
      model.groups[0].DrawMode = mode;
      model.outline = true;
      model.ShadowKind = mode == DrawMode::Curved ? ShadowKind::Blob : ShadowKind::Planar;
      Place(model);
      // The first object has a sound scale and a broken model; the second adds a broken matrix.
      Place(model).scale.z = bad;
    }
  }
  EXPECT_TRUE(PixelIs(Frame(), At(-14, 7), kGreen));
  SetCameraEye({NAN, 0, 0});
  // With a broken eye nothing can be placed, but the frame still has to finish and show its
  // background.
  EXPECT_TRUE(PixelIs(Frame(), At(-14, 7), kBackground));
}

class Shadows : public RenderTest {
 protected:
  // A cube of side 2 that stands at x = 0 at rest, and at x = 5 now.
  static Model3 MovedCube(ShadowKind shadow) {
    Model3 model;
    AddBox(model, {0, 3, 0}, {2, 2, 2}, {.skin = BoundTo(1)});
    model.bones[1].tracks[0][0].translation = {5, 0, 0};
    model.animate = true;
    model.ShadowKind = shadow;
    return model;
  }
};

TEST_F(Shadows, ThePlanarOneFollowsThePoseWhileItsObjectIsInUse) {
  LookFromAbove();
  KQL::OBJECT& object = Place(MovedCube(ShadowKind::Planar), {1, 0, 2});
  object.visible = false;
  // The object's x of 1 and the pose's 5 put the middle at 6, and its z of 2 gives 1 to 3. Hiding
  // the object does not hide the shadow; only `inUse` does.
  EXPECT_EQ(BoundsOfInk(Frame(), kBackground), Area(5, 3, 7, 1));
  EXPECT_EQ(CountPixels(Picture(), kBlack), 40 * 40);
  object.inUse = false;
  EXPECT_EQ(BoundsOfInk(Frame(), kBackground), platform::Rect{});
}

TEST_F(Shadows, TheBlobIsSoftAndLiesUnderItsObjectWhileThatIsInUse) {
  LookFromAbove();
  KQL::OBJECT& object = Place(MovedCube(ShadowKind::SecondBlob), {-8, 0, 2});
  object.visible = false;
  const Bitmap picture = Frame();
  // The blob is darkest at the object's own x of -8. The pose, which would put it at -3, does not
  // move it.
  EXPECT_TRUE(PixelIs(picture, At(-8, 2), 0xFF060641, 12));
  EXPECT_TRUE(PixelIs(picture, At(-12.5f, 6.5f), kBackground));
  // Three units from the middle the blue is above 0x50, against 0x41 in the middle, so the shadow
  // fades outwards.
  EXPECT_GT(picture.At(At(-5, 2).x, At(-5, 2).y) & 0xFF, 0x50);
  object.inUse = false;
  EXPECT_EQ(BoundsOfInk(Frame(), kBackground), platform::Rect{});
}

TEST_F(Shadows, TheOutlineSurroundsThePosedModelAtEachOfItsVisibleObjects) {
  // An object without a model comes first in the table, and the outlines have to pass over it.
  ObjectGet(ObjectCreate())->modelId = kNoModel;
  Model3 ball;
  AddEllipsoid(ball, {}, {2, 2, 2}, 32, {.skin = BoundTo(1)});
  ball.bones[1].tracks[0][0].translation = {5, 0, 0};
  ball.animate = ball.outline = true;
  ball.outlineWidth = 10;
  ball.lighting = 0;
  const KQL::OBJECT& first = Place(ball, {0, 4, 0});
  KQL::OBJECT& second = *ObjectGet(ObjectCreate());
  second.modelId = first.modelId;
  second.position = {-10, 0, 0};

  const Bitmap picture = Frame();
  // The pose adds 5 to each object's x: 0 becomes 5 and -10 becomes -5. Along a radius of 2 the
  // samples meet the ball at 1.8, the outline at 2.25 and the background at 2.7.
  for (const Vector2 centre : {Vector2{5, 4}, {-5, 0}}) {
    EXPECT_TRUE(PixelIs(picture, At(centre.x + 1.8f, centre.y), 0xFFC8C8C8));
    EXPECT_TRUE(PixelIs(picture, At(centre.x + 2.25f, centre.y), kBlack));
    EXPECT_TRUE(PixelIs(picture, At(centre.x + 2.7f, centre.y), kBackground));
  }
  // Both objects share this model, so hiding it removes both balls and their outlines.
  ModelOf(first).visible = false;
  EXPECT_EQ(BoundsOfInk(Frame(), kBackground), platform::Rect{});
}

}  // namespace
}  // namespace kq::test
