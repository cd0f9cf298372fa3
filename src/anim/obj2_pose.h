// Turns a cut-out object's keys into the poses and matrices of its parts. Every motion is a closed loop: its
// last key blends into its first over the rest of its length.
#pragma once

#include "anim/obj2.h"

namespace kq {

// Sets every part's `segment` for the object's frame, unless the object is not in use.
void FindObj2Keys(Obj2& object);

// Writes a part's `pose`. A part without keys is hidden.
void InterpolateObj2Part(Obj2& object, int part, int key, float fraction);

void UpdateObj2Pose(Obj2& object);
// Poses every cut-out object in use.
void UpdateAllObj2();

// A part's local matrix followed by those of its ancestors, short of the root.
Matrix ChainObj2PartMatrix(const Obj2& object, int part);

// Makes `renderData.local` and `renderData.world` from the poses. The screen position is not in them.
void BuildObj2Matrices(Obj2& object);

}  // namespace kq
