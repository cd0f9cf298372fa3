/*
 * Redraws the outlined models' groups as black shells, pushed out along the normals and wound the
 * other way round. DrawOutlines picks the objects and sets their world transforms, DrawOutline
 * sets fill, texture and draw mode, and DrawShell builds the triangles. Lighting stays off from
 * one model to the next, and a scope guard turns it on again however the loop ends.
 */
#include "render/outlines.h"

#include "core/fan.h"
#include "core/light.h"
#include "model/model_table.h"
#include "model/objects.h"
#include "platform/system/scope_exit.h"
#include "render/face_drawing.h"
#include "render/group_states.h"
#include "render/model_drawing.h"
#include "render/triangle_batch.h"

namespace kq {
namespace {

constexpr float kThicknessPerWidth = 0.05f;

void DrawShell(const Model3& model, const Model3Group& group, bool skinned) {
  const float thickness = model.outlineWidth * kThicknessPerWidth;
  TriangleBatch batch;
  for (const int faceIndex : group.polygons) {
    const Model3Face& face = model.faces[faceIndex];
    // Counts corners from the last to the first, which turns the winding round: in a face of four
    // corners, number 0 reads corner 3 and number 3 reads corner 0.
    const auto backwards = [&](int number) {
      const FaceCorner& corner = face.corners[face.cornerCount - 1 - number];
      const Vector3 normal =
          skinned ? model.skinnedNormals[corner.position] : ShadingNormal(model, group, face, corner, false);
      return SceneVertex{PositionsOf(model, skinned)[corner.position] + normal * thickness, normal,
                         kOpaqueBlack, 0, model.uvs[corner.uv]};
    };
    for (int t = 0; t < FanTriangleCount(face.cornerCount); ++t) {
      const auto [a, b, c] = FanTriangle(t);
      const Triangle triangle = {backwards(a), backwards(b), backwards(c)};
      batch.Add(triangle);
      if (group.Mirror) batch.Add(Mirrored(triangle));
    }
  }
}

void DrawOutline(const Model3& model, const Model3RenderData& data) {
  SetModelFill(model);
  LightingEnable(false);
  // False only when the layout mode shows skin weights; the shell is then drawn without a texture
  // and so without gaps.
  const bool textured = !KQ.layout.LayoutMode || model.FillMode != ModelFill::SkinWeights;
  for (const Model3Group& group : model.groups) {
    if (group.DrawMode == DrawMode::Hidden || group.polygons.empty()) continue;
    // For its alpha: where the texture is clear, the rim has a gap.
    TheDevice().SetTexture(0, textured ? data.Texture(group.texture).texture : nullptr);
    SetDrawMode(group.DrawMode);
    DrawShell(model, group, model.animate && !KQ.layout.ShowsRestPose());
  }
}

}  // namespace

void DrawOutlines() {
  const platform::ScopeExit litAndSolid([] {
    LightingEnable(true);
    TheDevice().SetRenderState(&platform::RenderStates::fillMode, platform::FillMode::Solid);
  });
  for (int index = 0; index < ObjectCount() && !FrameGivenUp(); ++index) {
    const KQL::OBJECT* object = ObjectGet(index);
    const Model3* model = GetModel3(object->modelId);
    if (!ObjectIsDrawable(object) || !IsModel3Drawable(model) || !model->outline || !model->visible) continue;
    SetObjectTransform(index);
    DrawOutline(*model, *GetModel3RenderData(object->modelId));
  }
}

}  // namespace kq
