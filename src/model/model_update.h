// The per-frame pass over objects and models, between the animation clocks and the drawing. Main thread only.
#pragma once

#include "model/model3.h"

namespace kq {

// Gives every object its world matrix and every loaded model its mesh, then poses and skins the animated
// ones. Does nothing while the library is frozen or the frame is held, and stops when the device gives up
// the frame. Only building a mesh allocates.
void UpdateModelsPerFrame();

// Builds the mesh of a loaded model's render mode, if that is still to do. A mode that the model cannot have
// gives way to one that it can.
void PrepareRenderMode(Model3& model);

}  // namespace kq
