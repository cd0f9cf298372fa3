/*
 * Derives data from a model's faces and positions: face lists and bounds for each group, normals,
 * and lists without duplicates. BuildSmoothNormals fills skinnedNormals, one for each position,
 * and the other normal functions start from its result. The face lists hold indexes, so
 * DeleteModel3Face has to rebuild them, and WeldModel3 ends by building normals again because it
 * has renumbered the positions. Faces must already name existing groups and entries, as those
 * indexes are used unchecked.
 */
#include "model/geometry.h"

#include <algorithm>
#include <cmath>

#include "core/library_state.h"
#include "core/numeric.h"
#include "model/numbering.h"

namespace kq {
namespace {

void Widen(BoundingBox& box, Vector3 point) {
  for (float Vector3::*axis : {&Vector3::x, &Vector3::y, &Vector3::z}) {
    box.minimum.*axis = std::min(box.minimum.*axis, point.*axis);
    box.maximum.*axis = std::max(box.maximum.*axis, point.*axis);
  }
}

// Unlike `Vec3Normalize`, this serves the tiny faces of a fine mesh too.
Vector3 TriangleNormal(Vector3 p0, Vector3 p1, Vector3 p2) {
  const Vector3 cross = Cross(p1 - p0, p2 - p1);
  const float length = Length(cross);
  // isnormal turns away zero, denormal, infinite and NaN lengths, so a face without area gets the
  // zero vector and adds nothing to the sums.
  return std::isnormal(length) ? cross / length : Vector3{};
}

// Turns indexes into `entries` into indexes into the list of their distinct values, in order of first use.
template <class Value>
class IndexWelder {
 public:
  explicit IndexWelder(const std::vector<Value>& entries)
      : entries_(entries), numbers_(entries.size(), kUnseen) {}

  // Whether the entry's value is new.
  bool Renumber(int& index) {
    // With the entries A, B, A, the indexes 2, 1, 0 become 0, 1, 0. The index is overwritten, so
    // renumber each one once only, and leave the source list alone until the last is done.
    int& number = numbers_[index];
    bool isNew = false;
    if (number == kUnseen) {
      const auto entry = distinct_.Add(entries_[index]);
      number = entry.number;
      isNew = entry.isNew;
    }
    index = number;
    return isNew;
  }

  std::vector<Value> TakeValues() && { return std::move(distinct_).TakeValues(); }

 private:
  static constexpr int kUnseen = -1;

  const std::vector<Value>& entries_;
  std::vector<int> numbers_;
  Numbering<Value> distinct_;
};

void AdoptSmoothNormals(Model3& model) {
  IndexWelder normals(model.skinnedNormals);
  for (Model3Face& face : model.faces) {
    for (FaceCorner& corner : face.Corners()) {
      // The smooth normals go by position, so the position's number is the index to weld from.
      corner.normal = face.IsPolygon() ? corner.position : 0;
      if (face.IsPolygon()) normals.Renumber(corner.normal);
    }
  }
  model.normals = std::move(normals).TakeValues();
}

}  // namespace

void ListGroupFaces(Model3& model) {
  for (Model3Group& group : model.groups) {
    group.polygons.clear();
    group.pointsAndLines.clear();
  }
  for (int i = 0; i < std::ssize(model.faces); ++i) {
    const Model3Face& face = model.faces[i];
    Model3Group& group = model.groups[face.group];
    if (face.cornerCount > 0) (face.IsPolygon() ? group.polygons : group.pointsAndLines).push_back(i);
  }
}

void MeasureBounds(Model3& model) {
  // Widen only grows a box, so the old bounds have to go first.
  model.bounds = {};
  for (const Vector3 position : model.positions) Widen(model.bounds, position);
  for (Model3Group& group : model.groups) group.bounds = {};
  for (const Model3Face& face : model.faces) {
    BoundingBox& bounds = model.groups[face.group].bounds;
    for (const FaceCorner& corner : face.Corners()) Widen(bounds, model.positions[corner.position]);
  }
  for (Model3Group& group : model.groups) group.centre = (group.bounds.minimum + group.bounds.maximum) * 0.5f;
}

void BuildSmoothNormals(Model3& model, std::span<const Vector3> positions) {
  model.skinnedNormals.assign(positions.size(), {});
  for (Model3Face& face : model.faces) {
    if (!face.IsPolygon()) continue;
    const auto at = [&](int corner) { return positions[face.corners[corner].position]; };
    face.normal = TriangleNormal(at(0), at(1), at(2));
    // Unit normals are added, so each polygon weighs the same whatever its area. At the corner of
    // a cube the sum (1, 1, 1) becomes about 0.58 on each axis.
    for (const FaceCorner& corner : face.Corners()) model.skinnedNormals[corner.position] += face.normal;
  }
  for (Vector3& normal : model.skinnedNormals) normal = Vec3Normalize(normal);
}

void BuildModel3Normals(Model3& model) {
  BuildSmoothNormals(model, model.positions);
  if (KQ.layout.LayoutMode || model.RenderMode == RenderMode::Displaced) AdoptSmoothNormals(model);
}

void SupplyMissingNormals(Model3& model) {
  BuildSmoothNormals(model, model.positions);
  model.normals.resize(model.positions.size());
  for (size_t i = 0; i < model.normals.size(); ++i) {
    // Entries that resize added are zero and so count as missing too. Normal i is taken to belong
    // to position i.
    if (model.normals[i] == Vector3{}) model.normals[i] = model.skinnedNormals[i];
  }
  for (Model3Face& face : model.faces) {
    for (FaceCorner& corner : face.Corners()) corner.normal = corner.position;
  }
}

bool DeleteModel3Face(Model3& model, int face) {
  if (!HasIndex(model.faces, face)) return false;
  // Later faces move down by one, so the indexes in the groups' lists no longer fit.
  model.faces.erase(model.faces.begin() + face);
  ListGroupFaces(model);
  return true;
}

void WeldModel3(Model3& model) {
  IndexWelder positions(model.positions);
  IndexWelder colours(model.colours);
  IndexWelder uvs(model.uvs);
  std::vector<VertexSkin> skins;
  for (Model3Face& face : model.faces) {
    for (FaceCorner& corner : face.Corners()) {
      // Fetched first, since Renumber overwrites corner.position. Where equal positions have
      // different skins, the one used first wins.
      const VertexSkin& skin = model.skins[corner.position];
      if (positions.Renumber(corner.position)) skins.push_back(skin);
      colours.Renumber(corner.colour);
      uvs.Renumber(corner.uv);
    }
  }
  // The new lists hold only what some corner uses, so positions without a face are dropped here.
  model.positions = std::move(positions).TakeValues();
  model.colours = std::move(colours).TakeValues();
  model.uvs = std::move(uvs).TakeValues();
  model.skins = std::move(skins);
  model.skinnedPositions = model.positions;
  model.ShadowMesh = {};  // it names positions and uvs by their old numbers
  BuildModel3Normals(model);
}

}  // namespace kq
