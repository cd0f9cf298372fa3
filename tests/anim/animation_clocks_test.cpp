/*
 * Checks `AdvanceAnimationClocks` by setting the step in `KQ.TickFactor`, calling it once and
 * reading the frames it leaves. The fixture sets up four clocks that should agree, which `Frames`
 * gathers for a single matcher, and a playing movie, which is read apart because it counts
 * differently.
 */
#include "anim/animation_clocks.h"

#include <limits>

#include "anim/kqb_slots.h"
#include "anim/movie_loader.h"
#include "anim/obj2_table.h"
#include "anim/part_animation.h"
#include "core/scene.h"
#include "media/media_window.h"
#include "model/model_load.h"
#include "model/model_table.h"
#include "model/motions.h"
#include "support/library_test.h"
#include "support/model_matchers.h"
#include "support/writers/model_builder.h"

namespace kq::test {
namespace {

using testing::Each;

// One of everything that moves, each in a motion of 60 frames.
class AnimationClocksTest : public LibraryTest {
 protected:
  AnimationClocksTest() {
    NewMovie();
    KQ.Movie->MovieState = MovieState::Playing;
    GetObj2(Obj2_Create())->motions[0].loop = false;
    (*KQ.KQBSlots)[31].model = std::make_unique<KQBModel>();
    (*KQ.PartAnimationSlots)[15] = {std::make_unique<PartAnimation>(PartAnimation{.motions = {{60}}}), 1};
    model = GetModel3(AddModel3(ArmModel()));
  }

  static void Advance(float step) {
    KQ.TickFactor = step;
    AdvanceAnimationClocks();
  }
  std::vector<int> Frames() const {
    return {GetObj2(0)->frame, (*KQ.KQBSlots)[31].model->frame, (*KQ.PartAnimationSlots)[15].data->frame,
            model->currentFrame};
  }

  Model3* model = nullptr;
};

// Steps of 2.5 and 0.5 make 3, so the half frame left by the first is kept. 58 more make 61, which
// wraps to 1.
TEST_F(AnimationClocksTest, AllButTheMovieCollectFractionsOfFrames) {
  Advance(2.5f);
  EXPECT_THAT(Frames(), Each(2));
  Advance(0.5f);
  EXPECT_THAT(Frames(), Each(3));
  Advance(58);
  EXPECT_THAT(Frames(), Each(1));
  EXPECT_TRUE(model->motionWrapped);

  Scene.vSync = false;
  // Without vertical sync the step of 7 counts as 1. The movie moves one frame a call, whatever
  // the step: 4 after four calls.
  Advance(7);
  EXPECT_THAT(Frames(), Each(2));
  EXPECT_EQ(KQ.Movie->frame, 4);
}

TEST_F(AnimationClocksTest, NothingMovesWhileFrozenOrBehindAVideo) {
  for (bool* flag : {&KQ.frozen, &KQ.media->VideoPlaying}) {
    *flag = true;
    Advance(1);
    *flag = false;
  }
  EXPECT_THAT(Frames(), Each(0));
  EXPECT_EQ(KQ.Movie->frame, 0);
}

TEST_F(AnimationClocksTest, NoStepHangsOrSpoilsTheClocks) {
  Advance(std::numeric_limits<float>::infinity());
  // A NaN in a clock's running sum would stay there, so the ordinary step below must still move
  // each clock by one.
  Advance(std::numeric_limits<float>::quiet_NaN());
  const int before = model->currentFrame;
  Advance(1);
  EXPECT_THAT(Frames(), Each((before + 1) % 60));
}

TEST_F(AnimationClocksTest, AModelsMotionEndsByItsOwnRule) {
  const int other = AddMotion(*model, {.length = 100});
  const struct {
    MotionInfo first;
    int motion, frame;
  } cases[] = {{{.length = 30, .loop = false}, 0, 30},
               {{.length = 30, .loop = false, .nextMotion = 0}, 0, 5},
               {{.length = 30, .nextMotion = other}, other, 35},
               {{.length = 0}, 0, 0}};
  // After 65 frames, a motion of 30 that does not loop stands at 30, unless it names a next one:
  // itself, where 65 - 60 leaves 5, or `other`, where 65 - 30 leaves 35.
  for (const auto& [first, motion, frame] : cases) {
    static_cast<MotionInfo&>(model->motions[0]) = first;
    model->currentMotion = model->currentFrame = 0;
    Advance(65);
    EXPECT_EQ(std::tie(model->currentMotion, model->currentFrame), std::tie(motion, frame));
  }
}

TEST_F(AnimationClocksTest, EndsByPosingWhatMoved) {
  GetObj2(0)->parts[1].motions[0] = {{}, {.frame = 30, .rotation = 90}};
  SelectModel3Motion(model, 0);
  // No pose is asked for after this, so both results must come from the advance itself.
  Advance(30);
  EXPECT_EQ(GetObj2(0)->parts[1].pose.rotation, 90);
  EXPECT_THAT(TransformPoint({0, 2, 0}, GetModel3RenderData(model->id)->bones[2].pose), IsAt(-2, 2, 0));
}

}  // namespace
}  // namespace kq::test
