/*
 * Builds triangles, lines and points for one group out of the face corners. A PolygonPainter turns
 * the corners of each polygon into vertices, cuts the polygon into a fan and hands the triangles
 * to a batch that it keeps for the whole group, or to the curved drawing, which gets the same
 * batch. Mirrored triangles are derived from the finished front vertices, while back faces get
 * vertices of their own. Points and lines take a shorter path, without weight colours or
 * highlight.
 */
#include "render/face_drawing.h"

#include "core/fan.h"
#include "model/vertex_colour.h"
#include "render/triangle_batch.h"

namespace kq {
namespace {

// An editor draws its selection as this object: a shell just outside the surface.
constexpr int kHighlightObject = 252;
constexpr float kHighlightLift = 0.1f;
constexpr Argb kHighlightColour = 0x00FF00FF;

constexpr int kWeightViewFull = 196;

// Fewer than two bones gives plain red before the skin is read. Bone 0 counts as no selection, so
// it leaves the whole model grey, as does a vertex that neither bone ties to the selected one.
Argb FrontWeightColour(const Model3& model, const VertexSkin& skin) {
  if (model.bones.size() < 2) return MakeArgb(255, kWeightViewFull, 0, 0);
  const int selected = Renderer.SelectedBone;
  if (selected == 0 || (skin.bone0 != selected && skin.bone1 != selected)) {
    return MakeArgb(255, kWeightViewFull, kWeightViewFull, kWeightViewFull);
  }
  // Red and blue share the full value by weight: 0.25 gives red 49 and blue 147, and 1 gives red
  // 196 and no blue.
  return MakeArgb(255, Truncate(skin.weight * kWeightViewFull), 0,
                  Truncate((1 - skin.weight) * kWeightViewFull));
}

Argb BackWeightColour(const VertexSkin& skin) {
  return skin.bone0 == Renderer.SelectedBone ? MakeArgb(255, 255, 0, 0) : kOpaqueWhite;
}

class PolygonPainter {
 public:
  // Keeps references to the model and the group, so both must outlive the painter.
  PolygonPainter(const Model3& model, const Model3Group& group, int objectIndex, bool skinned)
      : model_(model), group_(group), skinned_(skinned), highlighted_(objectIndex == kHighlightObject) {}

  // The corner array has a fixed size, so a face may have at most kMaxCorners corners. The
  // mirrored pass must come before the back is built, because the back overwrites the same array.
  void Paint(const Model3Face& face) {
    Corners corners;
    for (int i = 0; i < face.cornerCount; ++i) corners[i] = Front(face, face.corners[i]);
    PaintFan(corners, face.cornerCount, false);
    if (group_.Mirror) PaintFan(corners, face.cornerCount, true);
    if (!group_.DoubleSided) return;
    // Corners 0, 1, 2, 3 become 3, 2, 1, 0. The reversed winding makes the back count as
    // front-facing when it is seen from behind.
    for (int i = 0; i < face.cornerCount; ++i) corners[i] = Back(face.corners[face.cornerCount - 1 - i]);
    PaintFan(corners, face.cornerCount, false);
  }

 private:
  using Corners = std::array<SceneVertex, kMaxCorners>;

  bool ShowsWeights() const { return model_.FillMode == ModelFill::SkinWeights; }

  SceneVertex Front(const Model3Face& face, const FaceCorner& corner) const {
    const auto [red, green, blue] = group_.SpecularColour;
    SceneVertex vertex = {PositionsOf(model_, skinned_)[corner.position],
                          ShadingNormal(model_, group_, face, corner, skinned_),
                          ShowsWeights() ? FrontWeightColour(model_, model_.skins[corner.position])
                                         : CornerDiffuse(model_, group_, corner),
                          MakeArgb(255, red, green, blue), model_.uvs[corner.uv]};
    // Comes last because the lift needs the finished normal, and because the highlight replaces
    // weight colours too.
    if (highlighted_) {
      vertex.position += vertex.normal * kHighlightLift;
      vertex.diffuse = kHighlightColour;
    }
    return vertex;
  }

  // A back face has its corners' own colours, whatever the model's switch says.
  SceneVertex Back(const FaceCorner& corner) const {
    // A layout that shows the rest pose overrules skinned_, so position and normal come from the
    // same pose. The draw mode has no say in this normal, unlike that of the front.
    const bool atRest = KQ.layout.ShowsRestPose();
    return {.position = PositionsOf(model_, skinned_ && !atRest)[corner.position],
            .normal = -(atRest ? CornerNormal(model_, corner) : model_.skinnedNormals[corner.position]),
            .diffuse = ShowsWeights() ? BackWeightColour(model_.skins[corner.position])
                                      : PackColour(ScaledColour(model_, model_.colours[corner.colour])),
            .uv = model_.uvs[corner.uv]};
  }

  void PaintFan(const Corners& corners, int count, bool mirrored) {
    for (int t = 0; t < FanTriangleCount(count); ++t) {
      const auto [a, b, c] = FanTriangle(t);
      Triangle triangle = {corners[a], corners[b], corners[c]};
      // Mirrors a copy of the triangle, which leaves the shared corners as they were.
      if (mirrored) triangle = Mirrored(triangle);
      group_.DrawMode == DrawMode::Curved ? DrawCurvedTriangle(batch_, triangle, model_.subdivisionPasses)
                                          : batch_.Add(triangle);
    }
  }

  const Model3& model_;
  const Model3Group& group_;
  bool skinned_;
  bool highlighted_;
  TriangleBatch batch_;
};

}  // namespace

void DrawGroupPolygons(const Model3& model, const Model3Group& group, int objectIndex, bool skinned) {
  // An empty group leaves the device's draw mode untouched.
  if (group.polygons.empty()) return;
  SetDrawMode(group.DrawMode);
  PolygonPainter painter(model, group, objectIndex, skinned);
  for (const int face : group.polygons) painter.Paint(model.faces[face]);
}

void DrawGroupPointsAndLines(const Model3& model, const Model3Group& group, bool skinned) {
  const auto draw = [&](const Model3Face& face, float side) {
    const auto vertex = [&](const FaceCorner& corner) {
      Vector3 position = PositionsOf(model, skinned)[corner.position];
      position.x *= side;
      return SceneVertex{
          .position = position, .diffuse = CornerDiffuse(model, group, corner), .uv = model.uvs[corner.uv]};
    };
    // One corner makes a point; otherwise the first two corners make a line and further ones are
    // ignored. The mirrored copy only negates x, so 2 becomes -2.
    face.cornerCount == 1 ? DrawPoint3D(vertex(face.corners[0]))
                          : DrawLine3D(vertex(face.corners[0]), vertex(face.corners[1]));
  };
  for (const int face : group.pointsAndLines) {
    draw(model.faces[face], 1);
    if (group.Mirror) draw(model.faces[face], -1);
  }
}

}  // namespace kq
