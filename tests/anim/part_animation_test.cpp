/*
 * Checks how UpdatePartPoses turns a slot's animation into world, bind and rotation matrices. The
 * fixture puts three bones into slot 2, and a test changes frame, flags or keys before it updates
 * again.
 */
#include "anim/part_animation.h"

#include "core/library_state.h"
#include "support/library_test.h"
#include "support/model_matchers.h"

namespace kq::test {
namespace {

class PartAnimationTest : public LibraryTest {
 protected:
  PartAnimationTest() {
    const PartTransform turned = {.translation = {8, 0, 0}, .rotation = {0, 0, -90}, .scale = {2, 2, 2}};
    animation.motions = {{.length = 40, .keys = {{0}, {10}}}};
    animation.bones = {{.offset = {9, 9, 9}, .keys = {{turned, turned}}},
                       {.offset = {1, 0, 0}, .keys = {{{}, turned}}},
                       {.offset = {0, 2, 0}, .parent = 1, .keys = {{{}, turned}}}};
    animation.frame = 10;
    slot.flags = 0b111;
  }

  PartAnimSlot& slot = (*KQ.PartAnimationSlots)[2];
  // Relies on `slot` being declared first, as members are initialised in that order.
  PartAnimation& animation = *(slot.data = std::make_unique<PartAnimation>());
  const PartPose& pose = slot.pose;
};

TEST_F(PartAnimationTest, OffsetsAndRotationsAreChainedButPosesAreNot) {
  UpdatePartPoses();
  // Bone 0 is not posed, although its keys hold a transform.
  EXPECT_EQ(pose.world[0], MatrixIdentity());
  EXPECT_THAT(TransformPoint({1, 0, 0}, pose.world[2]), IsAt(8, 2, 0));
  EXPECT_THAT(pose.bind[2].Translation(), IsAt(1, 2, 0));
  // The turns of bones 1 and 2 add up to 180 degrees.
  EXPECT_THAT(TransformPoint({1, 0, 0}, pose.rotation[2]), IsAt(-1, 0, 0));

  slot.flags[1] = false;
  UpdatePartPoses();
  EXPECT_THAT(pose.bind[2].Translation(), IsAt(0, 2, 0));
}

TEST_F(PartAnimationTest, TheLastKeyBlendsIntoTheFirstWhileTheSlotIsActive) {
  animation.frame = 25;
  UpdatePartPoses();
  // Frame 25 is halfway from the key at 10 to the end at 40.
  EXPECT_THAT(pose.world[1].Translation(), IsAt(4, 0, 0));

  animation.frame = 0;
  slot.flags[0] = false;
  UpdatePartPoses();
  // Frame 0 would give 0, so the old pose was kept.
  EXPECT_THAT(pose.world[1].Translation(), IsAt(4, 0, 0));
}

TEST_F(PartAnimationTest, WhatIsOutOfRangeRests) {
  animation.bones[1].keys[0].pop_back();
  animation.bones.resize(40, {.parent = -5});
  slot.flags.set();
  UpdatePartPoses();
  EXPECT_EQ(pose.world[1], MatrixIdentity());
  EXPECT_EQ(pose.world[31], MatrixIdentity());

  // Bone 2 was posed until now, so it has to be reset.
  animation.motion = 3;
  UpdatePartPoses();
  EXPECT_EQ(pose.world[2], MatrixIdentity());
}

}  // namespace
}  // namespace kq::test
