/*
 * Starts the player in a folder holding a chosen set of start files and checks which mode it comes
 * up in. Each case lists the files to write and the mode to expect. The files must be there before
 * Start(), and the outcome is then read from the global KQ, the cut-out object table and the
 * recorded dialogs.
 */
#include "anim/obj2_table.h"
#include "core/dialogs.h"
#include "platform/window/window.h"
#include "program/program_state.h"
#include "support/player_test.h"
#include "support/writers/animation_writer.h"
#include "support/writers/program_writer.h"

namespace kq::test {
namespace {

struct StartCase {
  std::vector<const char*> files;
  PlayerMode mode;
};

class StartModes : public PlayerTest, public testing::WithParamInterface<StartCase> {};

// The first start file that is there wins, and a movie plays and loops even when its file is no movie.
TEST_P(StartModes, TheFirstStartFileChoosesTheMode) {
  // The movie is a cut-out object's file: refused, it leaves the default movie to play.
  for (const std::string name : GetParam().files) {
    SaveFile(DataFolder() / name,
             name == "Program.KQS" ? WriteKqs({.routines = {{"main", {}}}}) : WriteKqa({}));
  }
  ASSERT_TRUE(Start());
  const PlayerMode mode = GetParam().mode;
  EXPECT_EQ(KQ.PlayerMode, mode);
  EXPECT_EQ(KQ.window->Title(), mode == PlayerMode::Idle ? kApplicationTitle : " Player");

  const Movie& movie = *KQ.Movie;
  const bool playing = mode == PlayerMode::Movie;
  // Outside movie mode the movie must be untouched: no loop, no state and normal playback.
  EXPECT_EQ(std::tie(movie.loop, movie.MovieState, KQ.PlaybackMode),
            std::tuple(playing, playing ? MovieState::Playing : MovieState::None,
                       playing ? PlaybackMode::LoopingMovie : PlaybackMode::Normal));
  EXPECT_EQ(Obj2Count(), mode == PlayerMode::CutOutObject ? 1 : 0);
  if (mode == PlayerMode::CutOutObject) {
    EXPECT_EQ(GetObj2(0)->screenPosition, (Vector2{320, 240}));
  }
  EXPECT_EQ(KQ.program != nullptr, mode == PlayerMode::Program);
  // The refused file is reported, yet the mode stays Movie.
  const std::vector<std::string> refusal = {"Movie.KQV\nこのファイルは、KQV形式ではありません。"};
  EXPECT_EQ(dialogs.texts, playing ? refusal : std::vector<std::string>());
}

// Each case drops the front file of the one before it, so a file is seen to win only once those
// ahead of it are absent.
INSTANTIATE_TEST_SUITE_P(
    , StartModes,
    testing::Values(StartCase{{"Movie.KQV", "Start.KQA", "Program.KQS"}, PlayerMode::Movie},
                    StartCase{{"Start.KQA", "Program.KQS"}, PlayerMode::CutOutObject},
                    StartCase{{"Program.KQS"}, PlayerMode::Program}, StartCase{{}, PlayerMode::Idle}),
    [](const testing::TestParamInfo<StartCase>& info) {
      // Names within a suite must be unique, which holds as long as no two cases share a mode.
      return "Mode" + std::to_string(static_cast<int>(info.param.mode));
    });

}  // namespace
}  // namespace kq::test
