/*
 * Draws a range of a model's groups with their bones' matrices handed to the effect.
 * `DrawWithBoneEffect` sets what the groups share, namely palette, vertex format, technique, time
 * and view, and `DrawGroup` then adds each group's material and buffers.
 */
#include "render/bone_effect.h"

#include "render/scene_renderer.h"

namespace kq {
namespace {

void SetBonePalette(Effect& effect, const ModelDraw& draw) {
  std::array<Matrix, kMaxBones> palette;
  // The shorter list decides, so each matrix read has a bone behind it. The count must also fit in
  // `kMaxBones`, the palette's size.
  const size_t count = std::min(draw.model.bones.size(), draw.data.bones.size());
  for (size_t bone = 0; bone < count; ++bone) palette[bone] = draw.data.bones[bone].SkinningMatrix();
  effect.SetMatrixArray("matWorld", std::span(palette).first(count));
}

void DrawGroup(Effect& effect, const ModelDraw& draw, int groupIndex) {
  const Model3Group& group = draw.model.groups[groupIndex];
  const GroupBuffers* buffers = BuffersOf(draw, groupIndex);
  if (group.DrawMode == DrawMode::Hidden || !buffers) return;

  platform::Device& device = TheDevice();
  // A named object, so that it lives until the group has been drawn.
  const GroupAlphaTest alphaTest(group);
  SetGroupMaterial(group, GroupTexture(draw, groupIndex));
  device.SetStreamSource(buffers->vertices, sizeof(BlendVertex));
  device.SetIndices(buffers->indexes);
  const auto drawTriangles = [&] {
    device.DrawIndexedPrimitive(platform::PrimitiveType::TriangleList, 0, buffers->count / 3);
  };
  // In shader mode the triangles are issued once and no pass is begun here; otherwise they are
  // issued once in each pass.
  KQ.LibrarySettings.ShaderMode ? drawTriangles() : effect.ForEachPass(device, drawTriangles);
}

}  // namespace

void DrawWithBoneEffect(const ModelDraw& draw) {
  Effect* effect = RequireEffect(EffectId::Bone);
  if (!effect) return;
  SetBonePalette(*effect, draw);
  TheDevice().SetFVF(BlendVertex::kFvf);
  effect->SetTechnique("BoneRender");
  // Time grows with each call, not each frame: two models drawn this way in one frame add 0.02.
  effect->SetFloat("fTime", Renderer.BoneEffectTime += kEffectTimeStep);
  effect->SetMatrix("mViewProj", TheDevice().State().WorldViewProjection());
  for (int group = draw.firstGroup; group < draw.endGroup; ++group) DrawGroup(*effect, draw, group);
}

}  // namespace kq
