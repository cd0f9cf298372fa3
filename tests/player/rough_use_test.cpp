#include "support/opened_files.h"
#include "support/player_process.h"
#include "support/writers/animation_writer.h"
#include "support/writers/kqp_writer.h"
#include "support/writers/model_builder.h"
#include "support/writers/picture_writer.h"
#include "support/writers/x_writer.h"

namespace kq::test {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr Argb kGrey = 0xFF808080, kGreen = 0xFF00FF00;

class RoughUse : public PlayerProcessTest {
 protected:
  // 64 model tracks. Most name a legitimate model of their own that takes about a tenth of a second to load
  // on an idle machine: at the capacities of faces and bones, with vertices of their own that the load binds
  // to their nearest bones. Every eighth names one that claims far more than it holds and is refused at once.
  static void WriteSlowMovie() {
    Model3 large;
    for (int i = 0; i < PolygonCapacity; ++i) {
      const int column = i % 256, row = i / 256;
      const auto x = static_cast<float>(column), y = static_cast<float>(row);
      AddFace(large, {{x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 0}, {x, y + 1, 0}});
    }
    for (int bone = 0; bone < kMaxBones; ++bone) AddBone(large, bone - 1, {1, 1, 0});
    for (VertexSkin& skin : large.skins) skin.AutoSkinFlag = true;
    SaveFile("large.kqp", WriteKqp(large));
    SaveFile("claims.kqp", ByteWriter().Text("KQP").Int32(kKqpWithSubMeshes).Raw(FileBytes(256, 0xFF)).bytes);
    SaveFile("claims.x", WrapXBody(ByteWriter().Text("Mesh { 2147483647; 1;2;3;, }").bytes));
    MovieContent movie = DefaultMovieContent();
    for (int i = 0; i < 64; ++i) {
      // Each track names the large model by a name of its own, so that each load shows.
      std::string file = "large" + std::to_string(i) + ".kqp";
      if (i % 8 == 7) {
        file = i % 16 == 7 ? "claims.kqp" : "claims.x";
      } else {
        std::filesystem::create_hard_link("large.kqp", file);
      }
      movie.tracks.push_back({.kind = TrackKind::Model, .keys = {{.visible = false}}, .file = file});
    }
    SaveFile("Movie.KQV", WriteKqv(movie));
  }

  // Launches the player, and gives the track files that it opened from `act` on, once it has ended with 0. A
  // machine may be busy, so the loads are counted rather than timed.
  template <class Act>
  std::optional<std::set<std::string>> FilesOpenedAfter(Act act) {
    window.clear();
    Launch();
    EXPECT_EQ(Title(), " VE Zudaza 2010") << "still loading, as the player is named once the movie starts";
    Xdotool({"windowactivate", "--sync", window});
    OpenedFiles opened(DataFolder());
    act(opened);
    if (ExitCode() != 0) return std::nullopt;
    return TrackFilesOpened(opened);
  }

  // Many image tracks, hidden, each of a noisy picture that takes a while to decode, and last a small green
  // card in the middle of the window. The pictures are files of their own, since the loads of one file would
  // share one texture and decode it once.
  static void WriteMovieOfManyPictures() { SaveFile("Movie.KQV", WriteKqv(MovieOfManyPictures())); }

  static MovieContent MovieOfManyPictures() {
    uint32_t noise = 1;
    const FileBytes picture = WritePng(PaintBitmap({1024, 512}, [&](int, int) {
      noise = noise * 1664525 + 1013904223;
      return noise | 0xFF000000;
    }));
    SaveFile("last.bmp", WriteBmp(SolidBitmap({64, 64}, kGreen)));
    MovieContent movie = DefaultMovieContent();
    while (movie.tracks.size() < 128) {
      const std::string name = "noise" + std::to_string(movie.tracks.size()) + ".png";
      SaveFile(name, picture);
      movie.tracks.push_back({.keys = {{.visible = false}}, .file = name});
    }
    movie.tracks.push_back({.keys = {{.position = {640, 360}}}, .file = "last.bmp"});
    return movie;
  }

  // Those opened since the last look. The window may come up before the movie is read.
  static std::set<std::string> TrackFilesOpened(OpenedFiles& opened) {
    std::set<std::string> files = opened.Take();
    files.erase("Movie.KQV");
    return files;
  }

  // The load in hand when the user acts, and perhaps the next, which can start before the player hears of it.
  static constexpr size_t kLoadsInHand = 2;

  // A browser that notes in `browsed` what it was asked to open, first on the path that it gives.
  std::string NotingBrowser() const {
    const std::string script = "#!/bin/sh\necho \"$@\" >>" + browsed.string() + "\n";
    SaveFile(tools.Path() / "xdg-open", ByteWriter().Text(script).bytes);
    std::filesystem::permissions(tools.Path() / "xdg-open", std::filesystem::perms::owner_all);
    return "PATH=" + tools.Path().string() + ":" + std::getenv("PATH");
  }

  TempFolder tools;
  const std::filesystem::path browsed = tools.Path() / "browsed";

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
  Xdotool({"windowactivate", "--sync", window, "windowsize", window, "800", "600"});
  desktop.RequestClose(window);
  EXPECT_EQ(ExitCode(), 0);
}

TEST_F(RoughUse, EscDuringTheLoadsOfAMovieEndsThePlayerAfterTheLoadInHand) {
  WriteSlowMovie();
  const auto opened = FilesOpenedAfter([&](OpenedFiles&) { Xdotool({"key", "Escape"}); });
  ASSERT_TRUE(opened);
  EXPECT_LE(opened->size(), kLoadsInHand) << testing::PrintToString(*opened);
}

TEST_F(RoughUse, TheCloseBoxAndQuitDuringTheLoadsOfAMovieTakeEffectAfterTheLoadInHand) {
  WriteSlowMovie();
  const auto afterCloseBox = FilesOpenedAfter([&](OpenedFiles&) { desktop.RequestClose(window); });
  ASSERT_TRUE(afterCloseBox);
  EXPECT_LE(afterCloseBox->size(), kLoadsInHand) << testing::PrintToString(*afterCloseBox);

  std::set<std::string> untilTheQuestion;
  const auto afterQuit = FilesOpenedAfter([&](OpenedFiles& opened) {
    Choose(FileMenuItem::Quit);
    // What loaded while the menu was open is not counted.
    opened.Take();
    AwaitDialog();
    untilTheQuestion = TrackFilesOpened(opened);
    AnswerDialog("Return");
  });
  ASSERT_TRUE(afterQuit);
  EXPECT_LE(untilTheQuestion.size(), kLoadsInHand) << testing::PrintToString(untilTheQuestion);
  untilTheQuestion.insert(afterQuit->begin(), afterQuit->end());
  EXPECT_LE(untilTheQuestion.size(), kLoadsInHand) << "from the choice to the end";
}

TEST_F(RoughUse, QuitDuringTheLoadsOfAMovieAsksAtOnceAndAnsweredNoLeavesTheMovieWhole) {
  WriteMovieOfManyPictures();
  const auto askDuringTheLoads = [&] {
    Choose(FileMenuItem::Quit);
    AwaitDialog();
    EXPECT_EQ(Title(), " VE Zudaza 2010") << "asked during the loads";
  };
  Launch();
  askDuringTheLoads();
  AnswerDialog("Escape");
  EXPECT_TRUE(Shows({640, 360}, kGreen)) << "the last track";
  EXPECT_EQ(Title(), " Player");
  Xdotool({"key", "Escape"});
  EXPECT_EQ(ExitCode(), 0);

  window.clear();
  Launch();
  askDuringTheLoads();
  const Clock::time_point answered = Clock::now();
  AnswerDialog("Return");
  EXPECT_EQ(ExitCode(), 0);
  EXPECT_LT(Clock::now() - answered, 2s) << "after the picture in hand";
}

// Once the user has asked for the end, a command held during the loads asks, opens or resets nothing.
TEST_F(RoughUse, ACommandHeldDuringTheLoadsOfAMovieGivesWayToEscAndToQuit) {
  WriteSlowMovie();
  const std::string path = NotingBrowser();

  const std::pair<const char*, std::function<void()>> choices[] = {
      {"MID ( MCI )", [&] { Choose(FileMenuItem::MidiInMediaWindow); }},
      {"MID ( DirectMusic )", [&] { Choose(FileMenuItem::MidiAsMusic); }},
      {"the download page", [&] { ChooseDownloadPage(); }},
  };
  for (const auto& [name, choose] : choices) {
    SCOPED_TRACE(name);
    window.clear();
    Launch({path});
    choose();
    EXPECT_EQ(Title(), " VE Zudaza 2010") << "still loading";
    Xdotool({"key", "Escape"});
    EXPECT_EQ(ExitCode(), 0) << "with no dialog in the way";
  }

  window.clear();
  Launch({path});
  Choose(FileMenuItem::MidiAsMusic);
  Choose(FileMenuItem::Quit);
  AnswerDialog("Return");
  EXPECT_EQ(ExitCode(), 0) << "with no dialog in the way";
  EXPECT_FALSE(std::filesystem::exists(browsed)) << "no browser";
}

// With the keys, the menu bar keeps the focus after the command, and while a picture decodes the keys that
// follow wait with the command's in one batch. The menu loop is over all the same, and the Esc is the
// window's.
TEST_F(RoughUse, ACommandChosenWithTheKeysDuringTheLoadsOfAMovieGivesWayToEsc) {
  // Heavy models after the pictures keep the loads going for seconds more than the keys take on a busy
  // machine, and the Esc cuts them short.
  MovieContent movie = MovieOfManyPictures();
  for (const MovieTrack& track : HeavyMovie().tracks) {
    if (track.kind == TrackKind::Model) movie.tracks.push_back(track);
  }
  SaveFile("Movie.KQV", WriteKqv(movie));
  const std::string path = NotingBrowser();
  const struct {
    const char* name;
    std::vector<std::string> keys;
  } choices[] = {
      {"MID ( MCI )", {"alt", "Down", "Down", "Return", "Escape"}},
      {"MID ( DirectMusic ) and Esc a little later",
       {"alt", "Down", "Down", "Down", "Return", "sleep", "0.3", "key", "Escape"}},
      {"the download page", {"alt", "Right", "Down", "Return", "Escape"}},
  };
  for (const auto& [name, keys] : choices) {
    SCOPED_TRACE(name);
    window.clear();
    Launch({path});
    AwaitFocus();
    EXPECT_EQ(Title(), " VE Zudaza 2010") << "still loading";
    std::vector<std::string> command = {"key"};
    command.insert(command.end(), keys.begin(), keys.end());
    Xdotool(command);
    EXPECT_EQ(ExitCode(), 0) << "with no dialog in the way";
  }
  EXPECT_FALSE(std::filesystem::exists(browsed)) << "no browser";
}

TEST_F(RoughUse, AResetThatFailsUnderTheQuitBoxEndsThePlayerAfterTheBox) {
  Launch();
  ASSERT_TRUE(Shows({9, 9}, kGrey));
  Choose(FileMenuItem::Quit);
  const std::string question = AwaitDialog();
  // Wider than any back buffer that the device can make.
  Xdotool({"windowsize", window, "17000", "9000"});
  ASSERT_TRUE(Eventually([&] {
    const std::string focused = desktop.Run({"xdotool", "getwindowfocus"});
    return focused.substr(0, focused.find('\n')) != question;
  })) << "no error box";
  AnswerDialog("Return");
  EXPECT_FALSE(player->ExitCode()) << "not under the question";
  EXPECT_EQ(std::ranges::count(desktop.WindowsOf(player->Id()), question), 1);
  AnswerDialog("Escape");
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
