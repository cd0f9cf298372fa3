/*
 * Plays keyframe animations and places their 3D objects. An instance's frame is moved on first;
 * then the key segment of each part is searched and kept in the instance, and sampling turns that
 * segment into values. The samples are written into the definition, which its instances share, so
 * they must be used before another instance samples the same part. Particles refer to instances by
 * number, so removing an instance renumbers them.
 */
#include "anim/key_animation.h"

#include <algorithm>

#include "anim/obj2_pose.h"
#include "anim/obj2_table.h"
#include "anim/particles.h"
#include "anim/whole_frames.h"
#include "core/camera.h"
#include "core/scene.h"
#include "model/model_table.h"
#include "model/objects.h"

namespace kq {
namespace {

// How far up and to the left of its anchor a cut-out object is put.
constexpr Vector3 kAnchorInset = {32, 32, 0};
// An instance's own objects stay hidden before this.
constexpr int kFirstObjectFrame = 2;

// Pointers and references into this list do not outlast a removal, which moves the later entries
// down.
std::vector<KeyAnimationInstance>& Instances() { return Scene.keyAnimations->instances; }

bool HasLiveParticles(int instance) {
  return std::ranges::any_of(Scene.ParticleList->particles, [instance](const Particle& particle) {
    return particle.active && particle.instance == instance;
  });
}

void PlaceObject(KQL::OBJECT& object, const KeyAnimationSample& sampled,
                 const KeyAnimationInstance& instance) {
  // In layout mode the object stands at its keyed place, without the instance's offset.
  object.position = KQ.layout.LayoutMode ? sampled.position : sampled.position + instance.offset;
  object.rotation = ToEulerDegrees(sampled.rotation);
  object.scale = sampled.scale;
}

// Needs the segments of the instance's current frame. A per-instance model is hidden first and
// shown again only after all checks have passed, so every early return leaves it hidden.
void PlacePartObject(KeyAnimation& definition, KeyAnimationInstance& instance, int index) {
  const KeyAnimationPart& part = definition.parts[index];
  const bool perInstance = part.type == PartType::ObjectPerInstance;
  Model3* model = GetModel3(part.targetId);
  if (model && perInstance) model->visible = false;

  const KeyAnimationKey* key = SampleShownPart(definition, instance, index);
  KQL::OBJECT* object = ObjectGet(instance.PartState(index).placedObject);
  if (!key || !model || !object || !(perInstance || part.type == PartType::Object)) return;

  if (perInstance) {
    model->visible = true;
    if (instance.frame >= kFirstObjectFrame) object->visible = true;
  }
  // `part` refers into the definition, so it holds the values that `SampleShownPart` has just
  // written.
  PlaceObject(*object, part.sampled, instance);
  // A key that names no entry of `images` leaves the object's model as it was.
  if (HasIndex(definition.images, key->model)) {
    object->modelId = definition.images[key->model];
    // A plain `Object` part always faces the camera; only per-instance parts follow their key.
    model->billboard = !perInstance || key->billboard;
  }
}

}  // namespace

ImageHandle KeyAnimation::ImageOf(const KeyAnimationKey& key) const {
  return HasIndex(images, key.image) ? images[key.image] : kNoImage;
}

// `part` must not be negative. Growth may move the entries, so a reference from an earlier call
// should not be kept across one for a higher part.
KeyAnimationPartState& KeyAnimationInstance::PartState(int part) {
  if (!HasIndex(partStates, part)) partStates.resize(part + 1);
  return partStates[part];
}

int KeyAnimationCount() { return static_cast<int>(Scene.keyAnimations->definitions.size()); }

int KeyAnimationInstanceCount() { return static_cast<int>(Instances().size()); }

KeyAnimation* GetKeyAnimation(int index) {
  std::vector<KeyAnimation>& definitions = Scene.keyAnimations->definitions;
  return HasIndex(definitions, index) ? &definitions[index] : nullptr;
}

KeyAnimationInstance* GetKeyAnimationInstance(int index) {
  return HasIndex(Instances(), index) ? &Instances()[index] : nullptr;
}

void AdvanceKeyAnimationInstances(float step) {
  for (int index = 0; index < KeyAnimationInstanceCount();) {
    KeyAnimationInstance& instance = Instances()[index];
    const KeyAnimation* definition = GetKeyAnimation(instance.definition);
    // Whole frames only are added; `accumulator` carries the state between calls.
    if (definition) instance.frame = AddFrames(instance.frame, TakeWholeFrames(instance.accumulator, step));
    // While particles live, an instance goes on counting past its end frame. One without a
    // definition neither moves on nor leaves.
    if (definition && instance.frame >= definition->endFrame && !HasLiveParticles(index)) {
      // The next instance slides into this index, so the index stays for another round.
      RemoveKeyAnimationInstance(index);
    } else {
      ++index;
    }
  }
}

void RemoveKeyAnimationInstance(int index) {
  KeyAnimationInstance* instance = GetKeyAnimationInstance(index);
  if (!instance) return;
  if (const KeyAnimation* definition = GetKeyAnimation(instance->definition)) {
    for (int part = 0; part < std::ssize(definition->parts); ++part) {
      // Only these objects belong to the instance; the ones that `Object` parts move are left
      // alone.
      if (definition->parts[part].type == PartType::ObjectPerInstance)
        ObjectDelete(instance->PartState(part).placedObject);
    }
  }
  for (Particle& particle : Scene.ParticleList->particles) {
    // When instance 2 goes, its particles get -1 and those of instance 3 now name 2. Without this
    // they would follow the wrong instance after the erase.
    if (particle.instance == index) particle.instance = -1;
    if (particle.instance > index) --particle.instance;
  }
  // Comes last, because `instance` points into the list and is needed for the deletions above.
  Instances().erase(Instances().begin() + index);
}

// The segments go stale as soon as the instance's frame changes, so this is due again before the
// next sampling.
void FindKeyAnimationKeys(KeyAnimationInstance& instance) {
  const KeyAnimation* definition = GetKeyAnimation(instance.definition);
  if (!definition) return;
  for (int part = 0; part < std::ssize(definition->parts); ++part) {
    instance.PartState(part).segment = FindTimelineSegment(definition->parts[part].keys, instance.frame);
  }
}

const KeyAnimationKey* CurrentKey(const KeyAnimation& definition, KeyAnimationInstance& instance, int part) {
  if (!HasIndex(definition.parts, part)) return nullptr;
  const std::vector<KeyAnimationKey>& keys = definition.parts[part].keys;
  // The stored key may be out of date or never have been searched for, so it is checked against
  // the list.
  const int key = instance.PartState(part).segment.key;
  return HasIndex(keys, key) ? &keys[key] : nullptr;
}

void SampleKeyAnimationPart(KeyAnimationPart& part, int key, float fraction) {
  const KeySpline spline(part.keys, key, fraction, TrackEnds::Clamped);
  // The base position is added to each key before the spline runs, so `sampled.position` already
  // includes it.
  part.sampled = {spline([&](const KeyAnimationKey& k) { return part.basePosition + k.position; }),
                  spline(&KeyAnimationKey::rotation), spline(&KeyAnimationKey::scale),
                  spline(&KeyAnimationKey::color)};
}

const KeyAnimationKey* SampleShownPart(KeyAnimation& definition, KeyAnimationInstance& instance, int part) {
  const KeyAnimationKey* key = CurrentKey(definition, instance, part);
  if (!key || !key->visible) return nullptr;
  KeyAnimationPart& shown = definition.parts[part];
  // With a table of 0, 1, -1 the part shows at frames 0 and 1, and is hidden at 2 by the entry and
  // from 3 on by the lack of one.
  const bool inTable = HasIndex(shown.frameTable, instance.frame) && shown.frameTable[instance.frame] >= 0;
  if (shown.type == PartType::Emitter || !inTable) return nullptr;
  const KeySegment& segment = instance.PartState(part).segment;
  SampleKeyAnimationPart(shown, segment.key, segment.fraction);
  return key;
}

Obj2* PoseCutOutPart(const KeyAnimationPart& part, const KeyAnimationInstance& instance) {
  Obj2* object = GetObj2(part.targetId);
  if (!object) return nullptr;
  // An anchored part ignores its keyed position. If the offset projects to (400, 300) and the base
  // is zero, the object goes to (368, 268).
  const Vector3 position = instance.anchoredIn3D
                               ? part.basePosition + ProjectToScreen(instance.offset) - kAnchorInset
                               : part.sampled.position + instance.offset;
  // Unchecked, because `SampleShownPart` gives a key only if this entry exists and is not
  // negative.
  object->frame = part.frameTable[instance.frame];
  SetObj2PositionInt(object, {Truncate(position.x), Truncate(position.y)});
  UpdateObj2Pose(*object);
  return object;
}

void PlaceKeyAnimationObjects() {
  for (KeyAnimationInstance& instance : Instances()) {
    KeyAnimation* definition = GetKeyAnimation(instance.definition);
    if (!definition) continue;
    // The search comes right before the placing, so the segments fit the frame that is shown.
    FindKeyAnimationKeys(instance);
    for (int part = 0; part < std::ssize(definition->parts); ++part)
      PlacePartObject(*definition, instance, part);
  }
}

}  // namespace kq
