/*
 * Keeps one slot for each effect and loads its file on demand. `RequireEffect` loads when the
 * slot's flag asks for it, `GetEffectSlot` just looks, and `ReleaseShaderTargets` returns all
 * slots to their first state so that the next request loads again.
 */
#include "render/effect_slots.h"

#include "core/frame_clock.h"
#include "core/log.h"
#include "platform/graphics/effect/effect_loader.h"
#include "platform/window/dialogs.h"
#include "render/scene_renderer.h"

namespace kq {
namespace {

// By `EffectId`, in the order in which they are tried.
constexpr std::array<const char*, 2> kEffectFiles[kEffectCount] = {{"HLSL_2D.fx", "HLSL_2D.fxo"},
                                                                   {"HLSL_3D.fx", "HLSL_3D.fxo"},
                                                                   {"Bone.fx", "Bone.fxo"},
                                                                   {"BumpMap.fx", "BumpMap.fxo"},
                                                                   {"BumpGround.fx"}};

std::unique_ptr<Effect> LoadEffect(EffectId id) {
  std::string path, errors;
  for (const char* file : kEffectFiles[static_cast<int>(id)]) {
    // An effect with a single file leaves its second entry null.
    if (!file) break;
    path = KQ.DataFolder + "/System/HLSL/" + file;
    platform::LoadedEffect loaded = platform::CreateEffectFromFile(TheDevice(), path);
    if (loaded.effect) return std::move(loaded.effect);
    DebugTrace("*** ERROR *** %s", file);
    // What is wrong with the source must not be lost behind a fallback that is missing or refused.
    errors += (errors.empty() || loaded.error.empty() ? "" : "\n") + loaded.error;
  }
  // With no error text to show, the box names the last path tried.
  platform::CurrentDialogs().MessageBox({.text = errors.empty() ? path : errors, .caption = "ERROR"});
  // The box may stand open for any length of time, which should not count as a frame.
  ResetFrameClock();
  return nullptr;
}

}  // namespace

EffectSlot& GetEffectSlot(EffectId id) { return Renderer.effectSlots[static_cast<int>(id)]; }

Effect* RequireEffect(EffectId id) {
  EffectSlot& slot = GetEffectSlot(id);
  // The flag falls before the load, so a failure is not tried again, nor reported again, at each
  // draw.
  if (std::exchange(slot.reload, false)) slot.effect = LoadEffect(id);
  return slot.effect.get();
}

void ReleaseShaderTargets() {
  // Fresh slots have `reload` set. Pointers from `RequireEffect` are dead after this.
  Renderer.effectSlots = {};
  Renderer.shaderPipeline.targets.reset();
}

}  // namespace kq
