/*
 * Translates the settings of a model and its groups into device states, and finds the texture and
 * buffers a group draws with. Fill and lighting belong to the model, while alpha test, texture and
 * specular change from group to group. A loaded toon ramp affects two of these steps: it switches
 * the device's lighting off and is multiplied in at the second texture stage.
 */
#include "render/group_states.h"

#include "anim/part_animation.h"
#include "core/light.h"
#include "core/numeric.h"
#include "core/scene.h"
#include "render/scene_renderer.h"

namespace kq {

using platform::FillMode;
using platform::RenderStates;
using platform::TextureStage;

bool ModelDraw::IsSkinned() const { return model.animate && KQ.layout.SkinsModels(); }

void SetModelFill(const Model3& model) {
  switch (model.FillMode) {
    case ModelFill::Points: return TheDevice().SetRenderState(&RenderStates::fillMode, FillMode::Point);
    case ModelFill::Wireframe:
      return TheDevice().SetRenderState(&RenderStates::fillMode, FillMode::Wireframe);
    case ModelFill::Solid:
    // The weight view differs only in its vertex colours, so it is filled like a solid model.
    case ModelFill::SkinWeights: return TheDevice().SetRenderState(&RenderStates::fillMode, FillMode::Solid);
  }
}

void SetModelLighting(const Model3& model) {
  LightingEnable(!ToonRampLoaded() && KQ.GlobalLightSwitch && model.lighting == 1);
}

void EndModelStates() {
  // Leaves lighting and the second texture stage as they are.
  TheDevice().SetRenderState(&RenderStates::fillMode, FillMode::Solid);
  TheDevice().SetTexture(0, nullptr);
}

GroupAlphaTest::GroupAlphaTest(const Model3Group& group) : group_(group) {
  TheDevice().SetRenderState(&RenderStates::alphaTestEnable, group.AlphaTestSwitch);
  // The reference value stays on the device afterwards; only the test itself is switched off
  // again. The group is held by reference and must outlive this object.
  if (group.AlphaTestSwitch) TheDevice().SetRenderState(&RenderStates::alphaRef, group.AlphaReference);
}

GroupAlphaTest::~GroupAlphaTest() {
  if (group_.AlphaTestSwitch) TheDevice().SetRenderState(&RenderStates::alphaTestEnable, false);
}

TexturePtr GroupTexture(const ModelDraw& draw, int groupIndex) {
  const GroupTrack& track = GroupTrackOf(draw.model.motions[draw.model.currentMotion], groupIndex);
  // A track with keys wins over everything else, the pose's replacement textures included. The
  // rule that index 0 means no texture applies only to the group's own index below.
  if (!track.keys.empty()) return draw.data.Texture(track.keys[track.currentKey].texture).texture;
  const int index = draw.model.groups[groupIndex].texture;
  if (index == 0) return nullptr;
  return draw.pose ? draw.pose->TextureOf(draw.part, index) : draw.data.Texture(index).texture;
}

void SetGroupMaterial(const Model3Group& group, const TexturePtr& texture) {
  platform::Device& device = TheDevice();
  device.SetTexture(0, texture);
  if (ToonRampLoaded()) {
    device.SetTexture(1, Scene.toonRamp.texture);
    device.SetTextureStageState(1, &TextureStage::colorArg1, platform::TextureArg::Texture);
    // Current is the result of the first stage, so the ramp darkens or tints the textured colour.
    device.SetTextureStageState(1, &TextureStage::colorArg2, platform::TextureArg::Current);
    device.SetTextureStageState(1, &TextureStage::colorOp, platform::TextureOp::Modulate);
  }
  device.SetRenderState(&RenderStates::specularEnable, group.SpecularEnable);
}

const GroupBuffers* BuffersOf(const ModelDraw& draw, int groupIndex) {
  const std::vector<GroupBuffers>& all = draw.data.groupBuffers;
  // Covers both an index beyond the list and a group with a count of 0. The pointer leads into the
  // render data's list, so it must not be kept once that list changes.
  return HasIndex(all, groupIndex) && all[groupIndex].count > 0 ? &all[groupIndex] : nullptr;
}

}  // namespace kq
