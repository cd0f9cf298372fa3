// The 2D particles that the emitter parts of keyframe animations throw out. They move once per rendered
// frame, whatever the time that took. Main thread only.
#pragma once

#include <vector>

#include "anim/key_animation.h"

namespace kq {

inline constexpr int kParticleLife = 90;
// Emitters pause while there are this many.
inline constexpr int kMaxParticles = 65536;

struct ParticleChannel {
  ParticleVector value{};
  ParticleVector velocity{};
};

struct Particle {
  bool active = false;
  int life = 0;  // frames
  // Its emitter. None of the three need exist: `EmitterKeyOf` checks that.
  int instance = -1;
  int definition = -1;
  int part = -1;

  ParticleChannel position;
  ParticleChannel rotation;  // it turns by component 2
  ParticleChannel size = {{1, 1, 1, 1}};
  ParticleChannel color = {{255, 255, 255, 255}};
};

// `Scene.ParticleList`.
struct ParticleList {
  std::vector<Particle> particles;
};

void ClearParticles();
void EraseParticle(int index);

// The current key of the particle's emitter, or null. With a key, the particle's definition exists too.
const KeyAnimationKey* EmitterKeyOf(const Particle& particle);

// Adds one particle from the current key of an emitter part, if that exists.
void SpawnParticle(int instance, int definition, int part);

// Moves and ages the particles, lets the emitters add new ones, and removes the spent ones.
void AdvanceParticles();

}  // namespace kq
