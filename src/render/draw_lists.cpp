/*
 * Sorts out what is worth drawing and in what order. `TestObjectsOnScreen` flags objects by
 * projecting their position, and `BuildDrawLists` queues the groups of drawable objects into an
 * opaque and a translucent list. The translucent list is then ordered from far to near, so that
 * nearer groups blend over farther ones.
 */
#include "render/draw_lists.h"

#include <algorithm>
#include <tuple>

#include "anim/key_animation.h"
#include "core/camera.h"
#include "model/model_table.h"
#include "model/objects.h"
#include "render/scene_renderer.h"

namespace kq {
namespace {

// An object's origin may be this far outside, and some of the object still show.
constexpr float kSideMargin = 128;
// Both margins are in screen pixels, while the two depths below are compared with the projected z.
constexpr float kVerticalMargin = 64;
constexpr float kNearestDepth = -5;
constexpr float kFarthestDepth = 500;
constexpr Vector3 kToAssumedTop = {0, 5, 0};

bool IsOffScreen(Vector3 position) {
  const Vector3 origin = ProjectToScreen(position);
  // In a window 640 wide an origin at x = 768 still counts as on screen. Below the window the test
  // uses a point 5 units above the origin, since a tall object may show its top when its foot is
  // out of sight.
  return origin.z < kNearestDepth || origin.z > kFarthestDepth || origin.x < -kSideMargin ||
         origin.x > static_cast<float>(GetWindowWidth()) + kSideMargin || origin.y < -kVerticalMargin ||
         ProjectToScreen(position + kToAssumedTop).y >
             static_cast<float>(GetWindowHeight()) + kVerticalMargin;
}

bool IsTranslucent(const Model3Group& group, const Model3RenderData& data) {
  // One sign is enough. A texture in a format with alpha makes the group translucent even if its
  // pixels are all opaque.
  return group.colour.a < 255 || group.AlphaTestSwitch ||
         data.Texture(group.texture).info.format == platform::PixelFormat::A8R8G8B8;
}

// Objects and their groups are queued in ascending order, so their numbers settle a tie.
bool IsDrawnBefore(const DrawItem& a, const DrawItem& b) {
  // The distances are swapped between the sides, so the farther item comes first: 30 before 10.
  // With equal distances the numbers decide, and the unstable sort still gives the same order each
  // time.
  return std::tie(b.distance, a.objectIndex, a.groupIndex) <
         std::tie(a.distance, b.objectIndex, b.groupIndex);
}

}  // namespace

void TestObjectsOnScreen() {
  for (int index = 0; index < ObjectCount(); ++index) {
    KQL::OBJECT& object = *ObjectGet(index);
    // Written for each object, so an object whose `screenTest` is turned off loses an old flag.
    object.offScreen = object.screenTest && IsOffScreen(object.position);
  }
}

void BuildDrawLists() {
  // Cleared before the early return, or last frame's items would outlive their models.
  ClearDrawLists();
  if (Model3Count() == 0) return;
  PlaceKeyAnimationObjects();
  for (int index = 0; index < ObjectCount(); ++index) {
    if (const KQL::OBJECT* object = ObjectGet(index); ObjectIsDrawable(object))
      QueueObjectGroups(index, object->modelId);
  }
  // Opaque items keep their queue order.
  std::ranges::sort(Renderer.translucent, IsDrawnBefore);
}

// Appends without sorting, so a caller other than `BuildDrawLists` gets translucent items in group
// order.
void QueueObjectGroups(int objectIndex, int modelId) {
  const Model3* model = GetModel3(modelId);
  if (!IsModel3Drawable(model)) return;
  const Model3RenderData& data = *GetModel3RenderData(modelId);
  // The distances hold for the view set at this moment, so the camera must be in place first.
  const Matrix& view = TheDevice().GetTransform(platform::Transform::View);
  for (int index = 0; index < std::ssize(model->groups); ++index) {
    const Model3Group& group = model->groups[index];
    const float distance = Length(TransformCoord(group.centre, view));
    std::vector<DrawItem>& list = IsTranslucent(group, data) ? Renderer.translucent : Renderer.opaque;
    // A NaN would leave the sort without an order.
    list.push_back({objectIndex, modelId, index, group.centre, std::isnan(distance) ? 0 : distance});
  }
}

void ClearDrawLists() {
  Renderer.opaque.clear();
  Renderer.translucent.clear();
}

}  // namespace kq
