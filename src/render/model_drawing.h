// Draws models in the way that their render mode selects. Afterwards the fill is solid and stage 0 has no
// texture; the other states carry over to whatever is drawn next.
#pragma once

#include "model/model3.h"
#include "render/draw_lists.h"

namespace kq {

struct PartPose;

// The model passes of a frame: every part of every active part animation; both draw lists.
void DrawAnimatedObjectParts();
void DrawQueuedGroups();

// These two draw under the device's world transform.
void DrawModel3Group(const DrawItem& item);
// Every group of `model`, from the meshes of the object's own model. With a pose, the part's textures stand
// in for those of the groups.
void DrawModel3(const Model3& model, int objectIndex, const PartPose* pose = nullptr, int part = -1);

// Makes the object's world matrix the device's.
void SetObjectTransform(int objectIndex);

}  // namespace kq
