// Placed objects: a model is drawn wherever a `KQL::OBJECT` puts it. An object's id is its index in the table
// of `Scene`, which grows as needed; objects never move in memory. Main thread only.
#pragma once

#include <deque>

#include "core/math.h"

namespace kq {

namespace KQL {

struct OBJECT {
  bool inUse = false;
  int id = -1;
  int modelId = -1;  // negative for none; it need not name a model
  bool visible = true;
  bool screenTest = false;  // each frame then finds out whether it is `offScreen`
  bool offScreen = false;
  Vector3 position;
  EulerDegrees rotation;
  Quaternion quaternion;
  Vector3 scale = {1, 1, 1};
};

}  // namespace KQL

struct ObjectTransform {
  bool quaternionMode = false;  // the quaternion turns the object, in place of the angles
  Matrix world;                 // as of the last `UpdateObjectMatrix`
};

struct ObjectTable {
  std::deque<KQL::OBJECT> objects;
  std::deque<ObjectTransform> transforms;
};

// Takes the first slot not in use, or a new one. The object starts out showing the model of the same id.
int ObjectCreate();
// The slots in the table, in use or not.
int ObjectCount();
// These three give null for an index outside the table.
KQL::OBJECT* ObjectGet(int index);
ObjectTransform* GetObjectTransform(int index);
KQL::OBJECT* ObjectDelete(int index);

// False for no object.
bool ObjectSetPos(KQL::OBJECT* object, Vector3 position);
bool ObjectSetRot(KQL::OBJECT* object, EulerDegrees rotation);
bool ObjectSetScale(KQL::OBJECT* object, Vector3 scale);
bool ObjectIsDrawable(const KQL::OBJECT* object);

void UpdateObjectMatrix(int index);

}  // namespace kq
