// `Renderer`, what the drawing keeps from one frame to the next. Its lists and scratch arrays keep their
// storage, so a frame like the one before allocates nothing.
//
// Everything on this floor runs on the main thread, and draws with `KQ.device`, which must exist.
#pragma once

#include <vector>

#include "core/library_state.h"
#include "platform/graphics/device.h"
#include "render/bump_ground.h"
#include "render/bump_map.h"
#include "render/curved_triangles.h"
#include "render/draw_lists.h"
#include "render/effect_slots.h"
#include "render/primitives.h"
#include "render/render_targets.h"
#include "render/shader_pipeline.h"
#include "render/stencil_shadows.h"
#include "render/text.h"

namespace kq {

struct SceneRenderer {
  // The opaque items stay in the order they were queued; the translucent ones go from far to near.
  std::vector<DrawItem> opaque;
  std::vector<DrawItem> translucent;

  // Which groups `DrawModel3Group` draws: the ordinary ones, and those of the specular pass.
  bool normalDraw = true;
  bool specularOnly = false;
  // The bone whose weights the skin-weight view shows.
  int SelectedBone = 0;

  std::vector<SceneVertex> DrawVertexScratch;
  kq::CurvedTriangleTables CurvedTriangleTables;
  TexturePtr blobShadowTexture;
  StencilShadows stencilShadows;

  std::array<EffectSlot, kEffectCount> effectSlots;
  float BoneEffectTime = 0;
  kq::BumpMapEffect BumpMapEffect;
  BUMP_GROUND bumpGround;
  ShaderPipeline shaderPipeline;
  std::array<RenderTargetSlot, kRenderTargetSlots> renderTargets;

  kq::BlendMode2D BlendMode2D = BlendMode2D::Alpha;
  kq::LineBatch LineBatch;
  TextState text;
  // The polygons of 2D bone models drawn so far.
  uint64_t drawnPolygons = 0;
  // Whether the log has been told that a frame drew less for want of memory.
  bool toldShortOfMemory = false;
};

extern SceneRenderer Renderer;

inline platform::Device& TheDevice() { return *KQ.device; }
// Once the device has given up the frame (a user waits for it), nothing more of it is drawn, and the
// passes that paint models on the processor stop painting too.
inline bool FrameGivenUp() { return TheDevice().FrameGivenUp(); }

}  // namespace kq
