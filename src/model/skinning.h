// Moves vertices with their bones, on the processor. Posing and skinning a frame allocates nothing.
#pragma once

#include <span>

#include "model/render_data.h"

namespace kq {

// Whom a vertex follows when its weight is neither 1 nor a blend, as with a weight of 0. Content was made
// with the model's own arrays taking the second bone, and all copies of them the first.
enum class UnblendedBone { First, Second };

// The skinning matrices of one pose.
class SkinPalette {
 public:
  explicit SkinPalette(std::span<const BoneMatrixSet> bones);

  // The three spans are equally long, and the skins name bones of the palette.
  void Skin(std::span<const Vector3> positions, std::span<const VertexSkin> skins, UnblendedBone unblended,
            std::span<Vector3> skinned) const;
  // A direction under one bone, neither moved nor renormalised.
  Vector3 Turn(Vector3 direction, int bone) const;

 private:
  using Row = float __attribute__((vector_size(16)));

  struct Rows {
    Row x, y, z, translation;
  };

  std::array<Rows, kMaxBones> bones_;
};

// Binds each vertex that is flagged for it to the nearest bone other than the root. The pivots are built.
void AutoSkinModel3(Model3& model);

// Skins a posed model into wherever its render mode, its shadow and its outline draw from. False for a model
// that is not animated.
bool UpdateSkinnedMesh(Model3& model);

}  // namespace kq
