/*
 * Turns shapes into vertices and passes them to the device from memory, without vertex buffers. 2D
 * shapes go through ToScreen, and pictures end in DrawQuad2D, which applies the pending blend mode
 * and then returns to alpha blending. 2D lines alone can be held back, in Renderer.LineBatch,
 * until FlushLineBatch draws them in one call. In 3D, points and lines switch lighting off around
 * the draw, while triangles and quads take the lighting as it is.
 */
#include "render/primitives.h"

#include "core/light.h"
#include "core/numeric.h"
#include "platform/system/scope_exit.h"
#include "render/scene_renderer.h"

namespace kq {
namespace {

using platform::PrimitiveType;
using platform::RenderStates;

// Two vertices make a line, so a batch is drawn early once it holds 5000 lines.
constexpr size_t kLineBatchVertices = 10000;
constexpr float kPictureInset = 0.01f;

template <class Vertex>
void Draw(PrimitiveType type, std::initializer_list<Vertex> vertices) {
  TheDevice().SetFVF(Vertex::kFvf);
  TheDevice().DrawPrimitiveUP(type, vertices);
}

// The offset is added after scaling, so it counts in window pixels and not in design units.
ScreenVertex ToScreen(const Vertex2D& vertex) {
  const Vector2 scale = ScaleFactors2D();
  const Vector2 scaled = {static_cast<float>(vertex.position.x) * scale.x,
                          static_cast<float>(vertex.position.y) * scale.y};
  return {.position = scaled + KQ.layout.PrimitiveOffset(), .color = vertex.color, .uv = vertex.uv};
}

void SetBlending(platform::BlendOp operation, platform::Blend source, platform::Blend destination) {
  TheDevice().SetRenderState(&RenderStates::blendOp, operation);
  TheDevice().SetRenderState(&RenderStates::srcBlend, source);
  TheDevice().SetRenderState(&RenderStates::destBlend, destination);
}

void SetFillAndShade(platform::FillMode fill, platform::ShadeMode shade) {
  TheDevice().SetRenderState(&RenderStates::fillMode, fill);
  TheDevice().SetRenderState(&RenderStates::shadeMode, shade);
}

void DrawUnlit(PrimitiveType type, std::initializer_list<SceneVertex> vertices) {
  LightingEnable(false);
  const platform::ScopeExit litAgain([] { LightingEnable(true); });
  Draw(type, vertices);
}

}  // namespace

platform::Point WholeUnits(Vector2 position) { return {Truncate(position.x), Truncate(position.y)}; }

Argb ClampedColor(Color color) {
  return MakeArgb(ClampChannel(color.a), ClampChannel(color.r), ClampChannel(color.g), ClampChannel(color.b));
}

// Without text scaling a design unit is one pixel. With it, a window twice as wide as the design
// size gives an x factor of 2, and x and y may differ.
Vector2 ScaleFactors2D() {
  if (!KQ.textScaling) return {1, 1};
  return {static_cast<float>(KQ.WindowWidth) / kDesignSize.width,
          static_cast<float>(KQ.WindowHeight) / kDesignSize.height};
}

void SetBlendMode2D(BlendMode2D mode) { Renderer.BlendMode2D = mode; }

// Sets the device's blending from the stored mode. RevSubtract takes the source from the
// destination: a source of 200 at half alpha lowers a destination of 150 to 50.
void ApplyBlendMode2D() {
  using platform::Blend;
  using platform::BlendOp;
  switch (Renderer.BlendMode2D) {
    case BlendMode2D::Alpha: return SetBlending(BlendOp::Add, Blend::SrcAlpha, Blend::InvSrcAlpha);
    case BlendMode2D::AdditiveByAlpha: return SetBlending(BlendOp::Add, Blend::SrcAlpha, Blend::One);
    case BlendMode2D::SubtractiveByAlpha:
      return SetBlending(BlendOp::RevSubtract, Blend::SrcAlpha, Blend::One);
    case BlendMode2D::Additive: return SetBlending(BlendOp::Add, Blend::One, Blend::One);
  }
}

// Vertices are converted when the line is added, so a later change of scale or offset does not
// move lines already collected.
void DrawLine2D(const Vertex2D& from, const Vertex2D& to) {
  LineBatch& batch = Renderer.LineBatch;
  if (!batch.open) return Draw(PrimitiveType::LineList, {ToScreen(from), ToScreen(to)});
  batch.vertices.insert(batch.vertices.end(), {ToScreen(from), ToScreen(to)});
  if (batch.vertices.size() < kLineBatchVertices) return;
  // Flushing closes the batch, so it has to be opened again for the caller, who still expects to
  // be collecting.
  FlushLineBatch();
  BeginLineBatch();
}

void DrawTriangle2D(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c) {
  Draw(PrimitiveType::TriangleList, {ToScreen(a), ToScreen(b), ToScreen(c)});
}

void DrawQuad2D(const std::array<Vertex2D, 4>& corners) {
  ApplyBlendMode2D();
  // Runs after the draw and resets both the stored mode and the device, which is why a chosen mode
  // lasts for one quad.
  const platform::ScopeExit alphaBlendingAgain([] {
    SetBlendMode2D(BlendMode2D::Alpha);
    ApplyBlendMode2D();
  });
  Draw(PrimitiveType::TriangleFan,
       {ToScreen(corners[0]), ToScreen(corners[1]), ToScreen(corners[2]), ToScreen(corners[3])});
}

// The sides go through DrawLine2D, so while a batch is open they appear only when it is flushed.
void DrawRect2D(const platform::Rect& rect, Argb color) {
  const Vertex2D topLeft = {{rect.left, rect.top}, color}, topRight = {{rect.right, rect.top}, color};
  const Vertex2D bottomLeft = {{rect.left, rect.bottom}, color},
                 bottomRight = {{rect.right, rect.bottom}, color};
  DrawLine2D(topLeft, topRight);
  DrawLine2D(topRight, bottomRight);
  DrawLine2D(bottomLeft, bottomRight);
  DrawLine2D(topLeft, bottomLeft);
}

void DrawPictureQuad(const QuadCorners& corners, Argb color) {
  constexpr float kLow = kPictureInset, kHigh = 1 - kPictureInset;
  DrawQuad2D({{{corners[0], color, {kLow, kLow}},
               {corners[1], color, {kHigh, kLow}},
               {corners[2], color, {kHigh, kHigh}},
               {corners[3], color, {kLow, kHigh}}}});
}

bool DrawImage(ImageHandle handle, platform::Point centre, float degrees, Vector2 scale, Argb color) {
  const ImageSlot* slot = GetImageSlot(handle);
  if (!slot || !slot->used) return false;
  const Vector2 size = GetImageSlotSize(*slot);
  // Scaling comes before turning, so it acts along the picture's own width and height.
  const float halfWidth = size.x * 0.5f * scale.x, halfHeight = size.y * 0.5f * scale.y;
  const Matrix turn = MatrixRotationZDegrees(degrees);
  const auto corner = [&](float x, float y) {
    const Vector3 offset = TransformPoint({x, y, 0}, turn);
    // The offset is truncated before the centre is added, which keeps opposite corners equally far
    // from it. Around 100, offsets of -12.7 and 12.7 give 88 and 112; truncating only the sums
    // would give 87 and 112.
    return platform::Point{Truncate(centre.x + std::trunc(double{offset.x})),
                           Truncate(centre.y + std::trunc(double{offset.y}))};
  };
  SetImageTexture(handle);
  DrawPictureQuad({corner(-halfWidth, -halfHeight), corner(halfWidth, -halfHeight),
                   corner(halfWidth, halfHeight), corner(-halfWidth, halfHeight)},
                  color);
  return true;
}

// Starts empty: lines collected earlier and not yet flushed are dropped.
void BeginLineBatch() {
  Renderer.LineBatch.open = true;
  Renderer.LineBatch.vertices.clear();
}

// The whole batch is drawn with the texture and blending in force now, not with those at the time
// of each DrawLine2D. Clearing afterwards keeps the vector's storage for the next batch.
void FlushLineBatch() {
  LineBatch& batch = Renderer.LineBatch;
  batch.open = false;
  if (batch.vertices.empty()) return;
  TheDevice().SetFVF(ScreenVertex::kFvf);
  TheDevice().DrawPrimitiveUP(PrimitiveType::LineList, batch.vertices);
  batch.vertices.clear();
}

void DrawPoint3D(const SceneVertex& point) { DrawUnlit(PrimitiveType::PointList, {point}); }

void DrawLine3D(const SceneVertex& from, const SceneVertex& to) {
  DrawUnlit(PrimitiveType::LineList, {from, to});
}

void DrawTriangle3D(const SceneVertex& a, const SceneVertex& b, const SceneVertex& c) {
  Draw(PrimitiveType::TriangleList, {a, b, c});
}

// Both triangles share the diagonal from corner 0 to corner 2 and wind the same way, so culling
// treats them alike. The corners must go round the outline in order.
void DrawQuad3D(const std::array<SceneVertex, 4>& corners) {
  DrawTriangle3D(corners[0], corners[1], corners[2]);
  DrawTriangle3D(corners[0], corners[2], corners[3]);
}

void SetDrawMode(DrawMode mode) {
  using platform::FillMode;
  using platform::ShadeMode;
  switch (mode) {
    case DrawMode::Points: return SetFillAndShade(FillMode::Point, ShadeMode::Gouraud);
    case DrawMode::Wireframe: return SetFillAndShade(FillMode::Wireframe, ShadeMode::Gouraud);
    case DrawMode::Flat: return SetFillAndShade(FillMode::Solid, ShadeMode::Flat);
    case DrawMode::Gouraud:
    case DrawMode::Curved: return SetFillAndShade(FillMode::Solid, ShadeMode::Gouraud);
    // Leaves the fill and shade modes of the group before; callers skip hidden groups themselves.
    case DrawMode::Hidden: return;
  }
}

void SetWorldTransform(Vector3 position, Vector3 rotation, Vector3 scale) {
  const Vector3 angles = rotation * 0.0174f;
  TheDevice().SetTransform(platform::Transform::World,
                           ComposeTransformDegrees(position, {angles.y, angles.x, -angles.z}, scale));
}

}  // namespace kq
