/*
 * Draws bone models as fans of 2D triangles and cut-out objects as one textured quad for each part
 * that shows an image. Both bring their corners to whole units after the figure's screen position
 * has been added. Bone models set fill and blending themselves, whereas a cut-out object takes the
 * 2D blend mode that is in force when its drawing starts.
 */
#include "render/figure_drawing.h"

#include "anim/kqb_slots.h"
#include "anim/obj2_pose.h"
#include "anim/obj2_table.h"
#include "core/fan.h"
#include "model/vertex_colour.h"
#include "render/scene_renderer.h"

namespace kq {
namespace {

constexpr Argb kSelectedBoneColor = 0xFFFF0000;
constexpr Argb kOtherBoneColor = 0xFFC8C8C8;

// The weight view returns before any tint. Otherwise the corner's or the group's colour is tinted
// by the model's, and only the value 1 selects corner colours.
Argb CornerColor(const KQBModel& model, const KQBGroup& group, const KQBCorner& corner) {
  if (model.viewMode == KQBViewMode::BoneWeights) {
    return model.skins[corner.vertex].bone1 == model.selectedBone ? kSelectedBoneColor : kOtherBoneColor;
  }
  return PackColour(
      Tinted(model.switches.vertexColors == 1 ? model.colors[corner.color] : group.color, model.color));
}

void DrawKQBPolygon(const KQBModel& model, const KQBGroup& group, const KQBPolygon& polygon) {
  const auto vertex = [&](int number) {
    const KQBCorner& corner = polygon.corners[number];
    return Vertex2D{WholeUnits(model.skinned[corner.vertex] + model.placement.position),
                    CornerColor(model, group, corner), model.uvs[corner.uv]};
  };
  for (int t = 0; t < FanTriangleCount(static_cast<int>(polygon.corners.size())); ++t) {
    const auto [a, b, c] = FanTriangle(t);
    // Counts triangles, not polygons: one with four corners adds two.
    ++Renderer.drawnPolygons;
    DrawTriangle2D(vertex(a), vertex(b), vertex(c));
  }
}

void DrawKQBModel(const KQBModel& model) {
  TheDevice().SetRenderState(&platform::RenderStates::fillMode, platform::FillMode::Solid);
  TheDevice().SetRenderState(&platform::RenderStates::alphaBlendEnable, true);
  for (const KQBGroup& group : model.groups) {
    if (group.drawMode == 0) continue;
    TheDevice().SetTexture(0, model.TextureOf(group));
    for (const int number : group.polygons) DrawKQBPolygon(model, group, model.polygons[number]);
  }
}

// `image` indexes both the render data and the object's images, so the two lists must match.
void DrawObj2Part(const Obj2& object, int part, int image) {
  const Obj2ImageInfo& info = object.renderData.imageInfo[image];
  const platform::Point pivot = object.images[image].pivot;
  const auto corner = [&](int x, int y) {
    // Puts the pivot at the origin, so the part turns about it. With the pivot at (32, 16), a 64
    // by 32 image runs from (-32, -16) to (32, 16). Subtracting in 64 bits keeps extreme pivots
    // from overflowing an int.
    const Vector3 local = {static_cast<float>(int64_t{x} - pivot.x), static_cast<float>(int64_t{y} - pivot.y),
                           0};
    const Vector3 placed = TransformPoint(local, object.renderData.world[part]);
    return WholeUnits(Vector2{placed.x, placed.y} + object.screenPosition);
  };
  const auto [width, height] = info.size;
  TheDevice().SetTexture(0, info.texture);
  DrawPictureQuad({corner(0, 0), corner(width, 0), corner(width, height), corner(0, height)},
                  object.parts[part].pose.color);
}

}  // namespace

void DrawKQBModels() {
  for (int slot = 0; slot < kKQBSlotCount; ++slot) {
    if (const KQBModel* model = LoadedKQBModel(slot)) DrawKQBModel(*model);
  }
}

void DrawObj2(Obj2* object) {
  if (!object || !object->visible) return;
  // Must precede the parts, which are placed by the object's world matrices.
  BuildObj2Matrices(*object);
  // Each quad uses the blend mode up, and it is meant for the whole figure.
  const BlendMode2D mode = Renderer.BlendMode2D;
  // Starts at 1, so part 0 is never drawn, and an object with only that part draws nothing.
  for (int part = 1; part < std::ssize(object->parts); ++part) {
    const std::optional<int> image = object->ShownImage(part);
    if (!image) continue;
    SetBlendMode2D(mode);
    DrawObj2Part(*object, part, *image);
  }
}

void DrawAllObj2() {
  for (int id = 0; id < Obj2Count(); ++id) DrawObj2(GetObj2(id));
}

}  // namespace kq
