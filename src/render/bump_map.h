// Render mode 6: lighting for each pixel from a normal map, through the effect `BumpMap`.
#pragma once

#include <vector>

#include "core/math.h"
#include "render/effect_slots.h"

namespace kq {

struct BumpVertex {
  Vector3 position;
  Vector3 normal;
  Vector3 tangent;
  Vector2 uv;
};

struct BumpMapEffect {
  Effect::TechniqueHandle technique = Effect::TechniqueHandle::None;
  Effect::ParameterHandle worldViewProjection = Effect::ParameterHandle::None;
  Effect::ParameterHandle lightDirection = Effect::ParameterHandle::None;
  Effect::ParameterHandle eyePosition = Effect::ParameterHandle::None;
  Effect::ParameterHandle normalMap = Effect::ParameterHandle::None;
  std::vector<BumpVertex> vertices;  // scratch
};

// Loads the effect, if that is due, and finds its handles.
void InitBumpMapEffect();
// Every group of the object's model, under the device's world transform.
void DrawBumpMapped(int objectIndex);

}  // namespace kq
