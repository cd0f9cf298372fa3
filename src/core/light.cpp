/*
 * Stores light values for later use and fills in material and light records. Only `LightingEnable`
 * reaches the device, so it needs `KQ.device` to exist; the other functions work without one.
 */
#include "core/light.h"

#include "core/library_state.h"
#include "platform/graphics/device.h"

namespace kq {

void SetLightPosition(Vector3 position) { LightParams.position = position; }

void SetLightColor(float r, float g, float b) { LightParams.color = {r, g, b, 0}; }

void SetAmbientColor(float r, float g, float b) { KQ.ambientColor = {r, g, b, 0}; }

// Separate from `KQ.FadeLevel`, which this leaves alone.
void SetFadeLevel(float level) { LightParams.fadeLevel = level; }

void LightingEnable(bool on) { KQ.device->SetRenderState(&platform::RenderStates::lighting, on); }

platform::Material InitMaterial(Color color) { return {.diffuse = color, .ambient = color}; }

platform::Light InitLight(platform::LightType type, Vector3 at) {
  // The direction is scaled to unit length, while the position keeps its distance.
  return {.type = type, .diffuse = {1, 1, 1, 0}, .position = at, .direction = Normalize(at), .range = 1000};
}

}  // namespace kq
