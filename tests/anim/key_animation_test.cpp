/*
 * Plays small key animations frame by frame and checks what they place: cut-out parts, objects and
 * particles. `Play` and `Emit` add a definition of one part together with an instance of it, and
 * `RunFrames` advances the clocks and then places the objects, as one frame does. Some tests call
 * the sampling and posing functions directly instead, without any clock. Definitions and instances
 * live in the shared `Scene`, so their order of creation decides their indices.
 */
#include "anim/key_animation.h"

#include <algorithm>

#include "anim/animation_clocks.h"
#include "anim/obj2_table.h"
#include "anim/particles.h"
#include "core/scene.h"
#include "model/model_table.h"
#include "model/objects.h"
#include "support/device_test.h"

namespace kq::test {
namespace {

using testing::ElementsAre;

class KeyAnimationTest : public DeviceTest {
 protected:
  // An instance of a new definition with this one part.
  static KeyAnimationInstance& Play(KeyAnimationPart part, int endFrame = 10) {
    // A part is hidden in a frame for which its table has no entry, so an empty table is filled
    // with zeros to show it up to the end.
    if (part.frameTable.empty()) part.frameTable.resize(endFrame);
    Scene.keyAnimations->definitions.push_back({{std::move(part)}, {7}, endFrame});
    return Scene.keyAnimations->instances.emplace_back(
        KeyAnimationInstance{.definition = KeyAnimationCount() - 1});
  }
  static KeyAnimationInstance& Emit(const Emitter& emitter, int endFrame) {
    return Play({.type = PartType::Emitter, .keys = {{.position = {10, 20, 30}, .emitter = emitter}}},
                endFrame);
  }
  // The clocks go first, so after `RunFrames(n)` a new instance has been placed at frame n, not n
  // - 1.
  static void RunFrames(int count) {
    KQ.TickFactor = 1;
    for (int i = 0; i < count; ++i) {
      AdvanceAnimationClocks();
      PlaceKeyAnimationObjects();
    }
  }

  const std::vector<Particle>& particles = Scene.ParticleList->particles;
};

// Frame 1 lies halfway to the key at 2, so 100 + 4. Frame 2 is hidden by the -1 in the table,
// frame 3 by its key, and frame 5 is past the table's end. -1 in `seen` stands for hidden.
TEST_F(KeyAnimationTest, APartShowsWhereItsKeyAndItsFrameTableAgree) {
  KeyAnimationInstance& instance = Play(
      {.keys = {{}, {.frame = 2, .position = {8, 0, 0}}, {3, false, 0, {8, 0, 0}}, {4, true, 0, {8, 0, 0}}},
       .frameTable = {0, 0, -1, 0, 0},
       .basePosition = {100, 0, 0}});
  KeyAnimation& definition = *GetKeyAnimation(0);
  std::vector<float> seen;
  for (; instance.frame < 6; ++instance.frame) {
    FindKeyAnimationKeys(instance);
    seen.push_back(SampleShownPart(definition, instance, 0) ? definition.parts[0].sampled.position.x : -1);
  }
  EXPECT_THAT(seen, ElementsAre(100, 104, -1, -1, 108, -1));
}

TEST_F(KeyAnimationTest, ACutOutPartTakesItsFrameFromTheTableAndItsPlaceFromTheAnchor) {
  KeyAnimationInstance& instance = Play({.type = PartType::CutOut,
                                         .keys = {{.position = {1.9f, 2, 0}}},
                                         .frameTable = {12},
                                         .basePosition = {100, 200, 0},
                                         .targetId = Obj2_Create()});
  KeyAnimation& definition = *GetKeyAnimation(0);
  instance.offset = {10, 20, 0};
  ASSERT_TRUE(SampleShownPart(definition, instance, 0));
  const Obj2& object = *PoseCutOutPart(definition.parts[0], instance);
  EXPECT_EQ(object.frame, 12);
  // Key, base and offset are added and the fraction is dropped: 1.9 + 100 + 10 gives 111, and 2 +
  // 200 + 20 gives 222.
  EXPECT_EQ(object.screenPosition, (Vector2{111, 222}));

  // This projects to (48, 32) of the 64 x 64 picture.
  instance.offset = {0.5f, 0, 0};
  // From here the offset is a point in the scene that is projected, no longer a distance on the
  // screen.
  instance.anchoredIn3D = true;
  PoseCutOutPart(definition.parts[0], instance);
  EXPECT_EQ(object.screenPosition, (Vector2{116, 200}));
}

TEST_F(KeyAnimationTest, AnObjectPartPlacesABillboard) {
  const KQL::OBJECT& object = *ObjectGet(ObjectCreate());
  KeyAnimationInstance& instance =
      Play({.type = PartType::Object,
            .keys = {{.position = {1, 2, 3}, .rotation = {4, 5, 6}, .scale = {7, 8, 9}}},
            .targetId = Model3_Create()});
  instance.offset = {10, 10, 10};
  // The part is handed an object that exists already, which is why it outlives the instance below.
  instance.PartState(0).placedObject = object.id;
  RunFrames(1);
  // The position is the key's plus the instance's offset. The model id 7 comes from the list in
  // `Play`; `targetId` names model 0, the one made a billboard.
  EXPECT_EQ(std::tie(object.position, object.rotation, object.scale, object.modelId),
            std::tuple(Vector3{11, 12, 13}, EulerDegrees{4, 5, 6}, Vector3{7, 8, 9}, 7));
  EXPECT_TRUE(GetModel3(0)->billboard);

  KQ.layout.LayoutMode = true;
  // Layout mode leaves out the offset, so the key's own position is expected. These nine frames
  // also bring the instance to its end at 10.
  RunFrames(9);
  EXPECT_EQ(object.position, (Vector3{1, 2, 3}));
  EXPECT_EQ(KeyAnimationInstanceCount(), 0);
  EXPECT_TRUE(object.inUse);
}

TEST_F(KeyAnimationTest, AnInstancesOwnObjectAppearsAtFrameTwoAndGoesWithIt) {
  KQL::OBJECT& object = *ObjectGet(ObjectCreate());
  // Hidden beforehand, so that its appearance at frame 2 can be seen. At frame 3 the key hides the
  // model, and at 4 the instance ends and gives up the object.
  object.visible = false;
  Play({.type = PartType::ObjectPerInstance,
        .keys = {{}, {.frame = 3, .visible = false}},
        .targetId = Model3_Create()},
       4)
      .PartState(0)
      .placedObject = object.id;
  const Model3& model = *GetModel3(0);
  RunFrames(1);
  EXPECT_FALSE(object.visible);
  RunFrames(1);
  EXPECT_TRUE(object.visible && model.visible && !model.billboard);
  RunFrames(1);
  EXPECT_FALSE(model.visible);
  RunFrames(1);
  EXPECT_FALSE(object.inUse);
}

TEST_F(KeyAnimationTest, ABurstLivesNinetyFramesAndKeepsItsInstanceUntilThen) {
  // This one ends at frame 5, before the emitter's particles do, so that the emitter's instance
  // changes its index while they still depend on it.
  Play({.keys = {{}}}, 5);
  KeyAnimationInstance& instance =
      Emit({.interval = 3,
            .burstCount = 4,
            .position = {.velocity = {1, 0, 2}, .acceleration = {0, 1}, .offset = {5, 0, 99}},
            .rotation = {.velocity = {0, 0, 3}},
            .size = {.offset = {1, 2}},
            .color = {.velocity = {0, 0, 0, -5}}},
           4);
  instance.offset = {100, 0, 0};
  instance.rotationOffset = 45;
  RunFrames(2);
  EXPECT_EQ(particles.size(), 0U);
  RunFrames(1);
  ASSERT_EQ(particles.size(), 4U);

  // Meanwhile the first instance ends, and the emitter's moves down.
  RunFrames(4);
  // Four frames after birth: x is 10 + 5 + 100 + 4 * 1. The velocity in y grows before each move,
  // so 20 + 1 + 2 + 3 + 4 makes 30. In z the offset of 99 is not used: 30 + 4 * 2. The rotation is
  // 45 + 4 * 3 and the alpha 255 - 4 * 5.
  EXPECT_THAT(particles[0].position.value, ElementsAre(119, 30, 38, 0));
  EXPECT_EQ(particles[0].rotation.value[2], 57);
  EXPECT_THAT(particles[0].size.value, ElementsAre(2, 3, 1, 1));
  EXPECT_THAT(particles[0].color.value, ElementsAre(255, 255, 255, 235));

  // This makes 89 frames of life, and the next is the ninetieth. The emitter reached its own end
  // at frame 4 and is removed only in the frame after its last particle has gone.
  RunFrames(85);
  EXPECT_EQ(particles.size(), 4U);
  RunFrames(1);
  EXPECT_EQ(particles.size(), 0U);
  EXPECT_EQ(KeyAnimationInstanceCount(), 1);
  RunFrames(1);
  EXPECT_EQ(KeyAnimationInstanceCount(), 0);
}

TEST_F(KeyAnimationTest, HugeBurstsFillTheirSpreadsAndStopAtTheLimit) {
  Emit({.burstCount = 32767, .position = {.velocitySpread = {1}, .secondVelocitySpread = {2}, .spread = {4}}},
       100);
  RunFrames(1);
  const auto [slowest, fastest] =
      std::ranges::minmax(particles, {}, [](const Particle& p) { return p.position.velocity[0]; });
  // The two velocity spreads add up to 3 either way, and so many particles reach both ends
  // exactly. The places are still 10 - 4 and 10 + 4, because a particle does not move in the frame
  // of its birth.
  EXPECT_EQ(std::tie(slowest.position.velocity[0], fastest.position.velocity[0]), std::tuple(-3, 3));
  const auto [left, right] =
      std::ranges::minmax(particles, {}, [](const Particle& p) { return p.position.value[0]; });
  EXPECT_EQ(std::tie(left.position.value[0], right.position.value[0]), std::tuple(6, 14));
  RunFrames(3);
  EXPECT_EQ(std::ssize(particles), kMaxParticles);
}

TEST_F(KeyAnimationTest, WhatNamesNothingIsSkipped) {
  Model3_Create();
  // Types just outside the known range are tried too, each once without keys and once with indices
  // that lead nowhere: an image, a model and a current key that do not exist.
  for (int type = -1; type <= 5; ++type) {
    Play({.type = static_cast<PartType>(type)});
    Play({.type = static_cast<PartType>(type), .keys = {{.image = 9, .model = -1}}, .targetId = 0})
        .PartState(0) = {{.key = 5}, 0, 99};
  }
  Play({}).definition = 99;
  // In each of these one index is out of range: 5, 99 or -1.
  Scene.ParticleList->particles = {{true, 2, 0, 0, 5}, {true, 2, 99, 0, 0}, {true, 2, 0, -1, 0}};
  EXPECT_EQ(GetKeyAnimation(0)->ImageOf({.image = 1}), kNoImage);
  EXPECT_EQ(PoseCutOutPart({.targetId = 3}, {}), nullptr);
  RunFrames(10);
  // The others ended at frame 10; the one left names definition 99, which has no end to reach.
  EXPECT_EQ(KeyAnimationInstanceCount(), 1);
  EXPECT_TRUE(particles.empty());
}

}  // namespace
}  // namespace kq::test
