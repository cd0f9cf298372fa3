/*
 * Splits each quad of a model into four at the midpoints of its edges and its centre; other faces
 * stay as they are. It is all or nothing: if there are no quads or the result would not fit, the
 * model is left untouched. The quarters share no entries, even along common edges, and the old
 * entries stay in the arrays. Skins, group lists and normals are brought up to date once all
 * quarters are in place.
 */
#include <algorithm>

#include "core/library_state.h"
#include "model/geometry.h"

namespace kq {
namespace {

constexpr int kQuarters = 4;
constexpr int kEntriesPerQuad = kQuarters * kMaxCorners;

bool IsQuad(const Model3Face& face) { return face.cornerCount == kMaxCorners; }

bool HasRoomFor(const Model3& model, size_t quads) {
  // The quads are still in the face list here, so each adds three faces, not four: 10 quads and 5
  // triangles make 15 + 30 = 45. The longest array grows by 16 entries a quad, here 160.
  const size_t longestArray =
      std::max({model.positions.size(), model.normals.size(), model.colours.size(), model.uvs.size()});
  return model.faces.size() + (kQuarters - 1) * quads <= PolygonCapacity &&
         longestArray + kEntriesPerQuad * quads <= VertexCapacity;
}

void Reserve(Model3& model, size_t quads) {
  const auto grow = [&](auto&... arrays) { (arrays.reserve(arrays.size() + kEntriesPerQuad * quads), ...); };
  grow(model.positions, model.normals, model.colours, model.uvs);
  model.faces.reserve(model.faces.size() + kQuarters * quads);
}

// Appends the corners of a quad's quarters, quarter by quarter.
template <class Vector>
void AppendQuarterCorners(std::vector<Vector>& entries, const Model3Face& quad, int FaceCorner::*index) {
  const auto at = [&](int corner) { return entries[quad.corners[corner].*index]; };
  // Copied out first, since the insertion below may move the entries.
  const Vector p0 = at(0), p1 = at(1), p2 = at(2), p3 = at(3);
  const Vector m01 = (p0 + p1) * 0.5f, m12 = (p1 + p2) * 0.5f, m23 = (p2 + p3) * 0.5f, m30 = (p3 + p0) * 0.5f;
  const Vector c = (p0 + p1 + p2 + p3) * 0.25f;
  // Quarter k keeps the quad's corner k as its own corner k, so the winding stays the same.
  entries.insert(entries.end(), {p0, m01, c, m30, m01, p1, m12, c, c, m12, p2, m23, m30, c, m23, p3});
}

// Appends the entry of each corner of a quad for all the corners of the quarter that lies at it.
template <class Entry>
void AppendCornerCopies(std::vector<Entry>& entries, const Model3Face& quad, int FaceCorner::*index) {
  for (const FaceCorner& corner : quad.corners) {
    const Entry entry = entries[corner.*index];
    entries.insert(entries.end(), kMaxCorners, entry);
  }
}

void AppendQuarters(Model3& model, const Model3Face& quad) {
  const auto end = [](const auto& entries) { return static_cast<int>(entries.size()); };
  // Read before anything is appended. Each array has its own running number, as their lengths may
  // differ, and the appends below must follow the same order of quarters and corners.
  FaceCorner next = {end(model.positions), end(model.normals), end(model.colours), end(model.uvs)};
  for (int quarter = 0; quarter < kQuarters; ++quarter) {
    Model3Face face = {.cornerCount = kMaxCorners, .group = quad.group};
    for (FaceCorner& corner : face.corners)
      corner = {next.position++, next.normal++, next.colour++, next.uv++};
    model.faces.push_back(face);
  }
  AppendQuarterCorners(model.positions, quad, &FaceCorner::position);
  AppendQuarterCorners(model.uvs, quad, &FaceCorner::uv);
  AppendCornerCopies(model.colours, quad, &FaceCorner::colour);
  if (!model.normals.empty()) AppendCornerCopies(model.normals, quad, &FaceCorner::normal);
}

}  // namespace

bool SubdivideQuads(Model3& model) {
  std::vector<Model3Face> quads;
  std::ranges::copy_if(model.faces, std::back_inserter(quads), IsQuad);
  if (quads.empty() || !HasRoomFor(model, quads.size())) return false;
  std::erase_if(model.faces, IsQuad);
  Reserve(model, quads.size());
  for (const Model3Face& quad : quads) AppendQuarters(model, quad);
  // New vertices get default skins, not those of the quad's corners.
  model.skins.resize(model.positions.size());
  model.skinnedPositions = model.positions;
  ListGroupFaces(model);
  BuildModel3Normals(model);
  return true;
}

}  // namespace kq
