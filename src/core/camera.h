// The camera of `Scene`. Moving it sets the device's view transform at once.
#pragma once

#include "core/math.h"

namespace kq {

void SetCameraEye(Vector3 eye);
void SetCameraTarget(Vector3 target);
void UpdateViewMatrix();
Matrix CameraViewMatrix();

// x and y in pixels of the viewport, z roughly the depth before the eye. Leaves the device's world transform
// at the identity.
Vector3 ProjectToScreen(Vector3 point);

}  // namespace kq
