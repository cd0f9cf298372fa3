// Part animations: skeletons whose bones each carry a whole model. The player itself fills no slot.
//
// No reader stands before these records, so no index in them is guaranteed. `PartCount` bounds the parts, and
// the functions here skip whatever names nothing. Main thread only.
#pragma once

#include <array>
#include <bitset>
#include <memory>
#include <vector>

#include "core/key_search.h"
#include "core/textures.h"

namespace kq {

inline constexpr int kPartAnimationSlotCount = 16;
inline constexpr int kMaxAnimatedParts = 32;

struct PartTransform {
  Vector3 translation;
  Vector3 rotation;  // degrees, in the order of `EulerDegrees`
  Vector3 scale = {1, 1, 1};

  Matrix ToMatrix() const;
};

struct PartAnimationBone {
  Vector3 offset;  // from the parent
  int parent = 0;
  std::vector<std::vector<PartTransform>> keys;  // by motion, then one for each of that motion's `keys`

  PartTransform sampled;
};

struct PartAnimationMotion {
  struct Key {
    int frame = 0;
  };

  int length = 0;
  std::vector<Key> keys;  // shared by all bones
};

struct PartAnimation {
  std::vector<PartAnimationBone> bones;
  std::vector<PartAnimationMotion> motions;
  PartTransform placement;  // of the whole figure

  int frame = 0;
  float accumulator = 0;
  int motion = 0;
  KeySegment segment;

  // The bones that have room in a slot.
  int PartCount() const;
  // One of length 0 without keys, when `motion` names none.
  const PartAnimationMotion& CurrentMotion() const;
};

// All by part.
struct PartPose {
  using Matrices = std::array<Matrix, kMaxAnimatedParts>;

  Matrices bind;
  Matrices world;  // not chained to the parents
  Matrices rotation;
  std::array<std::vector<TexturePtr>, kMaxAnimatedParts> textures;

  // What stands in for a texture of the part's model; null where there is none.
  TexturePtr TextureOf(int part, int texture) const;
};

struct PartAnimSlot {
  std::unique_ptr<PartAnimation> data;
  // Flag 0 makes the slot active. Each other flag lets its part be chained and drawn.
  std::bitset<kMaxAnimatedParts> flags;
  std::array<int, kMaxAnimatedParts> modelIds{};
  PartPose pose;

  // An active slot has data.
  bool IsActive() const { return flags[0] && data; }
};

// `KQ.PartAnimationSlots`.
struct PartAnimationSlots : std::array<PartAnimSlot, kPartAnimationSlotCount> {};

// Sets the `segment` for the current frame. Every motion is a closed loop.
void FindPartAnimationKeys(PartAnimation& animation);

// Writes a bone's `sampled` values. A bone that lacks the key rests.
void SamplePartAnimationKeys(PartAnimation& animation, int bone, int key, float fraction);

// Makes the matrices of every active slot.
void UpdatePartPoses();

}  // namespace kq
