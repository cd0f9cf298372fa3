// The frame under `ShaderMode`: the effect `HLSL_3D` draws the lists into several targets and blends those,
// and `HLSL_2D` copies the result to the back buffer. Part animations, flat and stencil shadows and outlines
// have no place in it.
#pragma once

#include <optional>

#include "render/draw_lists.h"
#include "render/effect_slots.h"

namespace kq {

struct ShaderTargets {
  platform::TexturePtr scene, depthOfField, specular, bloom, blended;
  platform::DepthSurfacePtr depth;
  platform::TexturePtr shadowMap;
  platform::DepthSurfacePtr shadowDepth;
};

struct ShaderPipeline {
  std::optional<ShaderTargets> targets;  // from the first shader frame until the next reset
  float modelTime = 0;
  float depthOfFieldTime = 0;
  float copyTime = 0;
};

// Does nothing while they exist.
void CreateShaderTargets();

// Inside the scene, with the targets made. Without a shadow map it switches `ShaderMode` off instead.
void RenderShaderFrame();

// Both draw lists, and one item, in every pass of the effect's technique.
void RenderHLSL_3D(Effect* effect);
void DrawItemWithEffect(Effect& effect, const DrawItem& item);

}  // namespace kq
