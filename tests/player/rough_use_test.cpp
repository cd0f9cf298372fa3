#include "support/player_process.h"
#include "support/writers/animation_writer.h"
#include "support/writers/kqp_writer.h"
#include "support/writers/model_builder.h"

namespace kq::test {
namespace {

class RoughUse : public PlayerProcessTest {
 protected:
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
