/*
 * Applies the bone matrices of one pose to a model's vertices. `UpdateSkinnedMesh` builds a
 * palette from the posed bones, and the render mode then decides which vertices move: the model's
 * own arrays, the copies that its mesh is drawn from, or both. Rest positions are only read and
 * the results go to separate arrays, so each frame starts afresh and rounding errors do not add
 * up. A shadow mesh is moved last, with the same palette. `AutoSkinModel3` is a separate step that
 * decides which bones the vertices follow.
 */
#include "model/skinning.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/fan.h"
#include "model/geometry.h"
#include "model/meshes.h"
#include "model/model_table.h"
#include "model/motions.h"

namespace kq {
namespace {

// For each bone but the root, the mean of its own pivot and those of its children.
std::vector<Vector3> BoneCentres(const Model3& model) {
  std::vector<Vector3> centres(model.bones.size());
  std::vector<float> counts(model.bones.size());
  for (int bone = 0; bone < std::ssize(model.bones); ++bone) {
    // Each bone adds its pivot to its own sum and to its parent's. A bone at x = 4 with children
    // at 6 and 8 gets 18 / 3 = 6. The root, its own parent, counts itself twice, which does no
    // harm because the search for the nearest bone passes over it.
    for (const int owner : {bone, model.bones[bone].parent}) {
      centres[owner] += GetBonePivotPosition(model.id, bone);
      ++counts[owner];
    }
  }
  // No count is 0, since each bone has counted itself.
  for (size_t bone = 0; bone < centres.size(); ++bone) centres[bone] = centres[bone] / counts[bone];
  return centres;
}

// Distance is the sum of the offsets along the axes, so an offset of (1, -2, 3) is 6 away. On a
// tie the lower bone number wins. If no centre is within reach the answer is bone 1, or the root
// when it is the only bone.
uint8_t NearestBone(Vector3 position, std::span<const Vector3> centres) {
  constexpr float kOutOfReach = 99999.9f;
  uint8_t nearest = centres.size() > 1 ? 1 : 0;
  float best = kOutOfReach;
  for (size_t bone = 1; bone < centres.size(); ++bone) {
    const Vector3 offset = position - centres[bone];
    if (const float distance = std::abs(offset.x) + std::abs(offset.y) + std::abs(offset.z);
        distance < best) {
      best = distance;
      nearest = bone;
    }
  }
  return nearest;
}

void SkinOwnPositions(Model3& model, const SkinPalette& palette) {
  palette.Skin(model.positions, model.skins, UnblendedBone::Second, model.skinnedPositions);
}

// Positions go first, because normals built from the faces are computed from the skinned
// positions.
void SkinOwnArrays(Model3& model, const SkinPalette& palette) {
  SkinOwnPositions(model, palette);
  if (!model.NormalRebuild) return;
  if (model.NormalRebuildMode == NormalRebuildMode::FromFaces) {
    BuildSmoothNormals(model, model.skinnedPositions);
  } else if (model.NormalRebuildMode == NormalRebuildMode::TurnWithBone) {
    // Here normal i belongs to vertex i, and the shorter list sets the end. The normal follows the
    // first bone whatever the weight is.
    for (size_t i = 0; i < std::min(model.normals.size(), model.positions.size()); ++i) {
      model.skinnedNormals[i] = palette.Turn(model.normals[i], model.skins[i].bone0);
    }
  }
}

// Modes 3 to 5 draw their triangles from copies, so the model's own arrays move only as far as something else
// reads them.
void SkinForOtherReaders(Model3& model, const SkinPalette& palette) {
  const auto hasPointsOrLines = [](const Model3Group& group) { return !group.pointsAndLines.empty(); };
  // An outline needs the normals as well; a planar shadow, points and lines need only the
  // positions.
  if (model.outline) {
    SkinOwnArrays(model, palette);
  } else if (IsPlanarShadow(model.ShadowKind) || std::ranges::any_of(model.groups, hasPointsOrLines)) {
    SkinOwnPositions(model, palette);
  }
}

// Writes the vertices one after another without indexes, so polygons and fan corners must be
// walked in the order in which the buffer was filled. A corner that two triangles of a fan share
// is written once for each.
void RefreshGroupVertexBuffers(const Model3& model, const Model3RenderData& data) {
  for (size_t g = 0; g < model.groups.size(); ++g) {
    // A group with nothing to draw is passed over before its buffer is touched.
    if (data.groupBuffers[g].count == 0) continue;
    const auto vertices = data.groupBuffers[g].vertices->Lock<MeshVertex>();
    auto vertex = vertices.begin();
    for (const int number : model.groups[g].polygons) {
      const Model3Face& face = model.faces[number];
      ForEachFanCorner(face.cornerCount, [&](int corner) {
        const int position = face.corners[corner].position;
        vertex->position = model.skinnedPositions[position];
        if (model.NormalRebuild) vertex->normal = model.skinnedNormals[position];
        ++vertex;
      });
    }
  }
}

// `copy` is a welded group or a sub-mesh. The normals of its vertices stay as they were built.
template <class Copy>
void SkinCopy(Copy& copy, const SkinPalette& palette, std::span<MeshVertex> vertices) {
  // Vertex i of the copy is drawn at position i, so the results are carried over one to one.
  palette.Skin(copy.positions, copy.skins, UnblendedBone::First, copy.skinnedPositions);
  for (size_t i = 0; i < vertices.size(); ++i) vertices[i].position = copy.skinnedPositions[i];
}

template <class Copy>
void SkinCopy(Copy& copy, const SkinPalette& palette, const GroupBuffers& buffers) {
  if (buffers.count > 0) SkinCopy(copy, palette, buffers.vertices->Lock<MeshVertex>());
}

void SkinShadowMesh(Model3& model, const SkinPalette& palette) {
  ShadowMesh& mesh = model.ShadowMesh;
  for (size_t i = 0; i < mesh.points.size(); ++i) {
    // A point has a rest position of its own but borrows the skin of the model vertex that it
    // names. The spans of length 1 let it go through the same routine as whole arrays.
    const ShadowPoint& point = mesh.points[i];
    palette.Skin({&point.position, 1}, {&model.skins[point.vertex], 1}, UnblendedBone::First,
                 {&mesh.skinnedPoints[i], 1});
  }
}

void SkinByRenderMode(Model3& model, Model3RenderData& data, const SkinPalette& palette) {
  switch (model.RenderMode) {
    case RenderMode::Faces:
    case RenderMode::BumpMap: SkinOwnArrays(model, palette); break;
    case RenderMode::TriangleList:
      SkinOwnArrays(model, palette);
      // The mesh may not be built yet. The model's own arrays have moved by then, and only the
      // copy is left out.
      if (!data.TriangleListMesh) break;
      RefreshTriangleListPositions(model, *data.TriangleListMesh);
      RefreshTriangleListNormals(model, *data.TriangleListMesh);
      break;
    case RenderMode::VertexBuffers:
      SkinOwnArrays(model, palette);
      RefreshGroupVertexBuffers(model, data);
      break;
    case RenderMode::IndexedBuffers:
      SkinForOtherReaders(model, palette);
      // The mesh is tested in the loop's condition, so nothing is looked up in it while it is
      // absent.
      for (size_t g = 0; data.IndexedBufferMesh && g < model.groups.size(); ++g) {
        SkinCopy(data.IndexedBufferMesh->groups[g], palette, data.groupBuffers[g]);
      }
      break;
    case RenderMode::SubMeshBuffers:
      SkinForOtherReaders(model, palette);
      for (size_t g = 0; g < model.groups.size(); ++g) {
        SkinCopy(model.groups[g].subMesh, palette, data.groupBuffers[g]);
      }
      break;
    case RenderMode::BoneEffect: SkinForOtherReaders(model, palette); break;
    case RenderMode::IndexedArrays:
      SkinOwnArrays(model, palette);
      if (!data.IndexedArrayMesh) break;
      for (IndexedArrayGroup& group : data.IndexedArrayMesh->groups) SkinCopy(group, palette, group.vertices);
      break;
    default: break;
  }
}

}  // namespace

SkinPalette::SkinPalette(std::span<const BoneMatrixSet> bones) {
  // The cast needs a matrix of exactly four rows of four floats, and does not compile for another
  // size. Entries past the given bones are left unset, so no skin may name them.
  for (size_t i = 0; i < bones.size(); ++i) bones_[i] = std::bit_cast<Rows>(bones[i].SkinningMatrix());
}

void SkinPalette::Skin(std::span<const Vector3> positions, std::span<const VertexSkin> skins,
                       UnblendedBone unblended, std::span<Vector3> skinned) const {
  for (size_t i = 0; i < positions.size(); ++i) {
    const Vector3 p = positions[i];
    const VertexSkin skin = skins[i];
    const auto under = [&](int bone) {
      const Rows& m = bones_[bone];
      return (p.x * m.x + p.y * m.y) + (p.z * m.z + m.translation);
    };
    Row moved;
    // The weight is the first bone's share. With weight 0.25, and the bones putting the vertex at
    // x = 10 and x = 14, the result is 10 + 0.75 * 4 = 13. A weight of 1 takes the first bone; 0
    // or a value out of range goes by `unblended`.
    if (skin.weight > 0 && skin.weight < 1) {
      const Row first = under(skin.bone0);
      moved = first + (1 - skin.weight) * (under(skin.bone1) - first);
    } else {
      moved = under(skin.weight == 1 || unblended == UnblendedBone::First ? skin.bone0 : skin.bone1);
    }
    skinned[i] = {moved[0], moved[1], moved[2]};
  }
}

Vector3 SkinPalette::Turn(Vector3 direction, int bone) const {
  const Rows& m = bones_[bone];
  const Row turned = direction.x * m.x + direction.y * m.y + direction.z * m.z;
  return {turned[0], turned[1], turned[2]};
}

void AutoSkinModel3(Model3& model) {
  const std::vector<Vector3> centres = BoneCentres(model);
  for (size_t i = 0; i < model.positions.size(); ++i) {
    if (!model.skins[i].AutoSkinFlag) continue;
    // The whole skin is replaced, so the flag is set again to let a later call rebind the vertex.
    // Weight 1 leaves the second bone without effect.
    model.skins[i] = {.bone0 = NearestBone(model.positions[i], centres), .AutoSkinFlag = true, .weight = 1};
  }
}

bool UpdateSkinnedMesh(Model3& model) {
  if (!model.animate) return false;
  Model3RenderData& data = *GetModel3RenderData(model.id);
  // In layout mode the render data can hold more bones than the model has now, so the span is cut
  // to the model's count.
  const SkinPalette palette(std::span(data.bones).first(model.bones.size()));
  SkinByRenderMode(model, data, palette);
  if (model.ShadowMesh.enabled) SkinShadowMesh(model, palette);
  return true;
}

}  // namespace kq
