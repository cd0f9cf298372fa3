// The scene's one point light, its ambient colour and the fade level. These are only values: each frame
// builds the device's light from them. Colours run from 0 to 1.
#pragma once

#include "core/math.h"
#include "platform/graphics/device_state.h"

namespace kq {

struct LightRecord {
  Vector3 position;
  Color color = {1, 1, 1, 0};
  float fadeLevel = 0;
};

extern LightRecord LightParams;

void SetLightPosition(Vector3 position);
void SetLightColor(float r, float g, float b);
void SetAmbientColor(float r, float g, float b);
void SetFadeLevel(float level);

// Switches the device's lighting.
void LightingEnable(bool on);

// With `color` as its diffuse and ambient, and nothing else.
platform::Material InitMaterial(Color color);
// White, with a range of 1000; `at` is both its position and its direction.
platform::Light InitLight(platform::LightType type, Vector3 at);

}  // namespace kq
