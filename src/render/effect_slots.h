// The system's effect files, which content may replace with its own. Each is loaded when it is first needed,
// and again after every device reset.
#pragma once

#include <memory>

#include "platform/graphics/effect/effect.h"

namespace kq {

using platform::Effect;

enum class EffectId { HLSL_2D, HLSL_3D, Bone, BumpMap, BumpGround };
inline constexpr int kEffectCount = 5;

// What an effect's time grows by each time it is drawn with.
inline constexpr float kEffectTimeStep = 0.01f;

struct EffectSlot {
  std::unique_ptr<Effect> effect;
  bool reload = true;
};

EffectSlot& GetEffectSlot(EffectId id);

// Null when the effect could not be loaded, which the user is told once for each reset.
Effect* RequireEffect(EffectId id);

// Empties the slots and drops the shader pipeline's targets. To be called before every device reset.
void ReleaseShaderTargets();

}  // namespace kq
