// A model's motions and its skeleton: from the current frame to a matrix for each bone. Moving the frame on
// is the animation clock's work. The model is one of the table.
#pragma once

#include "model/model3.h"

namespace kq {

// Any motion that exists sets the model moving. True when it is another than before, which starts at frame 0.
bool SelectModel3Motion(Model3* model, int motion);

// Finds the current key and fraction of each bone and each group track, while the model is animated.
void FindModel3Keys(Model3& model);
// Writes the pose of a bone whose parent is posed already.
void InterpolateModel3Bone(Model3& model, int boneIndex, int key, float fraction);

// Writes the pivot matrices, and the pose matrices of a model at rest.
void BuildBonePivots(const Model3& model);
// Where the bone's pivot stands at rest, in model space.
Vector3 GetBonePivotPosition(int id, int boneIndex);

// Writes the pose matrices for the current frame; false for a model that is not animated. The root's keys
// carry its children along, but never the vertices bound to the root itself.
bool BuildBonePose(Model3& model);

}  // namespace kq
