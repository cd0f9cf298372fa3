// Decides what a frame draws, and in which order: one item for each group of each drawable object.
#pragma once

#include "core/math.h"

namespace kq {

// Its object, its model and its group exist for as long as the frame lasts.
struct DrawItem {
  int objectIndex = -1;
  int modelId = -1;
  int groupIndex = -1;
  Vector3 centre;  // of the group, in the model's own coordinates
  // From the eye to `centre`, as though the object stood at the origin.
  float distance = 0;
};

// Sets every object's `offScreen`, which only those with `screenTest` can be.
void TestObjectsOnScreen();

// Fills the renderer's two lists anew. Translucent items at the same distance keep their queue order.
void BuildDrawLists();
void QueueObjectGroups(int objectIndex, int modelId);
void ClearDrawLists();

}  // namespace kq
