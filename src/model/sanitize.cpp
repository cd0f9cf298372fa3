/*
 * Cuts a model's lists to their limits first, then drops or redirects whatever still points
 * outside them. The order matters: each index is checked against a list that an earlier step has
 * already brought to an allowed length, and the one-entry minimum for textures, bones and motions
 * makes 0 a valid replacement. Faces come before the shadow mesh, whose corners share the model's
 * uvs. Lists that skinning writes into are sized here too, so that it can write by vertex number.
 */
#include "model/sanitize.h"

#include <algorithm>

#include "core/library_state.h"
#include "core/numeric.h"
#include "model/geometry.h"

namespace kq {
namespace {

template <class List>
void Limit(List& list, size_t capacity) {
  if (list.size() > capacity) list.resize(capacity);
}

// Number 0 exists only if the list has an entry. For a group track without keys, the 0 names
// nothing.
template <class Index, class List>
void ZeroUnlessIn(const List& list, Index& index) {
  if (!HasIndex(list, index)) index = 0;
}

void BoundLists(Model3& model) {
  Limit(model.positions, VertexCapacity);
  Limit(model.normals, VertexCapacity);
  Limit(model.colours, VertexCapacity);
  Limit(model.uvs, VertexCapacity);
  Limit(model.faces, PolygonCapacity);
  Limit(model.groups, kMaxGroups);
  model.textures.resize(std::clamp<int>(model.textures.size(), 1, kMaxModelTextures));
  SetBoneCount(model, std::clamp<int>(model.bones.size(), 1, kMaxBones));
  AppendDefaultMotions(model.motions, std::clamp<int>(model.motions.size(), 1, kMaxMotions));
}

template <class Points>
void DropFacesOutside(std::vector<Model3Face>& faces, const Points& points) {
  // The count is bounded before the corners are walked by it. A face left with no corners has none
  // outside and stays.
  for (Model3Face& face : faces) face.cornerCount = std::clamp(face.cornerCount, 0, kMaxCorners);
  const auto outside = [&](const FaceCorner& corner) { return !HasIndex(points, corner.position); };
  std::erase_if(faces, [&](const Model3Face& face) { return std::ranges::any_of(face.Corners(), outside); });
}

// The default entry is added when a corner needs it. In a full list it takes the last place.
template <class Entry>
void RedirectToDefault(std::vector<Model3Face>& faces, int FaceCorner::*index, std::vector<Entry>& entries,
                       Entry fallback) {
  // Taken once, before the list grows, so that all bad corners share one default entry. With 10
  // entries the first bad corner gets index 10 and the list grows to 11; the next one also gets
  // 10.
  const int count = std::ssize(entries);
  const int place = std::min(count, VertexCapacity - 1);
  for (Model3Face& face : faces) {
    for (FaceCorner& corner : face.Corners()) {
      if (corner.*index >= 0 && corner.*index < count) continue;
      corner.*index = place;
      entries.resize(place + 1);
      entries[place] = fallback;
    }
  }
}

void SanitizeFaces(Model3& model) {
  std::erase_if(model.faces, [&](const Model3Face& face) { return !HasIndex(model.groups, face.group); });
  DropFacesOutside(model.faces, model.positions);
  // An empty list means that the model has no normals, and it stays empty.
  if (!model.normals.empty()) RedirectToDefault(model.faces, &FaceCorner::normal, model.normals, {});
  RedirectToDefault(model.faces, &FaceCorner::colour, model.colours, kFullColour);
  RedirectToDefault(model.faces, &FaceCorner::uv, model.uvs, {});
  // Groups refer to faces by number, and the removals above shift those numbers, so the groups are
  // listed last.
  ListGroupFaces(model);
}

// Serves the model itself and each of its sub-meshes alike.
template <class Mesh>
void SanitizeSkins(Mesh& mesh, const std::vector<Model3Bone>& bones) {
  mesh.skins.resize(mesh.positions.size());
  for (VertexSkin& skin : mesh.skins) {
    ZeroUnlessIn(bones, skin.bone0);
    ZeroUnlessIn(bones, skin.bone1);
  }
  mesh.skinnedPositions = mesh.positions;
}

void SanitizeSubMesh(GroupSubMesh& mesh, const std::vector<Model3Bone>& bones) {
  // Faces of a sub-mesh are checked by position alone, so the other lists must be just as long.
  mesh.normals.resize(mesh.positions.size());
  mesh.colours.resize(mesh.positions.size(), kFullColour);
  mesh.uvs.resize(mesh.positions.size());
  SanitizeSkins(mesh, bones);
  std::erase_if(mesh.faces, [](const Model3Face& face) { return !face.IsPolygon(); });
  for (Model3Face& face : mesh.faces) face.cornerCount = 3;
  DropFacesOutside(mesh.faces, mesh.positions);
}

void SanitizeShadowMesh(Model3& model) {
  ShadowMesh& mesh = model.ShadowMesh;
  // Without positions even vertex 0 does not exist, so no point can stay. The faces are checked
  // after the points for the same reason.
  if (model.positions.empty()) mesh.points.clear();
  mesh.skinnedPoints.clear();
  for (ShadowPoint& point : mesh.points) {
    ZeroUnlessIn(model.positions, point.vertex);
    mesh.skinnedPoints.push_back(point.position);
  }
  Limit(mesh.faces, PolygonCapacity);
  DropFacesOutside(mesh.faces, mesh.points);
  RedirectToDefault(mesh.faces, &FaceCorner::uv, model.uvs, {});
}

void SanitizeMotions(Model3& model) {
  for (int i = 0; i < std::ssize(model.bones); ++i) {
    Model3Bone& bone = model.bones[i];
    // A parent comes before its child: bone 3 keeps parent 2, but parent 5 becomes 0. The root is
    // its own parent.
    if (bone.parent < 0 || bone.parent >= i) bone.parent = 0;
    Limit(bone.tracks, model.motions.size());
  }
  ZeroUnlessIn(model.motions, model.currentMotion);
  for (Model3Motion& motion : model.motions) {
    // Here 0 would be a real motion to go on with, so a bad number becomes the marker for none.
    if (!HasIndex(model.motions, motion.nextMotion)) motion.nextMotion = kNoNextMotion;
    Limit(motion.groupTracks, model.groups.size());
    for (GroupTrack& track : motion.groupTracks) {
      Limit(track.keys, kMaxGroupTrackKeys);
      ZeroUnlessIn(track.keys, track.currentKey);
      for (GroupTrackKey& key : track.keys) ZeroUnlessIn(model.textures, key.texture);
    }
  }
}

}  // namespace

void SanitizeModel3(Model3& model) {
  BoundLists(model);
  SanitizeFaces(model);
  SanitizeSkins(model, model.bones);
  model.skinnedNormals.resize(model.positions.size());
  for (Model3Group& group : model.groups) {
    ZeroUnlessIn(model.textures, group.texture);
    ZeroUnlessIn(model.textures, group.BumpTexture);
    SanitizeSubMesh(group.subMesh, model.bones);
  }
  SanitizeShadowMesh(model);
  SanitizeMotions(model);
}

}  // namespace kq
