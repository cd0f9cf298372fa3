/*
 * Turns a model's current frame into bone matrices. `FindModel3Keys` stores a key and fraction in
 * each bone, `InterpolateModel3Bone` samples the track there and adds the parent's pose, and
 * `BuildBonePose` writes the matrices. Parents must come before their children in `bones`, and
 * `BuildBonePivots` must have run, since the offsets between bones are read from its matrices.
 */
#include "model/motions.h"

#include "core/key_search.h"
#include "core/numeric.h"
#include "model/model_table.h"

namespace kq {
namespace {

BonePose SampleTrack(const BoneTrack& track, int key, float fraction, bool loop) {
  if (track.empty()) return {};
  const KeySpline spline(track, key, fraction, loop ? TrackEnds::Cyclic : TrackEnds::Clamped);
  const Vector3 translation = spline(&BoneKey::translation);
  // The translation goes in twice: the first stays as keyed, while the second later has the
  // parent's added.
  return {translation, translation, QuaternionNormalize(spline(&BoneKey::rotation)), spline(&BoneKey::scale)};
}

}  // namespace

bool SelectModel3Motion(Model3* model, int motion) {
  if (!model || !HasIndex(model->motions, motion)) return false;
  // Set before the comparison, so choosing the current motion again resumes a stopped model at its
  // frame, though the result is false.
  model->animate = true;
  if (motion == model->currentMotion) return false;
  model->currentMotion = motion;
  model->currentFrame = 0;
  model->motionWrapped = false;
  return true;
}

void FindModel3Keys(Model3& model) {
  if (!model.animate) return;
  Model3Motion& motion = model.motions[model.currentMotion];
  const auto find = [&](auto& owner, const auto& keys) {
    const KeySegment segment = FindCyclicSegment(keys, model.currentFrame, motion.length);
    owner.currentKey = segment.key;
    owner.fraction = segment.fraction;
  };
  for (Model3Bone& bone : model.bones) find(bone, BoneTrackOf(bone, model.currentMotion));
  for (GroupTrack& track : motion.groupTracks) find(track, track.keys);
}

void InterpolateModel3Bone(Model3& model, int boneIndex, int key, float fraction) {
  Model3Bone& bone = model.bones[boneIndex];
  const int motion = model.currentMotion;
  bone.pose = SampleTrack(BoneTrackOf(bone, motion), key, fraction, model.motions[motion].loop);
  // A bone that is its own parent is a root, and its keys alone place it.
  if (bone.parent == boneIndex) return;
  const BonePose& parent = model.bones[bone.parent].pose;
  const Vector3 offset =
      GetBonePivotPosition(model.id, boneIndex) - GetBonePivotPosition(model.id, bone.parent);
  // Only the parent's translation and rotation count, not its scale. With pivots at (0, 10, 0) and
  // (0, 15, 0) the offset is (0, 5, 0); a parent at (0, 10, 0) turned 180 degrees about z puts a
  // child without key translation at (0, 5, 0).
  bone.pose.translation += parent.translation + TransformPoint(offset, MatrixFromQuaternion(parent.rotation));
}

void BuildBonePivots(const Model3& model) {
  std::vector<BoneMatrixSet>& matrices = GetModel3RenderData(model.id)->bones;
  matrices[0] = {};
  for (size_t i = 1; i < model.bones.size(); ++i) {
    const Model3Bone& bone = model.bones[i];
    // Sums the relative pivots down the chain: 10 up, then 5 up, gives 15 in model space.
    const Matrix pivot = MatrixTranslation(bone.pivot + matrices[bone.parent].pivot.Translation());
    matrices[i] = {.pose = pivot, .pivot = pivot};
  }
}

Vector3 GetBonePivotPosition(int id, int boneIndex) {
  return GetModel3RenderData(id)->bones[boneIndex].pivot.Translation();
}

bool BuildBonePose(Model3& model) {
  if (!model.animate) return false;
  FindModel3Keys(model);
  std::vector<BoneMatrixSet>& matrices = GetModel3RenderData(model.id)->bones;
  for (int i = 0; i < std::ssize(model.bones); ++i) {
    const Model3Bone& bone = model.bones[i];
    InterpolateModel3Bone(model, i, bone.currentKey, bone.fraction);
    // Matrix 0 stays as `BuildBonePivots` left it; the root's pose is still worked out above
    // because its children read it.
    if (i > 0)
      matrices[i].pose = ComposeTransformQuat(bone.pose.translation, bone.pose.rotation, bone.pose.scale);
  }
  return true;
}

}  // namespace kq
