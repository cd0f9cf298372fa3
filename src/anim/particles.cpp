/*
 * Simulates the particles in `Scene.ParticleList`. Each step moves the existing ones, lets every
 * animation instance emit, and then drops those whose life has run out. A particle refers to its
 * emitter by index and reads the emitter's current key at every step, so a key change also affects
 * particles already in flight.
 */
#include "anim/particles.h"

#include <initializer_list>

#include "core/numeric.h"
#include "core/random.h"
#include "core/scene.h"

namespace kq {
namespace {

enum Component { kX, kY, kZ, kW };

std::vector<Particle>& Particles() { return Scene.ParticleList->particles; }

bool HasRoom() { return std::ssize(Particles()) < kMaxParticles; }

// A value of 10 with a spread of 3 becomes 7 plus a random part of up to 6. A spread of zero or
// less draws no random number.
float Spread(float value, float spread) {
  return spread > 0 ? value - spread + RandomFloat(2 * spread) : value;
}

// The start value is the centre of the spread, so the caller sets it first. Velocity is spread
// twice: 5 with spreads of 2 and 1 can end up between 2 and 8. Components that are not listed keep
// what they had.
void Launch(ParticleChannel& channel, const EmitterBlock& block,
            std::initializer_list<Component> components) {
  for (const Component c : components) {
    channel.velocity[c] =
        Spread(Spread(block.velocity[c], block.velocitySpread[c]), block.secondVelocitySpread[c]);
    channel.value[c] = Spread(channel.value[c] + block.offset[c], block.spread[c]);
  }
}

void StepParticleChannel(ParticleChannel& channel, const EmitterBlock& block) {
  for (const Component c : {kX, kY, kZ, kW}) {
    // Velocity changes before the value does, so acceleration counts from the first step: velocity
    // 2 and acceleration 1 move the value by 3, then by 4.
    channel.velocity[c] += block.acceleration[c];
    channel.value[c] += channel.velocity[c];
  }
}

void UpdateParticle(Particle& particle) {
  // Comes before the key check, so a particle whose emitter is gone stops moving but still
  // expires.
  --particle.life;
  const KeyAnimationKey* key = EmitterKeyOf(particle);
  if (!key) return;
  StepParticleChannel(particle.position, key->emitter.position);
  StepParticleChannel(particle.rotation, key->emitter.rotation);
  StepParticleChannel(particle.size, key->emitter.size);
  StepParticleChannel(particle.color, key->emitter.color);
}

void RunEmitters(int index) {
  KeyAnimationInstance& instance = *GetKeyAnimationInstance(index);
  const KeyAnimation* definition = GetKeyAnimation(instance.definition);
  if (!definition || instance.frame >= definition->endFrame) return;
  for (int part = 0; part < std::ssize(definition->parts); ++part) {
    if (definition->parts[part].type != PartType::Emitter) continue;
    const KeyAnimationKey* key = CurrentKey(*definition, instance, part);
    if (!key || !key->visible) continue;
    int& counter = instance.PartState(part).emitterCounter;
    // An interval of 3 gives a burst on every third call, and one of 1 or less on every call. The
    // counter belongs to the instance and part, and stands still while the key is hidden.
    if (++counter < key->emitter.interval) continue;
    counter = 0;
    // Room is checked for each particle, so a burst may be cut short at the limit. The rest of it
    // is not made up later.
    for (int i = 0; i < key->emitter.burstCount && HasRoom(); ++i)
      SpawnParticle(index, instance.definition, part);
  }
}

}  // namespace

void ClearParticles() { Particles().clear(); }

void EraseParticle(int index) {
  if (HasIndex(Particles(), index)) Particles().erase(Particles().begin() + index);
}

const KeyAnimationKey* EmitterKeyOf(const Particle& particle) {
  KeyAnimationInstance* instance = GetKeyAnimationInstance(particle.instance);
  const KeyAnimation* definition = GetKeyAnimation(particle.definition);
  return instance && definition ? CurrentKey(*definition, *instance, particle.part) : nullptr;
}

void SpawnParticle(int instance, int definition, int part) {
  Particle particle = {true, kParticleLife, instance, definition, part};
  const KeyAnimationKey* key = EmitterKeyOf(particle);
  if (!key) return;
  KeyAnimationInstance& owner = *GetKeyAnimationInstance(instance);
  KeyAnimationPart& source = GetKeyAnimation(definition)->parts[part];
  const KeySegment& segment = owner.PartState(part).segment;
  // This overwrites values stored in the definition, which its instances share, so they are read
  // right after sampling.
  SampleKeyAnimationPart(source, segment.key, segment.fraction);

  const auto& [position, rotation, scale, color] = source.sampled;
  const Vector3 start = position + owner.offset;
  // Z takes its velocity straight from the key, since the launch below spreads only X and Y.
  particle.position = {{start.x, start.y, start.z}, {0, 0, key->emitter.position.velocity[kZ]}};
  particle.rotation.value[kZ] = rotation.z + owner.rotationOffset;
  particle.size.value = {scale.x, scale.y, scale.z, 1};
  particle.color.value = {color.r, color.g, color.b, color.a};

  Launch(particle.position, key->emitter.position, {kX, kY});
  Launch(particle.rotation, key->emitter.rotation, {kZ});
  Launch(particle.size, key->emitter.size, {kX, kY});
  Launch(particle.color, key->emitter.color, {kX, kY, kZ, kW});
  Particles().push_back(particle);
}

void AdvanceParticles() {
  for (Particle& particle : Particles()) UpdateParticle(particle);
  // Emitters run after the movement, so a new particle is first moved in the next step. Particles
  // that expire in this step still take up room until the erase below.
  for (int index = 0; index < KeyAnimationInstanceCount(); ++index) RunEmitters(index);
  std::erase_if(Particles(), [](const Particle& particle) { return particle.life < 1; });
}

}  // namespace kq
