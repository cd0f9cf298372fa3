/*
 * Moves everything animated on by one tick and then poses it. The movie goes first, then each kind
 * of figure advances its own frame by the common step, and only when all clocks stand at their new
 * frames are the poses and skins computed from them. Cut-outs, bone models and part animations
 * simply wrap around, while a model's motion may loop, stop or lead to another.
 */
#include "anim/animation_clocks.h"

#include "anim/key_animation.h"
#include "anim/kqb_pose.h"
#include "anim/kqb_slots.h"
#include "anim/movie_playback.h"
#include "anim/obj2_pose.h"
#include "anim/obj2_table.h"
#include "anim/part_animation.h"
#include "anim/particles.h"
#include "anim/whole_frames.h"
#include "core/frame_clock.h"
#include "media/media_window.h"
#include "model/model_table.h"
#include "model/model_update.h"
#include "model/motions.h"

namespace kq {
namespace {

// These motions always start again. Their keys are found when they are posed.
template <class Figure>
void AdvanceLoop(Figure& figure, int length, float step) {
  figure.frame = WrapFrame(figure.frame, TakeWholeFrames(figure.accumulator, step), length);
}

void AdvanceCutOuts(float step) {
  for (int id = 0; id < Obj2Count(); ++id) {
    Obj2& object = *GetObj2(id);
    if (object.inUse) AdvanceLoop(object, object.motions[object.motion].length, step);
  }
}

void AdvanceBoneModels(float step) {
  for (const KQBSlot& slot : *KQ.KQBSlots) {
    if (slot.model) AdvanceLoop(*slot.model, slot.model->motions[slot.model->motion].frames, step);
  }
}

void AdvancePartAnimations(float step) {
  for (const PartAnimSlot& slot : *KQ.PartAnimationSlots) {
    if (slot.IsActive()) AdvanceLoop(*slot.data, slot.data->CurrentMotion().length, step);
  }
}

// Goes on by a single frame. With a length of 10, frame 9 is followed by frame 0 of the next
// motion if there is one, otherwise by frame 0 of the same motion if it loops, and otherwise by
// frame 10, where it stays.
void AdvanceModelFrame(Model3& model) {
  const MotionInfo& motion = model.motions[model.currentMotion];
  // A negative frame is brought up to 0 at once.
  model.currentFrame = std::max(AddFrames(model.currentFrame, 1), 0);
  if (model.currentFrame < motion.length) return;
  if (motion.nextMotion != kNoNextMotion) {
    SelectModel3Motion(&model, motion.nextMotion);
    model.currentFrame = 0;
  } else if (motion.loop) {
    model.currentFrame = 0;
    // Set only when a motion starts again, not on the change to the next one.
    model.motionWrapped = true;
  } else {
    model.currentFrame = motion.length;
  }
}

void AdvanceModels(float step) {
  for (int id = 0; id < Model3Count(); ++id) {
    if (!IsModel3Loaded(id)) continue;
    Model3& model = *GetModel3(id);
    const int frames = TakeWholeFrames(model.frameAccumulator, step);
    // One at a time, as a motion may end in the middle of a step: three frames from frame 9 of 10
    // lead to frame 2 of a longer next motion. The keys are then looked up once, for the final
    // frame.
    for (int i = 0; i < frames; ++i) AdvanceModelFrame(model);
    if (frames > 0) FindModel3Keys(model);
  }
}

}  // namespace

void AdvanceAnimationClocks() {
  // Nothing is posed either, so everything stays as the last tick left it.
  if (KQ.frozen || VideoPlaying()) return;
  const float step = V_SyncGet() ? KQ.TickFactor : 1;

  // First, so that the motion frames which its tracks set are advanced like any other.
  MovieTick();
  AdvanceCutOuts(step);
  AdvanceBoneModels(step);
  AdvanceKeyAnimationInstances(step);
  // Takes no step, unlike its neighbours, so `TickFactor` is not passed on to the particles.
  AdvanceParticles();
  AdvancePartAnimations(step);
  AdvanceModels(step);

  UpdateAllObj2();
  SkinKQBModels();
  UpdatePartPoses();
  UpdateModelsPerFrame();
}

}  // namespace kq
