/*
 * Loads one fixed piece of ground and draws it with a light that circles as draws go by.
 * `InitBumpGround` fills the textures and the mesh in `Renderer.bumpGround` and marks it ready at
 * the very end. `DrawBumpGround` then feeds the effect its matrices, light, eye and textures
 * before it issues the triangles.
 */
#include "render/bump_ground.h"

#include "core/files.h"
#include "core/log.h"
#include "model/mesh_vertex.h"
#include "platform/graphics/mesh/x_mesh.h"
#include "platform/system/file_system.h"
#include "render/scene_renderer.h"

namespace kq {
namespace {

constexpr char kDecalFile[] = "BumpGround\\BumpGround.jpg";
constexpr char kNormalsFile[] = "BumpGround\\BumpGroundNormal.tga";
constexpr char kMeshFile[] = "BumpGround\\BumpGround.x";

// Only the effect's parameters know of it.
constexpr Matrix kPlacement = MatrixTranslation({0, 19, -55});
// Radians for each unit of effect time. Time grows by 0.01 a draw, so the light moves 0.05 radians
// and needs about 126 draws to go round.
constexpr float kLightSpeed = 5;
constexpr float kLightRadius = 50;
constexpr float kLightDepth = -10;
constexpr float kLightW = -0.3f;
constexpr float kEyeDepth = -10;

std::optional<BumpGroundMesh> LoadMesh() {
  const auto file = platform::ReadFile(DataFile(kMeshFile));
  const std::optional<platform::XMesh> source = file ? platform::LoadXMesh(*file) : std::nullopt;
  if (!source) return std::nullopt;
  const BumpGroundMesh mesh = {
      std::make_shared<platform::VertexBuffer>(source->vertices.size() * sizeof(MeshVertex)),
      std::make_shared<platform::IndexBuffer>(source->indexes.size(), platform::IndexFormat::Index32)};
  // The mesh's own vertices are rewritten in the layout that `MeshVertex::kFvf` declares. A
  // diffuse of 0 is taken as no colour and becomes opaque white.
  std::ranges::transform(
      source->vertices, mesh.vertices->Lock<MeshVertex>().begin(), [](const platform::XVertex& v) {
        return MeshVertex{v.position, v.normal, v.diffuse ? v.diffuse : kOpaqueWhite, v.uv};
      });
  std::ranges::copy(source->indexes, mesh.indexes->Lock<uint32_t>().begin());
  return mesh;
}

void SetLightAndEye(Effect& effect, float time) {
  const float angle = time * kLightSpeed;
  // The circle lies in the xy plane at a fixed depth: at angle 0 the light is at (0, -50, -10), a
  // quarter turn later at (50, 0, -10).
  const Vector3 light = {kLightRadius * std::sin(angle), -kLightRadius * std::cos(angle), kLightDepth};
  effect.SetVector("vLightDir", WithW(DirectionIn(MatrixInverse(kPlacement), light), kLightW));
  effect.SetVector("vLightInv", WithW(DirectionIn(kPlacement, light), kLightW));
  // The eye is the origin of view space, so taking that point back through placement and view
  // gives its position in the ground's own coordinates. Its depth is then replaced by a constant.
  Vector4 eye =
      WithW({}, 1) * MatrixInverse(kPlacement * TheDevice().GetTransform(platform::Transform::View));
  eye.z = kEyeDepth;
  effect.SetVector("vEyePos", eye);
}

}  // namespace

void InitBumpGround() {
  BUMP_GROUND& ground = Renderer.bumpGround;
  ground.decal = platform::CreateTextureFromFile(DataFile(kDecalFile)).texture;
  if (!ground.decal) return LogPrintf("*** Load Error *** %s", kDecalFile);
  ground.normals = platform::CreateTextureFromFile(DataFile(kNormalsFile)).texture;
  // The mesh is not tried without the normal map, so a failure of either ends in the same message.
  const std::optional<BumpGroundMesh> mesh = ground.normals ? LoadMesh() : std::nullopt;
  if (!mesh) return LogPrintf("*** Init Error *** BUMP_GROUND()");
  ground.mesh = *mesh;
  // Set last, so a ready ground has both textures and its mesh. After a failure, whatever was
  // already loaded stays but the flag is still false.
  ground.ready = true;
}

void DrawBumpGround() {
  // Looks in the slot without loading. While the slot is empty nothing is drawn and the light's
  // time stands still.
  Effect* effect = GetEffectSlot(EffectId::BumpGround).effect.get();
  if (!effect) return;
  BUMP_GROUND& ground = Renderer.bumpGround;
  platform::Device& device = TheDevice();
  effect->SetFloat("g_fTime", ground.time += kEffectTimeStep);
  effect->SetTechnique("RenderScene");
  // Comes from the device's current transforms, so `kPlacement` does not move the vertices through
  // this matrix.
  effect->SetMatrix("g_mWorldViewProjection", device.State().WorldViewProjection());
  effect->SetMatrix("g_mWorld", kPlacement);
  effect->SetMatrix("g_mWorldInv", kPlacement);  // the inverse of its rotation only, and it has none
  SetLightAndEye(*effect, ground.time);
  effect->SetTexture("g_txScene", ground.decal);
  effect->SetTexture("g_tex_nor", ground.normals);

  device.SetFVF(MeshVertex::kFvf);
  device.SetStreamSource(ground.mesh.vertices, sizeof(MeshVertex));
  device.SetIndices(ground.mesh.indexes);
  effect->ForEachPass(device, [&] {
    device.DrawIndexedPrimitive(platform::PrimitiveType::TriangleList, 0, ground.mesh.indexes->Count() / 3);
  });
}

}  // namespace kq
