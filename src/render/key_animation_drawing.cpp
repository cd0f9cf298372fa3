/*
 * Draws the parts of each animation instance in index order, and the active particles one by one.
 * Image parts and particles go straight to DrawImage, while a cut-out part borrows an Obj2: it is
 * posed, made visible, drawn and hidden again. Cut-out parts and particles bring their key's blend
 * mode and leave alpha blending behind, so what is drawn next does not inherit theirs.
 */
#include "render/key_animation_drawing.h"

#include "anim/obj2_table.h"
#include "anim/particles.h"
#include "core/scene.h"
#include "platform/system/scope_exit.h"
#include "render/figure_drawing.h"
#include "render/primitives.h"

namespace kq {
namespace {

void DrawImagePart(ImageHandle image, const KeyAnimationSample& sample, Vector3 offset) {
  // The picture is flat: z of the place is dropped, and only the rotation about z and the scale in
  // x and y count.
  const Vector3 place = sample.position + offset;
  DrawImage(image, WholeUnits({place.x, place.y}), sample.rotation.z, {sample.scale.x, sample.scale.y},
            ClampedColor(sample.color));
}

void DrawCutOutPart(Obj2* object, const KeyAnimationKey& key) {
  if (!object) return;
  // DrawObj2 skips a hidden object and reads the blend mode as it starts, so both must be set
  // first. The scope exit undoes them even if drawing throws.
  object->visible = true;
  SetBlendMode2D(static_cast<BlendMode2D>(key.blendMode));
  const platform::ScopeExit putBack([object] {
    SetBlendMode2D(BlendMode2D::Alpha);
    object->visible = false;
  });
  DrawObj2(object);
}

void DrawInstance(KeyAnimation& definition, KeyAnimationInstance& instance) {
  // Has to run before the parts are sampled from the instance's keys.
  FindKeyAnimationKeys(instance);
  for (int index = 0; index < std::ssize(definition.parts); ++index) {
    const KeyAnimationPart& part = definition.parts[index];
    // Hides the target before the key is looked up, so it stays hidden also when the part shows
    // nothing now.
    if (Obj2* target = GetObj2(part.targetId); target && part.type == PartType::CutOut)
      target->visible = false;
    const KeyAnimationKey* key = SampleShownPart(definition, instance, index);
    if (!key) continue;
    // The sample lies in the definition, which several instances can share, so each part is drawn
    // right after it is sampled.
    if (part.type == PartType::Image) DrawImagePart(definition.ImageOf(*key), part.sampled, instance.offset);
    if (part.type == PartType::CutOut) DrawCutOutPart(PoseCutOutPart(part, instance), *key);
  }
}

void DrawParticle(const Particle& particle) {
  const KeyAnimationKey* key = EmitterKeyOf(particle);
  // Without an emitter key there is neither an image nor a blend mode, so the particle is skipped.
  if (!key) return;
  const ParticleVector& place = particle.position.value;
  const ParticleVector& size = particle.size.value;
  const auto [red, green, blue, alpha] = particle.color.value;
  SetBlendMode2D(static_cast<BlendMode2D>(key->blendMode));
  const platform::ScopeExit alphaBlendingAgain([] { SetBlendMode2D(BlendMode2D::Alpha); });
  // A size below zero becomes 0, so -0.2 makes the particle vanish instead of flipping it over.
  DrawImage(GetKeyAnimation(particle.definition)->ImageOf(*key), WholeUnits({place[0], place[1]}),
            particle.rotation.value[2], {std::max(size[0], 0.0f), std::max(size[1], 0.0f)},
            ClampedColor({red, green, blue, alpha}));
}

}  // namespace

void DrawAnimationTracks() {
  for (int index = 0; index < KeyAnimationInstanceCount(); ++index) {
    KeyAnimationInstance& instance = *GetKeyAnimationInstance(index);
    // An instance whose definition cannot be found is passed over.
    if (KeyAnimation* definition = GetKeyAnimation(instance.definition)) DrawInstance(*definition, instance);
  }
}

void DrawParticles() {
  for (const Particle& particle : Scene.ParticleList->particles) {
    if (particle.active) DrawParticle(particle);
  }
}

}  // namespace kq
