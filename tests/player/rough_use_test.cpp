#include "support/player_process.h"
#include "support/writers/animation_writer.h"
#include "support/writers/import_writer.h"
#include "support/writers/kqp_writer.h"
#include "support/writers/model_builder.h"
#include "support/writers/x_writer.h"

namespace kq::test {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

class RoughUse : public PlayerProcessTest {
 protected:
  // 64 model tracks: models at the face capacity, which take about a tenth of a second each on an idle
  // machine, between models that claim far more than they hold and are refused at once. Seconds of loads in
  // all, and none of them long.
  static void WriteSlowMovie() {
    const Model3 grid = GridModel(320, 200);
    SaveFile("grid.dxf", WriteDxf(grid));
    SaveFile("grid.rok", WriteRok(grid));
    SaveFile("grid.x", WriteX(grid, {.compressed = true}));
    SaveFile("claims.kqp", ByteWriter().Text("KQP").Int32(kKqpWithSubMeshes).Raw(FileBytes(256, 0xFF)).bytes);
    SaveFile("claims.x", WrapXBody(ByteWriter().Text("Mesh { 2147483647; 1;2;3;, }").bytes));
    const char* files[] = {"grid.dxf", "claims.kqp", "grid.rok", "claims.x", "grid.x"};
    MovieContent movie = DefaultMovieContent();
    for (int i = 0; i < 64; ++i)
      movie.tracks.push_back({.kind = TrackKind::Model, .keys = {{.visible = false}}, .file = files[i % 5]});
    SaveFile("Movie.KQV", WriteKqv(movie));
  }

  // Launches the player, and gives the time from `act` to its end with 0.
  template <class Act>
  std::optional<Clock::duration> TimeToClose(Act act) {
    window.clear();
    Launch();
    EXPECT_EQ(Title(), " VE Zudaza 2010") << "still loading, as the player is named once the movie starts";
    Xdotool({"windowactivate", "--sync", window});
    const Clock::time_point start = Clock::now();
    act();
    if (ExitCode() != 0) return std::nullopt;
    return Clock::now() - start;
  }

  // Its models take a good while to load.
  static MovieContent HeavyMovie() {
    SaveFile("heavy.kqp", WriteKqp(GridModel(320, 200)));
    MovieContent movie = DefaultMovieContent();
    movie.tracks.resize(26, {.kind = TrackKind::Model, .keys = {{.visible = false}}, .file = "heavy.kqp"});
    return movie;
  }
};

TEST_F(RoughUse, ResizingMinimisingAndOpeningOneThingAfterAnother) {
  for (const char* name : {"Movie.KQV", "Demo"})
    std::filesystem::copy(BuildFolder() / "Data" / name, DataFolder() / name);
  SaveFile("empty.kqv", WriteKqv(DefaultMovieContent()));
  Launch();
  for (const char* width : {"300", "1500", "90", "640"}) Xdotool({"windowsize", window, width, "400"});
  ASSERT_TRUE(Eventually([&] { return ClientArea().Extent() == platform::Size{640, 360}; }));
  Xdotool({"windowminimize", "--sync", window, "sleep", "0.3", "windowactivate", "--sync", window});

  const std::pair<FileMenuItem, const char*> choices[] = {{FileMenuItem::MidiAsMusic, "Demo/tune.mid"},
                                                          {FileMenuItem::OpenMovie, "Movie.KQV"},
                                                          {FileMenuItem::MidiInMediaWindow, "Demo/tune.mid"},
                                                          {FileMenuItem::MidiAsMusic, "Demo/tune.mid"},
                                                          {FileMenuItem::OpenMovie, "empty.kqv"}};
  for (const auto& [item, file] : choices) {
    Choose(item);
    ChooseFile(DataFolder() / file);
  }
  EXPECT_TRUE(Shows({639, 359}, 0xFF808080));
  Xdotool({"windowactivate", "--sync", window, "key", "Escape"});
  EXPECT_EQ(ExitCode(), 0);
  EXPECT_TRUE(std::filesystem::is_empty(home.Path())) << "the file dialog remembers nothing on disk";
}

TEST_F(RoughUse, ClosingDuringALongLoad) {
  SaveFile("Movie.KQV", WriteKqv(HeavyMovie()));
  Launch();
  Xdotool({"windowactivate", "--sync", window, "windowsize", window, "800", "600", "key", "alt+F4"});
  EXPECT_EQ(ExitCode(), 0);
}

TEST_F(RoughUse, EscDuringTheLoadsOfAMovieEndsThePlayerAfterTheLoadInHand) {
  WriteSlowMovie();
  const auto time = TimeToClose([&] { Xdotool({"key", "Escape"}); });
  ASSERT_TRUE(time);
  EXPECT_LT(*time, 2s);
}

TEST_F(RoughUse, TheCloseBoxAndQuitDuringTheLoadsOfAMovieTakeEffectAfterTheLoadInHand) {
  WriteSlowMovie();
  const auto closeBox = TimeToClose([&] { Xdotool({"key", "alt+F4"}); });
  ASSERT_TRUE(closeBox);
  EXPECT_LT(*closeBox, 2s);

  std::optional<Clock::duration> asked;
  EXPECT_TRUE(TimeToClose([&] {
    Choose(FileMenuItem::Quit);
    const Clock::time_point chosen = Clock::now();
    AwaitDialog();
    asked = Clock::now() - chosen;
    AnswerDialog("Return");
  }));
  ASSERT_TRUE(asked);
  EXPECT_LT(*asked, 2s) << "from the choice to the question";
}

TEST_F(RoughUse, ClosingWhileTheLoaderHasAMessageToShow) {
  MovieContent movie = HeavyMovie();
  SaveFile("future.kqp", ByteWriter().Text("KQP").Int32(3000000).bytes);
  movie.tracks.back().file = "future.kqp";
  SaveFile("Movie.KQV", WriteKqv(movie));
  Launch();
  // The first Esc comes during the load, and a later one dismisses the box.
  Eventually([&] {
    Xdotool({"key", "Escape", "sleep", "0.2"});
    return player->ExitCode().has_value();
  });
  EXPECT_EQ(ExitCode(), 0);
}

}  // namespace
}  // namespace kq::test
