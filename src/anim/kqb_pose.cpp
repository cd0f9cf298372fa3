/*
 * Bends the vertices of every loaded 2D bone model into the pose of its current frame. Keys give
 * each bone a pose, the poses are chained into one matrix per bone, and the vertices are moved by
 * one or two of these. The matrices live in the model's slot and the result in `skinned`, so the
 * rest mesh stays as it was read. The root matrix is only stored, not applied to the vertices
 * here.
 */
#include "anim/kqb_pose.h"

#include "anim/kqb_slots.h"
#include "core/frame_clock.h"

namespace kq {
namespace {

Matrix ToMatrix(const KQBTransform& transform) {
  return ComposeTransformDegrees({transform.position.x, transform.position.y, 0}, {.aboutZ = transform.angle},
                                 {transform.scale.x, transform.scale.y, 1});
}

// The root's own transform never counts.
template <class LocalTransform>
void ChainBones(const KQBModel& model, std::vector<Matrix>& matrices, LocalTransform localOf) {
  // The bones are walked in order, so a parent counts only if its matrix is already finished. Bone
  // 3 with parent 2 is chained; bone 2 with parent 3 stands alone. Parent 0 is the identity and
  // can be left out.
  matrices.assign(model.bones.size(), MatrixIdentity());
  for (int b = 1; b < std::ssize(model.bones); ++b) {
    const KQBBone& bone = model.bones[b];
    matrices[b] = ToMatrix(localOf(bone));
    if (bone.parent > 0 && bone.parent < b) matrices[b] = matrices[b] * matrices[bone.parent];
  }
}

// Content is made for this: the rest angle and scale do not enter, and the angle turns the other way.
KQBTransform PosedTransform(const KQBBone& bone) {
  return {bone.rest.position + bone.pose.position, -bone.pose.angle, bone.pose.scale};
}

// Only the bind matrix's origin is taken out of the vertex, not its rotation or scale.
Vector2 FollowBone(const KQBSlot& slot, int bone, Vector2 vertex) {
  // With the bone's origin at (100, 50), a vertex at (110, 50) enters the pose matrix as (10, 0).
  const Vector3 origin = slot.bind[bone].Translation();
  const Vector3 moved = TransformPoint({vertex.x - origin.x, vertex.y - origin.y, 0}, slot.pose[bone]);
  return {moved.x, moved.y};
}

Vector2 SkinVertex(const KQBSlot& slot, const KQBSkin& skin, Vector2 vertex) {
  const Vector2 first = FollowBone(slot, skin.bone1, vertex);
  // A weight of 0.75 goes a quarter of the way from the first bone's result to the second's. A
  // weight of 0 or less does not mean the second bone: it gives the first alone, as 1 does.
  const bool blended = skin.weight > 0 && skin.weight < 1;
  return blended ? first + (FollowBone(slot, skin.bone2, vertex) - first) * (1 - skin.weight) : first;
}

}  // namespace

void FindKQBKeys(KQBModel& model) {
  // `motion` must exist in the model and in every bone. The length is needed because the motion
  // repeats, so the last key leads back to the first.
  const int length = model.motions[model.motion].frames;
  for (KQBBone& bone : model.bones)
    bone.segment = FindCyclicSegment(bone.keys[model.motion], model.frame, length);
}

void InterpolateKQBBone(KQBModel& model, int bone, int key, float fraction) {
  const std::vector<KQBKey>& keys = model.bones[bone].keys[model.motion];
  KQBTransform& pose = model.bones[bone].pose;
  // A bone without keys keeps its rest position, unturned and at scale 1. The spline needs a key
  // to stand on.
  if (keys.empty()) {
    pose = {};
    return;
  }
  const KeySpline spline(keys, key, fraction, TrackEnds::Cyclic);
  pose = {spline(&KQBKey::offset), spline(&KQBKey::angle), spline(&KQBKey::scale)};
}

void BuildKQBBindMatrices() {
  for (KQBSlot& slot : *KQ.KQBSlots) {
    if (slot.loaded) ChainBones(*slot.model, slot.bind, [](const KQBBone& bone) { return bone.rest; });
  }
}

void BuildKQBPoseMatrices() {
  for (KQBSlot& slot : *KQ.KQBSlots) {
    if (!slot.loaded) continue;
    KQBModel& model = *slot.model;
    // Stores the segments that the loop below reads.
    FindKQBKeys(model);
    for (int b = 0; b < std::ssize(model.bones); ++b) {
      InterpolateKQBBone(model, b, model.bones[b].segment.key, model.bones[b].segment.fraction);
    }
    ChainBones(model, slot.pose, PosedTransform);
  }
}

Matrix BuildKQBRootMatrix(const KQBModel& model) { return ToMatrix(model.placement); }

void SkinKQBModels() {
  // Without a frame update, `skinned` keeps the last result.
  if (!FrameUpdatesAllowed()) return;
  // Both sets of matrices must be ready before the first vertex; neither needs the other.
  BuildKQBPoseMatrices();
  BuildKQBBindMatrices();
  for (KQBSlot& slot : *KQ.KQBSlots) {
    if (!slot.loaded) continue;
    KQBModel& model = *slot.model;
    slot.root = BuildKQBRootMatrix(model);
    for (size_t v = 0; v < model.vertices.size(); ++v) {
      // `skins` and `skinned` must be as long as `vertices`, which the reader sees to.
      model.skinned[v] = SkinVertex(slot, model.skins[v], model.vertices[v]);
    }
  }
}

}  // namespace kq
