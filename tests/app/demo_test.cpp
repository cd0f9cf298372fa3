/*
 * Plays the player's own demo data in jumps of 65 frames, keeps a picture at each stop, and checks
 * that the end looks like the beginning and that no failure was reported.
 */
#include "anim/movie_record.h"
#include "support/player_test.h"

namespace kq::test {
namespace {

using Demo = PlayerTest;

// Also leaves frames behind, to be looked at.
TEST_F(Demo, LoadsEveryFileAndEndsWhereItBegan) {
  for (const char* name : {"Movie.KQV", "Demo"})
    std::filesystem::copy(BuildFolder() / "Data" / name, DataFolder() / name);
  ASSERT_TRUE(Start());
  SetFadeSpeed(1);
  RunFrames(2);
  KQ.Movie->frame = 0;
  RunFrames(1);
  const platform::Bitmap first = Picture();
  for (int frame = 40; frame <= KQ.Movie->frameCount; frame += 65) {
    KQ.Movie->frame = frame - 1;
    RunFrames(1);
    // Adding 10000 and dropping the first digit pads the number to four digits: 40 gives .0040.
    KeepPicture(Picture(), "." + std::to_string(10000 + frame).substr(1));
  }
  EXPECT_TRUE(PicturesAgree(Picture(), first, 40, 1280 * 720 / 50));
  EXPECT_EQ(KQ.Movie->frame, 0);
  EXPECT_THAT(dialogs.texts, testing::IsEmpty());
  EXPECT_THAT(log.Lines(), testing::Each(testing::Not(testing::HasSubstr("できませんでした"))));
}

}  // namespace
}  // namespace kq::test
