/*
 * Casts shadows by stretching the casters' edges away from the light into volumes, counting those
 * volumes in the stencil buffer, and darkening the pixels whose count is not zero.
 * BuildShadowVolumes fills one triangle list per object through VolumeBuilder, StencilShadowPasses
 * draws the lists twice, and DarkenStencilArea lays a quad over the window. The scene's depths
 * must already be in the depth buffer, since the counting depends on them. The lists live in
 * Renderer.stencilShadows and keep their storage between frames.
 */
#include "render/stencil_shadows.h"

#include <algorithm>
#include <bit>

#include "core/fan.h"
#include "core/light.h"
#include "core/numeric.h"
#include "core/scene.h"
#include "model/model_table.h"
#include "model/objects.h"
#include "platform/system/scope_exit.h"
#include "render/model_drawing.h"
#include "render/scene_renderer.h"

namespace kq {
namespace {

using platform::Blend;
using platform::Compare;
using platform::CullMode;
using platform::RenderStates;
using platform::ShadeMode;
using platform::StencilOp;
using platform::TextureArg;
using platform::TextureStage;

// Of all the casters' triangles in one frame; the faces beyond cast no shadow.
constexpr int kMostCorners = 65000;
// The corners that the largest face can add. Keeping this much room free lets a face be added
// whole or not at all.
constexpr int kMostCornersOfAFace = 3 * FanTriangleCount(kMaxCorners);
// A light 50 units from the object's origin gives volume sides 500 units long.
constexpr float kLengthInLightDistances = 10;
// Keeps a moving surface out of its own shadow.
constexpr float kInset = 0.01f;

// The members must stay in the order that kFvf declares: a position already in window pixels, then
// the colour.
struct QuadVertex {
  static constexpr uint32_t kFvf = platform::fvf::kXyzRhw | platform::fvf::kDiffuse;

  Vector4 position;
  Argb color = 0;
};

// Gathers the edges of one model's triangles that pass the light test, then turns those that do
// not cancel into sides of the volume. The edge list is shared through Renderer and is left empty
// for the next model.
class VolumeBuilder {
 public:
  // `light` is in the object's coordinates, and `corners` counts on from one object to the next.
  VolumeBuilder(std::vector<Vector3>& volume, Vector3 light, int& corners)
      : volume_(volume), light_(light), corners_(corners) {}

  // A shadow mesh, if enabled, stands in for the model's own geometry. Otherwise the render mode
  // decides which geometry is read, and a mode not named here leaves the volume empty.
  void AddModel(const Model3& model, const Model3RenderData& data) {
    if (const ShadowMesh& mesh = model.ShadowMesh; mesh.enabled) {
      AddFaces(mesh.faces,
               [&](int i) { return model.animate ? mesh.skinnedPoints[i] : mesh.points[i].position; });
    } else if (model.RenderMode == RenderMode::Faces || model.RenderMode == RenderMode::VertexBuffers) {
      AddFaces(model.faces, [&](int i) {
        return model.animate ? model.skinnedPositions[i] - model.skinnedNormals[i] * kInset
                             : model.positions[i];
      });
    } else if (model.RenderMode == RenderMode::IndexedBuffers && data.IndexedBufferMesh) {
      for (const IndexedBufferGroup& group : data.IndexedBufferMesh->groups) AddGroup(group, model.animate);
    }
    ExtrudeEdges();
  }

 private:
  template <class PositionOf>
  void AddFaces(const std::vector<Model3Face>& faces, PositionOf positionOf) {
    for (const Model3Face& face : faces) {
      AddPolygon(face.cornerCount, [&](int corner) { return positionOf(face.corners[corner].position); });
    }
  }

  void AddGroup(const IndexedBufferGroup& group, bool skinned) {
    const std::vector<Vector3>& positions = skinned ? group.skinnedPositions : group.positions;
    for (const WeldedPolygon& polygon : group.polygons) {
      AddPolygon(polygon.cornerCount, [&](int corner) { return positions[polygon.vertices[corner]]; });
    }
  }

  template <class PositionOf>
  void AddPolygon(int cornerCount, PositionOf positionOf) {
    // Once this refuses a polygon the count no longer changes, so the rest of this model and the
    // objects after it add nothing more in this frame.
    if (corners_ + kMostCornersOfAFace >= kMostCorners) return;
    for (int t = 0; t < FanTriangleCount(cornerCount); ++t) {
      const auto [a, b, c] = FanTriangle(t);
      AddTriangle(positionOf(a), positionOf(b), positionOf(c));
      // Counts triangles that AddTriangle turned down as well, so the limit is on triangles
      // examined, not on volume size.
      corners_ += 3;
    }
  }

  void AddTriangle(Vector3 a, Vector3 b, Vector3 c) {
    // Keeps triangles that face away from the light. With a = (0,0,0), b = (0,1,0) and c =
    // (1,1,0), clockwise when seen from -z, the product is (0,0,1), so a light at positive z keeps
    // the triangle. Written as a negated test, it also drops triangles whose result is NaN.
    if (!(Dot(Cross(c - b, b - a), light_) >= 0)) return;
    AddShadowEdge(a, b);
    AddShadowEdge(b, c);
    AddShadowEdge(c, a);
  }

  // The smaller end goes first, so an edge has the same key whichever way it is passed, and the
  // sign records the way.
  void AddShadowEdge(Vector3 a, Vector3 b) {
    const auto from = std::bit_cast<ShadowEdge::End>(a), to = std::bit_cast<ShadowEdge::End>(b);
    edges_.push_back(from < to ? ShadowEdge{{from, to}, 1} : ShadowEdge{{to, from}, -1});
  }

  // The sides of an edge that is passed both ways cancel out in the count. Drawn, they would only cost time
  // and leave specks where their depths round differently.
  void ExtrudeEdges() {
    // Sorting brings equal edges together, so that one walk over the list can add up their
    // directions.
    std::ranges::sort(edges_, {}, &ShadowEdge::ends);
    // One direction serves the whole object, as if the light were far off, so the sides of its
    // volume run parallel.
    const Vector3 away = light_ * -kLengthInLightDistances;
    for (auto next = edges_.begin(); next != edges_.end();) {
      const auto ends = next->ends;
      int net = 0;
      for (; next != edges_.end() && next->ends == ends; ++next) net += next->direction;
      // The sign of the count picks the direction in which the side is wound. Passed once each
      // way, an edge has a net of 0 and gets no side; passed once, it gets one side of two
      // triangles; with a net of 2 the side is added twice, so that the stencil counts it twice.
      const auto a = std::bit_cast<Vector3>(ends[net < 0]), b = std::bit_cast<Vector3>(ends[net > 0]);
      for (int i = 0; i < std::abs(net); ++i)
        volume_.insert(volume_.end(), {a, b, a + away, b, b + away, a + away});
    }
    edges_.clear();
  }

  std::vector<ShadowEdge>& edges_ = Renderer.stencilShadows.edges;
  std::vector<Vector3>& volume_;
  Vector3 light_;
  int& corners_;
};

void BuildShadowVolumes() {
  std::vector<std::vector<Vector3>>& volumes = Renderer.stencilShadows.volumes;
  volumes.resize(ObjectCount());
  int corners = 0;
  for (int index = 0; index < ObjectCount(); ++index) {
    volumes[index].clear();
    // Goes on instead of leaving the loop, so that the remaining volumes are still cleared and
    // none from the last frame is drawn.
    if (FrameGivenUp()) continue;
    const KQL::OBJECT& object = *ObjectGet(index);
    const Model3* model = GetModel3(object.modelId);
    if (!object.inUse || !object.visible || !IsModel3Drawable(model) ||
        model->ShadowKind != ShadowKind::Volume) {
      continue;
    }
    // The volume is built in the object's coordinates and drawn under its world matrix, so the
    // light is brought into the same coordinates by the inverse.
    const Vector3 light =
        TransformPoint(LightParams.position, MatrixInverse(GetObjectTransform(index)->world));
    VolumeBuilder(volumes[index], light, corners).AddModel(*model, *GetModel3RenderData(object.modelId));
  }
}

void DrawShadowVolumes() {
  const std::vector<std::vector<Vector3>>& volumes = Renderer.stencilShadows.volumes;
  TheDevice().SetFVF(platform::fvf::kXyz);
  for (int index = 0; index < std::ssize(volumes); ++index) {
    if (volumes[index].empty()) continue;
    SetObjectTransform(index);
    TheDevice().DrawPrimitiveUP(platform::PrimitiveType::TriangleList, volumes[index]);
  }
}

// Counts the volumes' front faces up and their back faces down, and draws no colour.
void StencilShadowPasses() {
  platform::Device& device = TheDevice();
  // The volumes are tested against the scene's depths but must not change them, or they would hide
  // one another.
  device.SetRenderState(&RenderStates::zWriteEnable, false);
  device.SetRenderState(&RenderStates::stencilEnable, true);
  device.SetRenderState(&RenderStates::shadeMode, ShadeMode::Flat);
  device.SetRenderState(&RenderStates::stencilFunc, Compare::Always);
  // Only faces in front of the scene count. A surface inside a volume has the front face before it
  // and the back face behind it, which leaves 1; one beyond the volume has both before it, and 1 -
  // 1 gives 0.
  device.SetRenderState(&RenderStates::stencilZFail, StencilOp::Keep);
  device.SetRenderState(&RenderStates::stencilFail, StencilOp::Keep);
  device.SetRenderState(&RenderStates::stencilMask, ~0u);
  device.SetRenderState(&RenderStates::stencilWriteMask, ~0u);
  device.SetRenderState(&RenderStates::stencilPass, StencilOp::Incr);
  device.SetRenderState(&RenderStates::alphaBlendEnable, true);
  // Zero times the source plus one times the destination leaves the colours as they were.
  device.SetRenderState(&RenderStates::srcBlend, Blend::Zero);
  device.SetRenderState(&RenderStates::destBlend, Blend::One);
  const platform::ScopeExit shadedCulledAndWritten([&device] {
    device.SetRenderState(&RenderStates::shadeMode, ShadeMode::Gouraud);
    device.SetRenderState(&RenderStates::cullMode, CullMode::CounterClockwise);
    device.SetRenderState(&RenderStates::zWriteEnable, true);
  });
  // Relies on the device already culling counter-clockwise faces; the culling is reversed only for
  // the second pass.
  DrawShadowVolumes();
  device.SetRenderState(&RenderStates::cullMode, CullMode::Clockwise);
  device.SetRenderState(&RenderStates::stencilPass, StencilOp::Decr);
  DrawShadowVolumes();
}

// Follows the passes, whose stencil test and blending are still on.
void DarkenStencilArea() {
  platform::Device& device = TheDevice();
  // The quad must cover the window whatever depths the scene has left.
  device.SetRenderState(&RenderStates::zEnable, false);
  device.SetRenderState(&RenderStates::srcBlend, Blend::SrcAlpha);
  device.SetRenderState(&RenderStates::destBlend, Blend::InvSrcAlpha);
  device.SetTextureStageState(0, &TextureStage::alphaArg2, TextureArg::Diffuse);
  // A blob shadow's picture may still be there, and its corner is transparent.
  device.SetTexture(0, nullptr);
  device.SetRenderState(&RenderStates::stencilRef, 1);
  // The reference is the left side of the comparison, so pixels pass where 1 <= count, inside at
  // least one volume.
  device.SetRenderState(&RenderStates::stencilFunc, Compare::LessEqual);
  device.SetRenderState(&RenderStates::stencilPass, StencilOp::Keep);
  device.SetFVF(QuadVertex::kFvf);
  device.SetStreamSource(Renderer.stencilShadows.quad, sizeof(QuadVertex));
  device.DrawPrimitive(platform::PrimitiveType::TriangleStrip, 0, 2);
}

}  // namespace

void DrawStencilShadows() {
  if (KQ.GpuLevel <= 0 || !KQ.LibrarySettings.StencilShadowMode) return;
  // Made on first use. The buffer has to exist before FillShadowQuad, which does nothing without
  // one.
  if (platform::VertexBufferPtr& quad = Renderer.stencilShadows.quad; !quad) {
    quad = std::make_shared<platform::VertexBuffer>(4 * sizeof(QuadVertex));
    FillShadowQuad();
  }
  BuildShadowVolumes();
  // The darkening needs the stencil test that the passes switch on. However the two end, the depth test is
  // on again, the stencil test off, and blending as the darkening leaves it.
  const platform::ScopeExit depthTestedAndNoStencil([] {
    platform::Device& device = TheDevice();
    device.SetRenderState(&RenderStates::zEnable, true);
    device.SetRenderState(&RenderStates::stencilEnable, false);
    device.SetRenderState(&RenderStates::srcBlend, Blend::SrcAlpha);
    device.SetRenderState(&RenderStates::destBlend, Blend::InvSrcAlpha);
  });
  StencilShadowPasses();
  DarkenStencilArea();
}

// The shadow colour and window size are written into the buffer, and DrawStencilShadows fills it
// only on creation. After a change to either, this has to be called again for it to show.
void FillShadowQuad() {
  if (!Renderer.stencilShadows.quad) return;
  const auto [red, green, blue, alpha] = Scene.shadowColor;
  // Channels are truncated: an alpha of 0.5 becomes 127.
  const Argb color =
      MakeArgb(Truncate(alpha * 255), Truncate(red * 255), Truncate(green * 255), Truncate(blue * 255));
  const auto width = static_cast<float>(GetWindowWidth()), height = static_cast<float>(GetWindowHeight());
  // Ordered for a triangle strip: bottom left, top left, bottom right, top right.
  const QuadVertex corners[] = {{{0, height, 0, 1}, color},
                                {{0, 0, 0, 1}, color},
                                {{width, height, 0, 1}, color},
                                {{width, 0, 0, 1}, color}};
  std::ranges::copy(corners, Renderer.stencilShadows.quad->Lock<QuadVertex>().begin());
}

}  // namespace kq
