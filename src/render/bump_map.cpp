/*
 * Draws an object's model with a normal map, building its vertices on the processor.
 * `InitBumpMapEffect` looks up the effect's handles once, and `DrawBumpMapped` uses them to set
 * light and eye, then goes through the groups. `DrawPolygons` turns a group's faces into plain
 * triangles in a shared scratch vector and sends them off in batches.
 */
#include "render/bump_map.h"

#include "core/fan.h"
#include "core/light.h"
#include "core/scene.h"
#include "model/model_table.h"
#include "model/objects.h"
#include "render/face_drawing.h"
#include "render/scene_renderer.h"

namespace kq {
namespace {

using platform::ElementType;
using platform::VertexUsage;

// A multiple of three is not needed, since a batch is cut between faces and thus holds whole
// triangles.
constexpr size_t kVerticesPerDraw = 10000;
constexpr float kDirectLightShare = 0.8f;

constexpr platform::VertexDeclaration kBumpDeclaration = platform::VertexDeclaration()
                                                             .Add(VertexUsage::Position, ElementType::Float3)
                                                             .Add(VertexUsage::Normal, ElementType::Float3)
                                                             .Add(VertexUsage::Tangent, ElementType::Float3)
                                                             .Add(VertexUsage::TexCoord, ElementType::Float2);
// The device reads the vertices by this declaration, so its elements must follow the fields of
// `BumpVertex` in order and size. A field added to just one of them stops the build here.
static_assert(kBumpDeclaration.VertexSize() == sizeof(BumpVertex));

void DrawPolygons(const Model3& model, const Model3Group& group) {
  // Kept in the renderer so that its storage serves again for later groups and frames. It is empty
  // on entry because each call ends with a flush.
  std::vector<BumpVertex>& vertices = Renderer.BumpMapEffect.vertices;
  const auto flush = [&] {
    TheDevice().DrawPrimitiveUP(platform::PrimitiveType::TriangleList, vertices);
    vertices.clear();
  };
  // Animated models use the skinned positions and normals just where the layout asks for it;
  // otherwise they are drawn from the unskinned ones.
  const bool skinned = model.animate && KQ.layout.SkinsBumpMappedModels();
  for (const int index : group.polygons) {
    const Model3Face& face = model.faces[index];
    // Makes room before the face is added. A quad is two triangles, six vertices: with 9996
    // waiting the sum is 10002, so those go out first and the quad starts the next batch.
    if (vertices.size() + 3 * FanTriangleCount(face.cornerCount) > kVerticesPerDraw) flush();
    // The face's normal, turned a quarter turn about y.
    const Vector3 tangent = {-face.normal.z, face.normal.y, face.normal.x};
    ForEachFanCorner(face.cornerCount, [&](int i) {
      const FaceCorner& corner = face.corners[i];
      vertices.push_back({PositionsOf(model, skinned)[corner.position],
                          ShadingNormal(model, group, face, corner, skinned), tangent, model.uvs[corner.uv]});
    });
  }
  // The rest must go out before the caller sets the next group's textures and draw mode.
  flush();
}

}  // namespace

// The handles are those of the effect now in the slot. If loading fails, the old values stay, and
// `DrawBumpMapped` returns early on the empty slot.
void InitBumpMapEffect() {
  const Effect* effect = RequireEffect(EffectId::BumpMap);
  if (!effect) return;
  BumpMapEffect& bump = Renderer.BumpMapEffect;
  bump.technique = effect->GetTechniqueByName("BumpMapDraw");
  bump.worldViewProjection = effect->GetParameterByName("mWVP");
  bump.lightDirection = effect->GetParameterByName("vLightDir");
  bump.eyePosition = effect->GetParameterByName("vEyePos");
  bump.normalMap = effect->GetParameterByName("NormalMap");
}

void DrawBumpMapped(int objectIndex) {
  Effect* effect = GetEffectSlot(EffectId::BumpMap).effect.get();
  // The result is used without a test for null, so the index must name an existing object.
  const int modelId = ObjectGet(objectIndex)->modelId;
  if (!effect || !IsModel3Loaded(modelId)) return;
  const Model3& model = *GetModel3(modelId);
  const Model3RenderData& data = *GetModel3RenderData(modelId);
  const BumpMapEffect& bump = Renderer.BumpMapEffect;
  platform::Device& device = TheDevice();

  effect->SetTechnique(bump.technique);
  // Holds the effect running for the rest of the function; all groups share its pass 0.
  const Effect::Running running(*effect, device);
  effect->Pass(0);
  effect->SetMatrix(bump.worldViewProjection, device.State().WorldViewProjection());
  // The vertices stay in model coordinates, so the light is brought there too.
  // `LightParams.position` serves as a direction, with 0.8 passed along in w.
  const Matrix toModel = MatrixInverse(device.GetTransform(platform::Transform::World));
  effect->SetVector(bump.lightDirection,
                    WithW(DirectionIn(toModel, LightParams.position), kDirectLightShare));
  effect->SetVector(bump.eyePosition, WithW(Scene.eye, 0));
  device.SetVertexDeclaration(kBumpDeclaration);
  for (const Model3Group& group : model.groups) {
    if (group.DrawMode == DrawMode::Hidden || group.polygons.empty()) continue;
    device.SetTexture(0, data.Texture(group.texture).texture);
    // Texture number 0 means that the group has no normal map, and null also clears the one set
    // for the group before.
    effect->SetTexture(bump.normalMap,
                       group.BumpTexture == 0 ? nullptr : data.Texture(group.BumpTexture).texture);
    SetDrawMode(group.DrawMode);
    if (group.DrawMode != DrawMode::Curved) DrawPolygons(model, group);
  }
}

}  // namespace kq
