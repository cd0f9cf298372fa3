// Keyframe animations: definitions whose parts move images, cut-out objects, 3D objects and particle emitters
// along a timeline, and the instances that play them. The player itself adds neither.
//
// No reader stands before these tables, so no index in them is guaranteed. The functions here check what they
// follow, and skip whatever names nothing. Main thread only.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/image_table.h"
#include "core/key_search.h"

namespace kq {

struct Obj2;

// x, y, z and one unused, or red, green, blue and alpha.
using ParticleVector = std::array<float, 4>;

// How one channel of a particle starts and changes. A spread of s moves a value by up to s either way.
struct EmitterBlock {
  ParticleVector velocity{};
  ParticleVector velocitySpread{};
  ParticleVector acceleration{};
  ParticleVector secondVelocitySpread{};
  ParticleVector offset{};
  ParticleVector spread{};
};

struct Emitter {
  int16_t interval = 0;  // frames from burst to burst
  int16_t burstCount = 0;
  EmitterBlock position;
  EmitterBlock rotation;
  EmitterBlock size;
  EmitterBlock color;
};

struct KeyAnimationKey {
  int frame = 0;
  bool visible = true;
  int blendMode = 0;  // a 2D blend mode
  Vector3 position;
  Vector3 rotation;  // degrees; images turn by z
  Vector3 scale = {1, 1, 1};
  Color color = {255, 255, 255, 255};
  int image = 0;  // an index into the definition's `images`

  Emitter emitter;

  // For 3D objects: the entry of `images` that holds the id of the model to show, and whether a
  // `PartType::ObjectPerInstance` faces the camera.
  int model = 0;
  bool billboard = false;
};

struct KeyAnimationSample {
  Vector3 position;
  Vector3 rotation;
  Vector3 scale;
  Color color;
};

enum class PartType { Image = 0, Emitter = 1, CutOut = 2, Object = 3, ObjectPerInstance = 4 };

struct KeyAnimationPart {
  std::string name;
  PartType type = PartType::Image;
  std::vector<KeyAnimationKey> keys;
  // By instance frame: a cut-out object's motion frame. A negative or missing entry hides any kind of part.
  std::vector<int> frameTable;
  Vector3 basePosition;
  int targetId = -1;  // the cut-out object or the model

  KeyAnimationSample sampled;
};

struct KeyAnimation {
  std::vector<KeyAnimationPart> parts;
  std::vector<ImageHandle> images;
  int endFrame = 0;

  // `kNoImage` for a reference outside `images`.
  ImageHandle ImageOf(const KeyAnimationKey& key) const;
};

struct KeyAnimationPartState {
  KeySegment segment;
  int emitterCounter = 0;
  int placedObject = -1;
};

struct KeyAnimationInstance {
  bool active = true;
  int definition = -1;
  int frame = 0;
  float accumulator = 0;
  bool anchoredIn3D = false;  // cut-out parts follow `offset` as a point of the scene
  Vector3 offset;
  float rotationOffset = 0;
  std::vector<KeyAnimationPartState> partStates;

  // Grows the list to hold it.
  KeyAnimationPartState& PartState(int part);
};

// `Scene.keyAnimations`.
struct KeyAnimationTable {
  std::vector<KeyAnimation> definitions;
  std::vector<KeyAnimationInstance> instances;
};

int KeyAnimationCount();
int KeyAnimationInstanceCount();
// Null outside the lists.
KeyAnimation* GetKeyAnimation(int index);
KeyAnimationInstance* GetKeyAnimationInstance(int index);

// An instance leaves at its end frame, or after that with its last particle.
void AdvanceKeyAnimationInstances(float step);
// Also deletes the objects that were placed for it. The later instances move down.
void RemoveKeyAnimationInstance(int index);

// Sets the `segment` of every part's state for the instance's frame.
void FindKeyAnimationKeys(KeyAnimationInstance& instance);

// The key that was last found for a part of the definition; null when there is no such part or key.
const KeyAnimationKey* CurrentKey(const KeyAnimation& definition, KeyAnimationInstance& instance, int part);

// Writes the part's `sampled` values. The key must exist.
void SampleKeyAnimationPart(KeyAnimationPart& part, int key, float fraction);

// Samples a part that shows at the instance's frame, and returns its current key. Null for a part that is an
// emitter or is hidden by its key or its frame table. Follows `FindKeyAnimationKeys`.
const KeyAnimationKey* SampleShownPart(KeyAnimation& definition, KeyAnimationInstance& instance, int part);

// Puts the target of a cut-out part at its motion frame and its place, and poses it. Returns it, or null when
// there is none. Follows a `SampleShownPart` that gave a key; showing and hiding it is left to the drawing.
Obj2* PoseCutOutPart(const KeyAnimationPart& part, const KeyAnimationInstance& instance);

// Moves the 3D objects of every instance, and shows or hides their models. Runs before the draw lists are
// built.
void PlaceKeyAnimationObjects();

}  // namespace kq
