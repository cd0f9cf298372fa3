// The player as a whole: its frame rate in a real window, and the time that it takes to start.
#include "anim/movie_record.h"
#include "app/display_device.h"
#include "app/message_loop.h"
#include "app/player.h"
#include "figures.h"
#include "support/writers/animation_writer.h"
#include "support/writers/desktop.h"
#include "support/writers/kqp_writer.h"
#include "support/writers/model_builder.h"
#include "support/writers/picture_writer.h"

namespace kq::bench {
namespace {

namespace fs = std::filesystem;
using namespace test;

const fs::path kBuildFolder = KQ_BUILD_FOLDER;

// A copy of the executable beside a movie that shows one model, or nothing.
struct Installation {
  explicit Installation(const std::optional<Model3>& model) {
    MovieContent movie = DefaultMovieContent();
    movie.tracks[1].keys = {{.position = {0, 0, -37.5f}}};
    if (model) {
      SaveFile(data / "model.kqp", WriteKqp(*model));
      movie.tracks.push_back({.kind = TrackKind::Model, .keys = {{}}, .file = "model.kqp"});
    }
    SaveFile(data / "Movie.KQV", WriteKqv(movie));
    SaveFile(data / "height.bmp",
             WriteBmp(PaintBitmap({64, 64}, [](int x, int y) { return 0xFF808000 | (x ^ y) * 4; })));
    fs::copy(kBuildFolder / "Data/System", data / "System", fs::copy_options::recursive);
    fs::copy(kBuildFolder / "Player", executable);
  }

  TempFolder folder;
  fs::path data = folder.Path() / "Data";
  fs::path executable = folder.Path() / "Player";
};

// The share of a sixtieth of a second that the frames take when nothing paces them, in the worst second.
void ReportFrameBudget(benchmark::State& state, const fs::path& executable) {
  StartPlayer({executable});
  V_SyncSet(false);
  const auto second = [] {
    for (int frame = 0; frame < 60; ++frame) {
      while (const auto message = platform::PeekMessage()) platform::DispatchMessage(*message);
      RunIdlePass();
    }
  };
  second();
  ReportFigure(state, "of the time there is", 1, [&] {
    double worst = 0;
    for (int i = 0; i < KQ.Movie->frameCount / 60; ++i) worst = std::max(worst, Seconds(second));
    return worst;
  });
  fs::current_path(kBuildFolder);
}

void FramesOfTheDemo(benchmark::State& state) { ReportFrameBudget(state, kBuildFolder / "Player"); }
KQ_FIGURE(FramesOfTheDemo);

void FramesOfTenThousandSkinnedTriangles(benchmark::State& state) {
  Model3 ball;
  AddEllipsoid(ball, {}, {12, 12, 12}, 100, {.skin = {.bone0 = 1, .weight = 0.7f}});
  ball.bones[1].tracks[0] = {{.frame = 0}, {.frame = 30, .rotation = Turn({0, 1, 0}, 60)}};
  ReportFrameBudget(state, Installation(ball).executable);
}
KQ_FIGURE(FramesOfTenThousandSkinnedTriangles);

// The first frame of the fade is the first thing on this screen that is neither black nor the desktop.
double SecondsToFirstPicture(const Desktop& desktop, const Installation& installation) {
  const auto pixel = [&] { return desktop.Screenshot(platform::Rect::At({220, 200}, {1, 1})).At(0, 0); };
  const Argb empty = pixel();
  std::optional<ChildProcess> player;
  const double seconds = Seconds([&] {
    player.emplace(std::vector<std::string>{installation.executable}, desktop.Environment());
    Eventually([&] {
      const Argb now = pixel();
      return now != empty && now != 0xFF000000;
    });
  });
  player.reset();
  Eventually([&] { return pixel() == empty; });
  return seconds;
}

void ReportStartUp(benchmark::State& state, const Model3& model) {
  constexpr int kRounds = 7;
  const Desktop desktop;
  const Installation empty(std::nullopt), full(model);
  ReportFigure(state, "times", 2.5, [&] {
    std::vector<double> emptyTimes, fullTimes;
    for (int round = 0; round < kRounds; ++round) {
      emptyTimes.push_back(SecondsToFirstPicture(desktop, empty));
      fullTimes.push_back(SecondsToFirstPicture(desktop, full));
    }
    state.counters["ms"] = 1000 * Median(fullTimes);
    return Median(fullTimes) / Median(emptyTimes);
  });
}

void StartWith64000QuadsAgainstAnEmptyMovie(benchmark::State& state) {
  Model3 model;
  AddGrid(model, {}, {20, 20}, 320, 200);
  ReportStartUp(state, model);
}
KQ_FIGURE(StartWith64000QuadsAgainstAnEmptyMovie);

// Four passes make 256 quads of each.
void StartWith57600DisplacedQuadsAgainstAnEmptyMovie(benchmark::State& state) {
  Model3 model = GridModel(15, 15);
  model.displacementTexture = AddTexture(model, "height.bmp");
  ReportStartUp(state, model);
}
KQ_FIGURE(StartWith57600DisplacedQuadsAgainstAnEmptyMovie);

}  // namespace
}  // namespace kq::bench
