// Draws single shapes at once: in 2D in the design space, which is scaled to the window, and in 3D under the
// device's transforms.
#pragma once

#include <array>
#include <vector>

#include "core/image_table.h"
#include "model/model3_parts.h"
#include "platform/system/geometry.h"
#include "render/vertices.h"

namespace kq {

struct Vertex2D {
  platform::Point position;
  Argb color = kOpaqueWhite;
  Vector2 uv;
};

// Clockwise from the top left.
using QuadCorners = std::array<platform::Point, 4>;

// Toward zero.
platform::Point WholeUnits(Vector2 position);
// From channels of 0 to 255, which a spline may overshoot.
Argb ClampedColor(Color color);
// Pixels for each unit of the design space.
Vector2 ScaleFactors2D();

enum class BlendMode2D { Alpha = 0, AdditiveByAlpha = 1, SubtractiveByAlpha = 2, Additive = 3 };

// The mode holds for the next `DrawQuad2D` only. The other shapes blend as the device does.
void SetBlendMode2D(BlendMode2D mode);
void ApplyBlendMode2D();

void DrawLine2D(const Vertex2D& from, const Vertex2D& to);
void DrawTriangle2D(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c);
void DrawQuad2D(const std::array<Vertex2D, 4>& corners);
// The outline alone.
void DrawRect2D(const platform::Rect& rect, Argb color);

// The bound texture on a quad, less its outermost hundredth, where wrapping would bleed in.
void DrawPictureQuad(const QuadCorners& corners, Argb color);
// Centred at `centre` and turned clockwise. False for a handle without a picture.
bool DrawImage(ImageHandle handle, platform::Point centre, float degrees, Vector2 scale, Argb color);

struct LineBatch {
  bool open = false;
  std::vector<ScreenVertex> vertices;
};

// Between these two, 2D lines are collected and drawn together.
void BeginLineBatch();
void FlushLineBatch();

// Points and lines are unlit, and leave lighting on.
void DrawPoint3D(const SceneVertex& point);
void DrawLine3D(const SceneVertex& from, const SceneVertex& to);
void DrawTriangle3D(const SceneVertex& a, const SceneVertex& b, const SceneVertex& c);
void DrawQuad3D(const std::array<SceneVertex, 4>& corners);

// The fill and shade mode for a group.
void SetDrawMode(DrawMode mode);
// `rotation` is about x, y and z. It is multiplied by 0.0174 and then taken as degrees.
void SetWorldTransform(Vector3 position, Vector3 rotation, Vector3 scale);

}  // namespace kq
