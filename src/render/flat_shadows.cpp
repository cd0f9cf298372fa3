/*
 * Walks the object table once for each kind of shadow and lets Caster pick the models that ask for
 * it. The geometry is built in the object's own coordinates, so the object's transform must be on
 * the device before anything is drawn. A blob is a single quad with a texture shared by all
 * objects; a planar shadow is a mesh projected by a matrix and then pinned to one height.
 */
#include "render/flat_shadows.h"

#include "core/fan.h"
#include "core/files.h"
#include "core/light.h"
#include "model/model_table.h"
#include "model/objects.h"
#include "render/face_drawing.h"
#include "render/group_states.h"
#include "render/model_drawing.h"
#include "render/triangle_batch.h"

namespace kq {
namespace {

constexpr Vector3 kUp = {0, 1, 0};
constexpr float kBlobHalfSide = 5;
// Keeps the blobs of objects that overlap from fighting for the same depth.
constexpr float kBlobStepPerObject = 0.001f;

// The drawable test must come before the kind test, which dereferences the model. The index has to
// be that of an existing object, since the object is not checked for null.
Model3* Caster(int objectIndex, bool (*isKind)(ShadowKind)) {
  const KQL::OBJECT& object = *ObjectGet(objectIndex);
  Model3* model = GetModel3(object.modelId);
  return object.inUse && IsModel3Drawable(model) && isKind(model->ShadowKind) ? model : nullptr;
}

void DrawBlob(const Model3& model, int objectIndex) {
  // A shadowSize of 2 gives a half side of 10, so a quad 20 units wide.
  const float half = model.shadowSize * kBlobHalfSide;
  // Object 3 with an offset of 0.5 lies at 0.503, just above the blob of object 2.
  const float height = model.shadowOffset + kBlobStepPerObject * static_cast<float>(objectIndex);
  const auto corner = [&](float u, float v) {
    return SceneVertex{{(2 * u - 1) * half, height, (1 - 2 * v) * half}, kUp, kOpaqueWhite, 0, {u, v}};
  };
  DrawQuad3D({corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1)});
}

template <class PositionOf>
void DrawFlattened(const Model3& model, const std::vector<Model3Face>& faces, PositionOf positionOf) {
  const Matrix flatten = PlanarShadowMatrix(model.planarShadowNormal);
  const auto vertex = [&](const FaceCorner& corner) {
    const Vector3 flat = TransformPoint(positionOf(corner.position), flatten);
    // Only x and z of the projected point are used. The height is always the model's offset, which
    // keeps the whole shadow level.
    return SceneVertex{{flat.x, model.shadowOffset, flat.z}, -kUp, kOpaqueBlack, 0, model.uvs[corner.uv]};
  };
  TriangleBatch batch;
  for (const Model3Face& face : faces) {
    for (int t = 0; t < FanTriangleCount(face.cornerCount); ++t) {
      const auto [a, b, c] = FanTriangle(t);
      batch.Add({vertex(face.corners[a]), vertex(face.corners[b]), vertex(face.corners[c])});
    }
  }
}

void DrawPlanarShadow(const Model3& model) {
  // A separate shadow mesh has points of its own, so its faces must be paired with those and not
  // with the model's positions.
  const ShadowMesh& mesh = model.ShadowMesh;
  if (mesh.enabled) {
    DrawFlattened(model, mesh.faces,
                  [&](int i) { return model.animate ? mesh.skinnedPoints[i] : mesh.points[i].position; });
  } else {
    DrawFlattened(model, model.faces, [&](int i) { return PositionsOf(model, model.animate)[i]; });
  }
}

}  // namespace

void DrawBlobShadows() {
  TexturePtr& texture = Renderer.blobShadowTexture;
  bool triedLoading = false;
  for (int index = 0; index < ObjectCount(); ++index) {
    const Model3* model = Caster(index, IsBlobShadow);
    if (!model) continue;
    // Loads only once a caster turns up, and at most once in a call, so a missing file is not read
    // again for each object. The flag is local, so the next call tries again.
    if (!texture && !std::exchange(triedLoading, true))
      texture = LoadColorKeyedTexture(DataFile("System\\shadow2d.png")).texture;
    TheDevice().SetTexture(0, texture);
    SetObjectTransform(index);
    DrawBlob(*model, index);
  }
}

void DrawPlanarShadows() {
  for (int index = 0; index < ObjectCount() && !FrameGivenUp(); ++index) {
    Model3* model = Caster(index, IsPlanarShadow);
    if (!model) continue;
    // The flattening matrix is built from this normal, so it has to be set before the shadow is
    // drawn.
    model->planarShadowNormal = kUp;
    SetObjectTransform(index);
    EndModelStates();
    LightingEnable(false);
    DrawPlanarShadow(*model);
  }
}

}  // namespace kq
