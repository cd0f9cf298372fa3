/*
 * Poses the skeleton in each active slot. For every slot it finds the keys around the current
 * frame, blends each bone's transform between them, and turns the results into matrices. The bind
 * and rotation matrices are then chained to the parents, while the world matrices stay local to
 * their part.
 */
#include "anim/part_animation.h"

#include <algorithm>
#include <span>

#include "core/library_state.h"
#include "core/numeric.h"

namespace kq {
namespace {

// The segment is found among the motion's keys, so a bone's surplus keys are cut off: with 5 keys
// in a motion of 3, the first 3 count. A bone with fewer keys keeps what it has and rests at the
// others.
std::span<const PartTransform> CurrentKeys(const PartAnimation& animation, const PartAnimationBone& bone) {
  if (!HasIndex(bone.keys, animation.motion)) return {};
  const std::span<const PartTransform> keys = bone.keys[animation.motion];
  return keys.first(std::min(keys.size(), animation.CurrentMotion().keys.size()));
}

void ChainToParents(const PartAnimSlot& slot, PartPose::Matrices& matrices) {
  for (int part = 1; part < slot.data->PartCount(); ++part) {
    const int parent = slot.data->bones[part].parent;
    // A parent has to come before its child, so its matrix already holds its own ancestors and one
    // forward pass is enough. This also rules out cycles. A part that fails the test keeps its
    // local matrix.
    if (parent >= 0 && parent < part && slot.flags[part] && slot.flags[parent]) {
      matrices[part] = matrices[part] * matrices[parent];
    }
  }
}

void UpdatePartPose(PartAnimSlot& slot) {
  PartAnimation& animation = *slot.data;
  FindPartAnimationKeys(animation);
  for (int part = 0; part < animation.PartCount(); ++part) {
    SamplePartAnimationKeys(animation, part, animation.segment.key, animation.segment.fraction);
    const PartAnimationBone& bone = animation.bones[part];
    // The root stays at identity whatever its keys say.
    const PartTransform transform = part == 0 ? PartTransform() : bone.sampled;
    slot.pose.bind[part] = MatrixTranslation(part == 0 ? Vector3() : bone.offset);
    slot.pose.world[part] = transform.ToMatrix();
    // Without translation and with unit scale, this remains a pure rotation after chaining too.
    slot.pose.rotation[part] = PartTransform{.rotation = transform.rotation}.ToMatrix();
  }
  ChainToParents(slot, slot.pose.bind);
  ChainToParents(slot, slot.pose.rotation);
}

}  // namespace

Matrix PartTransform::ToMatrix() const {
  return ComposeTransformDegrees(translation, ToEulerDegrees(rotation), scale);
}

int PartAnimation::PartCount() const {
  return static_cast<int>(std::min<size_t>(bones.size(), kMaxAnimatedParts));
}

const PartAnimationMotion& PartAnimation::CurrentMotion() const {
  // Static, because the caller gets a reference to it.
  static const PartAnimationMotion kNone;
  return HasIndex(motions, motion) ? motions[motion] : kNone;
}

TexturePtr PartPose::TextureOf(int part, int texture) const {
  return HasIndex(textures, part) && HasIndex(textures[part], texture) ? textures[part][texture] : nullptr;
}

void FindPartAnimationKeys(PartAnimation& animation) {
  const PartAnimationMotion& motion = animation.CurrentMotion();
  animation.segment = FindCyclicSegment(motion.keys, animation.frame, motion.length);
}

void SamplePartAnimationKeys(PartAnimation& animation, int bone, int key, float fraction) {
  const std::span<const PartTransform> keys = CurrentKeys(animation, animation.bones[bone]);
  PartTransform& sampled = animation.bones[bone].sampled;
  if (!HasIndex(keys, key)) {
    sampled = {};
    return;
  }
  // Cyclic ends match the closed loop that the segment was found in.
  const KeySpline spline(keys, key, fraction, TrackEnds::Cyclic);
  sampled = {spline(&PartTransform::translation), spline(&PartTransform::rotation),
             spline(&PartTransform::scale)};
}

void UpdatePartPoses() {
  for (PartAnimSlot& slot : *KQ.PartAnimationSlots) {
    if (slot.IsActive()) UpdatePartPose(slot);
  }
}

}  // namespace kq
