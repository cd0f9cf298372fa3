#include "model/motions.h"
#include "model_fixture.h"

namespace kq::test {
namespace {

using Motions = LibraryTest;

TEST_F(Motions, OnlyAnotherMotionStartsOver) {
  Model3 model;
  AddMotion(model, {});
  model.currentFrame = 9;
  model.motionWrapped = true;
  EXPECT_FALSE(SelectModel3Motion(&model, 2) || SelectModel3Motion(&model, -1) || model.animate);
  EXPECT_FALSE(SelectModel3Motion(&model, 0));
  EXPECT_TRUE(model.animate && model.currentFrame == 9);
  EXPECT_TRUE(SelectModel3Motion(&model, 1));
  EXPECT_TRUE(model.currentFrame == 0 && !model.motionWrapped);
}

TEST_F(Motions, BonesAndGroupTracksFindTheirSegment) {
  Model3 source;
  source.bones[1].tracks[0] = {{.frame = 10}, {.frame = 50}};
  source.motions[0].groupTracks[0].keys = {{.frame = 0}, {.frame = 30}, {.frame = 60}};
  Model3& model = Add(source);
  const Model3Bone& bone = model.bones[1];
  const GroupTrack& track = model.motions[0].groupTracks[0];
  const auto segmentsAt = [&](int frame) {
    ShowFrame(model, frame);
    return std::tuple(bone.currentKey, bone.fraction, track.currentKey, track.fraction);
  };
  EXPECT_EQ(segmentsAt(0), std::tuple(1, 0.5f, 0, 0.f));
  EXPECT_EQ(segmentsAt(45), std::tuple(0, 0.875f, 1, 0.5f));
  EXPECT_EQ(segmentsAt(60), std::tuple(1, 0.5f, 2, 0.f));
}

TEST_F(Motions, TheSplineClosesOnlyInALoop) {
  Model3 source;
  source.bones[1].tracks[0] = {{.frame = 0}, {.frame = 30, .translation = {16, 0, 0}}};
  Model3& model = Add(source);
  ShowFrame(model, 45);
  EXPECT_THAT(model.bones[1].pose.translation, IsAt(8, 0, 0));
  model.motions[0].loop = false;
  ShowFrame(model, 45);
  EXPECT_THAT(model.bones[1].pose.translation, IsAt(17, 0, 0));
}

TEST_F(Motions, TranslationsChainButRotationsDoNot) {
  Model3 source;
  source.bones[0].pivot = {9, 9, 9};
  source.bones[0].tracks[0] = {{.translation = {0, 0, 5}, .rotation = Turn({0, 0, 1}, 90)}};
  source.bones[1].pivot = {0, 1, 0};
  source.bones[1].tracks[0].clear();
  AddBone(source, 1, {0, 2, 0});
  source.bones[2].tracks[0] = {{.translation = {0, 10, 0}, .rotation = {0, 0, 0, 4}, .scale = {3, 1, 1}}};
  Model3& model = Add(source);
  const auto moved = [&](int bone, Vector3 point) {
    return TransformPoint(point, DataOf(model).bones[bone].SkinningMatrix());
  };
  EXPECT_THAT(GetBonePivotPosition(model.id, 2), IsAt(0, 3, 0));
  EXPECT_THAT(moved(2, {1, 3, 0}), IsAt(1, 3, 0)) << "at rest until it is animated";

  ShowFrame(model, 17);
  EXPECT_THAT(moved(0, {1, 2, 3}), IsAt(1, 2, 3));
  EXPECT_THAT(moved(1, {0, 2, 0}), IsAt(-1, 1, 5));
  EXPECT_THAT(moved(2, {1, 3, 0}), IsAt(2, 12, 5));
}

}  // namespace
}  // namespace kq::test
