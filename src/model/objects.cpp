/*
 * Keeps the placed objects and turns position, rotation and scale into world matrices. Objects and
 * transforms lie in two deques that grow together, so one index serves both. The setters leave the
 * matrix as it was until `UpdateObjectMatrix` runs.
 */
#include "model/objects.h"

#include <algorithm>

#include "core/log.h"
#include "core/numeric.h"
#include "core/scene.h"

namespace kq {

int ObjectCreate() {
  auto& [objects, transforms] = *Scene.objects;
  // When no slot is unused, the search ends at the size: three objects in use give 3, and a fourth
  // is appended.
  const int id = std::ranges::find(objects, false, &KQL::OBJECT::inUse) - objects.begin();
  if (id == ObjectCount()) {
    objects.emplace_back();
    transforms.emplace_back();
  }
  KQL::OBJECT& object = objects[id];
  // Only the two screen flags survive from the slot's former object.
  object = {
      .inUse = true, .id = id, .modelId = id, .screenTest = object.screenTest, .offScreen = object.offScreen};
  DebugTrace("KQ.ObjectCreate() ID:%d", id);
  return id;
}

int ObjectCount() { return std::ssize(Scene.objects->objects); }

KQL::OBJECT* ObjectGet(int index) {
  return HasIndex(Scene.objects->objects, index) ? &Scene.objects->objects[index] : nullptr;
}

ObjectTransform* GetObjectTransform(int index) {
  return ObjectGet(index) ? &Scene.objects->transforms[index] : nullptr;
}

KQL::OBJECT* ObjectDelete(int index) {
  KQL::OBJECT* object = ObjectGet(index);
  // The slot stays in the deque, so other ids hold and the returned pointer remains valid until
  // `ObjectCreate` reuses it.
  if (object) object->inUse = false;
  return object;
}

bool ObjectSetPos(KQL::OBJECT* object, Vector3 position) {
  if (object) object->position = position;
  return object != nullptr;
}

bool ObjectSetRot(KQL::OBJECT* object, EulerDegrees rotation) {
  if (!object) return false;
  object->rotation = rotation;
  // Angles take over from the quaternion. An object outside the table, with id -1, has no
  // transform but still gets its angles.
  if (ObjectTransform* transform = GetObjectTransform(object->id)) transform->quaternionMode = false;
  return true;
}

bool ObjectSetScale(KQL::OBJECT* object, Vector3 scale) {
  if (object) object->scale = scale;
  return object != nullptr;
}

bool ObjectIsDrawable(const KQL::OBJECT* object) {
  return object && object->inUse && object->visible && object->modelId >= 0 && !object->offScreen;
}

void UpdateObjectMatrix(int index) {
  const KQL::OBJECT* object = ObjectGet(index);
  if (!object) return;
  ObjectTransform& transform = *GetObjectTransform(index);
  // The quaternion is normalized on the way, and the object's own value stays as given.
  transform.world =
      transform.quaternionMode
          ? ComposeTransformQuat(object->position, QuaternionNormalize(object->quaternion), object->scale)
          : ComposeTransformDegrees(object->position, object->rotation, object->scale);
}

}  // namespace kq
