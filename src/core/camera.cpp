/*
 * Keeps the device's view transform in step with the eye and target in `Scene`, and projects
 * points through the device's transforms.
 */
#include "core/camera.h"

#include "core/library_state.h"
#include "core/scene.h"
#include "platform/graphics/device.h"

namespace kq {

using platform::Transform;

void SetCameraEye(Vector3 eye) {
  Scene.eye = eye;
  UpdateViewMatrix();
}

void SetCameraTarget(Vector3 target) {
  Scene.lookAt = target;
  UpdateViewMatrix();
}

Matrix CameraViewMatrix() { return platform::MatrixLookAtLH(Scene.eye, Scene.lookAt, Scene.up); }

void UpdateViewMatrix() {
  // Without a device only `Scene` changes, and a later call can pass it on.
  if (KQ.device) KQ.device->SetTransform(Transform::View, CameraViewMatrix());
}

Vector3 ProjectToScreen(Vector3 point) {
  if (!KQ.device) return {};
  platform::Device& device = *KQ.device;
  device.SetTransform(Transform::World, MatrixIdentity());
  const Vector4 clip = Vector4{point.x, point.y, point.z, 1} *
                       (device.GetTransform(Transform::View) * device.GetTransform(Transform::Projection));
  const platform::Viewport& viewport = device.GetViewport();
  // Dividing by w gives -1 to 1, scaled to pixels: 0 on an 800-wide viewport is 400. Y is flipped
  // because screen rows count downwards.
  return {(clip.x / clip.w + 1) * static_cast<float>(viewport.width) * 0.5f,
          (1 - clip.y / clip.w) * static_cast<float>(viewport.height) * 0.5f, clip.z};
}

}  // namespace kq
