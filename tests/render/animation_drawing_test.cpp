/*
 * Draws part animations, key animations, cut-out figures and particles, and compares the pixels
 * with positions worked out by hand. A test sets up an animation through AnimatePart or Play,
 * moves the clocks with InkAfter and gets the bounds of all that differs from the background. The
 * clocks run on between calls, so each step builds on the frames before it. Positions on the 2D
 * stage appear halved in the picture.
 */
#include "anim/animation_clocks.h"
#include "anim/obj2_table.h"
#include "anim/part_animation.h"
#include "anim/particles.h"
#include "core/camera.h"
#include "core/scene.h"
#include "render/primitives.h"
#include "support/render_test.h"
#include "support/writers/animation_writer.h"

namespace kq::test {
namespace {

using platform::Rect;

class AnimationDrawing : public RenderTest {
 protected:
  AnimationDrawing() {
    // With this factor one advance of the clocks is one frame.
    KQ.TickFactor = 1;
    SaveFile("flag.kqi", WriteKqi(PaintBitmap({80, 40}, [](int x, int) { return x < 40 ? kRed : kGreen; })));
  }

  Rect InkAfter(int frames) {
    for (int frame = 0; frame < frames; ++frame) AdvanceAnimationClocks();
    return BoundsOfInk(Frame(), kBackground);
  }

  static Model3 WhiteQuad(RenderMode mode = RenderMode::IndexedBuffers) {
    Model3 model = QuadModel();
    model.lighting = 0;
    model.groups[0].colour = kFullColour;
    FillSubMeshes(model);
    model.RenderMode = mode;
    return model;
  }

  // In slot 0, whose object shows the model only as part 1: from x = 0 at frame 0 to x = 4 at frame 10.
  static PartAnimSlot& AnimatePart(Model3 model) {
    // Slot 0 belongs to object 0, so objects of an earlier round must go before a new one is
    // placed.
    RemoveObjects();
    KQL::OBJECT& object = Place(std::move(model));
    // The object itself stays hidden, so that all ink comes from the animated part.
    object.visible = false;
    PartAnimSlot& slot = (*KQ.PartAnimationSlots)[0];
    slot.data = std::make_unique<PartAnimation>(
        PartAnimation{.bones = {{}, {.keys = {{{}, {.translation = {4, 0, 0}}}}}},
                      .motions = {{.length = 20, .keys = {{0}, {10}}}},
                      .placement = {.translation = {0, 3, 0}, .scale = {2, 1, 1}}});
    slot.flags = 0b11;
    slot.modelIds.fill(object.modelId);
    return slot;
  }

  // One instance of one part, shown for 60 frames, whose image 0 is the flag.
  static KeyAnimationInstance& Play(KeyAnimationPart part, Vector3 offset = {}) {
    // Added entries are 0, which shows the part; -1 would hide it in that frame.
    part.frameTable.resize(60);
    Scene.keyAnimations->definitions = {
        {.parts = {part}, .images = {LoadImage(KQ.ImageHandle[0], "flag.kqi")}, .endFrame = 60}};
    Scene.keyAnimations->instances = {{.definition = 0, .offset = offset}};
    return *GetKeyAnimationInstance(0);
  }

  static KeyAnimationPart& PlayedPart() { return GetKeyAnimation(0)->parts[0]; }
};

TEST_F(AnimationDrawing, APartMovesWithinItsFigureInEveryRenderMode) {
  for (const RenderMode mode :
       {RenderMode::Faces, RenderMode::TriangleList, RenderMode::VertexBuffers, RenderMode::IndexedBuffers,
        RenderMode::SubMeshBuffers, RenderMode::IndexedArrays, RenderMode::BoneEffect}) {
    AnimatePart(WhiteQuad(mode));
    // At frame 5 the part is at x = 2. The placement doubles x and lifts by 3, so a quad reaching
    // 1 to each side covers x from 4 - 2 to 4 + 2 and y from 2 to 4. At frame 10 its centre is at
    // 8.
    EXPECT_EQ(InkAfter(5), Area(2, 4, 6, 2)) << static_cast<int>(mode);
    EXPECT_EQ(InkAfter(5), Area(6, 4, 10, 2)) << static_cast<int>(mode);
  }
  KQ.layout.LayoutMode = true;
  EXPECT_EQ(InkAfter(0), Area(3, 1, 5, -1)) << "without the figure's placement";
  KQ.layout.viewSubMode = 18;
  EXPECT_EQ(InkAfter(0), Rect{});
}

TEST_F(AnimationDrawing, APartTakesItsTexturesFromThePoseAndIsSkippedWhenItNamesNothing) {
  Model3 model = WhiteQuad();
  SaveFile("own.bmp", WriteBmp(SolidBitmap({2, 2}, kBlack)));
  model.groups[0].texture = AddTexture(model, "own.bmp");
  PartAnimSlot& slot = AnimatePart(model);
  // The pose's texture must win over the group's own black one, so the quad from x = 6 to 10 shows
  // red left of 8 and green right of it.
  slot.pose.textures[1] = {nullptr, GetImageSlot(LoadImage(KQ.ImageHandle[0], "flag.kqi"))->texture};
  slot.data->bones.resize(100);
  InkAfter(10);
  EXPECT_TRUE(PixelIs(Picture(), At(7, 3), kRed));
  EXPECT_TRUE(PixelIs(Picture(), At(9, 3), kGreen));

  slot.flags[1] = false;
  EXPECT_EQ(InkAfter(0), Rect{});
  slot.flags[1] = true;
  slot.modelIds[1] = 999;
  EXPECT_EQ(InkAfter(0), Rect{});
  slot.modelIds[1] = 0;
  // The last slot looks for object 15, so the same data draws nothing there.
  std::swap(slot, KQ.PartAnimationSlots->back());
  EXPECT_EQ(InkAfter(0), Rect{}) << "there is no object 15";
}

TEST_F(AnimationDrawing, APartIsNotDrawnWhileItsObjectsModelLoads) {
  AnimatePart(WhiteQuad(RenderMode::Faces));
  ASSERT_NE(InkAfter(0), Rect{});
  KQL::OBJECT& object = *ObjectGet(0);
  const int shown = object.modelId;
  // Only the object's own model changes; the part still names the loaded one. The part thus waits
  // for the object's model, even though it does not draw it.
  object.modelId = Model3_Create();
  EXPECT_EQ(InkAfter(0), Rect{}) << "the loader still has it";
  GetModel3(object.modelId)->loaded = true;
  EXPECT_NE(InkAfter(0), Rect{});
  object.modelId = shown;
}

TEST_F(AnimationDrawing, AnImagePartIsMovedTurnedScaledAndTinted) {
  Play({.keys = {{.position = {100, 100}},
                 {.frame = 10,
                  .position = {300, 100},
                  .rotation = {0, 0, 90},
                  .scale = {2, 1, 1},
                  .color = {128, 255, 255, 255}}}},
       {100, 200});
  // Position and offset add up to (200, 300), halved to (100, 150), and the 80 by 40 flag becomes
  // 40 by 20 around it.
  EXPECT_EQ(InkAfter(0), (Rect{80, 140, 120, 160}));
  const Rect turned = InkAfter(10);
  // At frame 10 the centre is (200, 150). The doubled width makes 80 by 20, and the quarter turn
  // stands it upright with the red half on top.
  EXPECT_THAT(turned, testing::FieldsAre(190, 110, 210, 190));
  EXPECT_TRUE(PixelIs(Picture(), {200, 130}, 0xFF800000));
  EXPECT_TRUE(PixelIs(Picture(), {200, 170}, kGreen));

  PlayedPart().frameTable[11] = -1;
  EXPECT_EQ(InkAfter(1), Rect{});
  EXPECT_EQ(InkAfter(1), turned);
  // The animation has only image 0, so a key that names image 1 draws nothing.
  PlayedPart().keys[1].image = 1;
  EXPECT_EQ(InkAfter(0), Rect{});
}

TEST_F(AnimationDrawing, ACutOutPartShowsTheTablesFrameInTheKeysBlendMode) {
  Obj2 figure;
  figure.images = {{"flag.kqi", {0, 0}}};
  figure.parts.resize(3);
  figure.parts[2].motions = {{{.position = {0, 40}}, {.frame = 10, .position = {0, 100}}}};
  SaveFile("figure.kqa", WriteKqa(figure));
  const int id = Obj2_Load(KQ.DataFolder, "figure.kqa");
  // The figure would otherwise be drawn on its own as well.
  GetObj2(id)->visible = false;
  Play({.type = PartType::CutOut,
        .keys = {{.blendMode = static_cast<int>(BlendMode2D::Additive), .position = {100, 100}}},
        .frameTable = {0, 10},
        .targetId = id},
       {100, 0});
  // The two plain parts cover y from 50 to 70 and the third, 40 further down the stage, 70 to 90.
  // The frame table's second entry shows figure frame 10, where an offset of 100 stretches the ink
  // to 120.
  EXPECT_EQ(InkAfter(0), (Rect{100, 50, 140, 90}));
  EXPECT_EQ(InkAfter(1), (Rect{100, 50, 140, 120}));
  for (const int y : {60, 110}) EXPECT_TRUE(PixelIs(Picture(), {110, y}, 0xFFFF0080));
  EXPECT_EQ(InkAfter(60), Rect{});
}

TEST_F(AnimationDrawing, AnObjectPartIsABillboardWhileItsGroupIsOpaque) {
  Model3 card = WhiteQuad(RenderMode::Faces);
  card.groups[0].DoubleSided = true;
  const KQL::OBJECT& object = Place(card);
  Play({.type = PartType::Object, .keys = {{.position = {2, 0, 0}, .scale = {3, 3, 3}}}, .targetId = 0},
       {0, 0, 4})
      .PartState(0)
      .placedObject = object.id;
  GetKeyAnimation(0)->images = {object.modelId};
  LookFromAbove();
  InkAfter(0);  // places the object, whose matrix follows a frame later
  // The quad stands upright, so from above it is seen only if it turns to the camera. It is 2 wide
  // around x = 2, z = 4: the key's scale of 3 is not applied.
  EXPECT_EQ(InkAfter(0), Area(1, 5, 3, 3));
  // Any transparency ends the turning, and the double-sided quad then vanishes because it is edge
  // on, not because it is culled.
  ModelOf(object).groups[0].colour.a = 200;
  EXPECT_EQ(InkAfter(0), Rect{}) << "edge on";
}

TEST_F(AnimationDrawing, ABurstOfParticlesFliesForNinetyFrames) {
  KeyAnimationKey key = {.position = {100, 100}, .color = {40, 0, 0, 255}};
  key.blendMode = static_cast<int>(BlendMode2D::Additive);
  key.emitter = {.interval = 1, .burstCount = 3, .position = {.velocity = {4, 2}}};
  Play({.type = PartType::Emitter, .keys = {key}});
  // The early end keeps it to one burst, while the particles fly on beyond it.
  GetKeyAnimation(0)->endFrame = 2;
  EXPECT_EQ(InkAfter(0), Rect{});
  EXPECT_EQ(InkAfter(1), (Rect{30, 40, 50, 60})) << "the red half alone";
  // The three particles add up: 3 * 40 = 120, which is 0x78, over the background's blue.
  EXPECT_TRUE(PixelIs(Picture(), {40, 50}, 0xFF780080)) << "three on one spot";
  // 89 frames at a velocity of (4, 2) make (356, 178) on the stage, halved to (178, 89) in the
  // picture.
  EXPECT_EQ(InkAfter(89), (Rect{208, 129, 228, 149}));
  EXPECT_EQ(InkAfter(1), Rect{});
}

}  // namespace
}  // namespace kq::test
