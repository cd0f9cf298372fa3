// Poses and skins the 2D bone models of the loaded slots. Every motion is a closed loop.
#pragma once

#include "anim/kqb_model.h"

namespace kq {

// Sets every bone's `segment` for the model's frame.
void FindKQBKeys(KQBModel& model);

// Writes a bone's `pose`. A bone without keys rests.
void InterpolateKQBBone(KQBModel& model, int bone, int key, float fraction);

void BuildKQBBindMatrices();
void BuildKQBPoseMatrices();
// The model's whole placement.
Matrix BuildKQBRootMatrix(const KQBModel& model);

// Fills each model's `skinned`, unless the frame is held.
void SkinKQBModels();

}  // namespace kq
