/*
 * Measures how much resident memory movies add to the process, using the kernel's page count,
 * which also covers memory from outside the C allocator. A MovieFolder supplies the files and
 * becomes the current directory; each benchmark saves a movie there, loads it and advances the
 * clocks. One movie is at the track and frame limits, and the other names itself as its successor,
 * so that it loads again and again.
 */
#include <filesystem>
#include <fstream>

#include <malloc.h>
#include <unistd.h>

#include "anim/animation_clocks.h"
#include "anim/movie_loader.h"
#include "figures.h"
#include "support/writers/animation_writer.h"
#include "support/writers/kqp_writer.h"
#include "support/writers/model_builder.h"
#include "support/writers/picture_writer.h"
#include "support/writers/temp_folder.h"

namespace kq::bench {
namespace {

using namespace test;

// Freed memory is handed back first, so that what earlier benchmarks left cannot hide growth.
double ResidentMegabytes() {
  malloc_trim(0);
  double totalPages = 0, residentPages = 0;
  // The resident count is the second field, after the total. With pages of 4096 bytes, 25,600 of
  // them make 100 MB.
  std::ifstream("/proc/self/statm") >> totalPages >> residentPages;
  return residentPages * getpagesize() / (1 << 20);
}

// A data folder with a file for each kind of track that loads one.
class MovieFolder {
 public:
  MovieFolder() {
    KQ.DataFolder = folder_.Path();
    KQ.TickFactor = 1;
    std::filesystem::current_path(folder_.Path());
    SaveFile("figure.kqp", WriteKqp(GridModel(10, 10)));
    SaveFile("picture.bmp", WriteBmp(SolidBitmap({256, 256}, 0xFF4080C0)));
    SaveFile("flat.kqb", WriteKqb({.textures = {{true, "picture.bmp"}}}));
  }
  // This body runs before the members are destroyed, so the process has left the folder by the
  // time folder_ goes.
  ~MovieFolder() { std::filesystem::current_path(before_); }

 private:
  // Initialized before the constructor's body changes the directory, so it holds the earlier one.
  std::filesystem::path before_ = std::filesystem::current_path();
  TempFolder folder_;
};

MovieTrack Track(TrackKind kind, const char* file) {
  return {.kind = kind, .keys = std::vector<MovieKey>(kMaxMovieKeys), .file = file};
}

void RunFrames(int count) {
  for (int i = 0; i < count; ++i) AdvanceAnimationClocks();
}

// The worst case: the greatest length, and a model of its own on every track.
void MemoryOfAMovieOf256Tracks(benchmark::State& state) {
  const MovieFolder folder;
  SaveFile("Movie.KQV", WriteKqv({.frameCount = kMaxMovieFrames,
                                  .tracks = {kMaxMovieTracks, Track(TrackKind::Model, "figure.kqp")}}));
  ReportFigure(state, "MB", 64, [] {
    const double idle = ResidentMegabytes();
    MovieLoad("Movie.KQV");
    RunFrames(2);
    return ResidentMegabytes() - idle;
  });
}
KQ_FIGURE(MemoryOfAMovieOf256Tracks);

void MemoryGrowthOver200ChainedLoads(benchmark::State& state) {
  constexpr int kFrames = 3;
  const MovieFolder folder;
  SaveFile("Movie.KQV", WriteKqv({.frameCount = kFrames,
                                  .tracks = {Track(TrackKind::Image, "picture.bmp"),
                                             Track(TrackKind::BoneModel2D, "flat.kqb"),
                                             Track(TrackKind::Model, "figure.kqp")},
                                  .nextMovie = "Movie.KQV"}));
  ReportFigure(state, "MB", 0.25, [] {
    MovieLoad("Movie.KQV");
    RunFrames(kFrames);
    // The first movie has ended and chained to the second load, so one-off costs are in this
    // baseline. The 198 rounds that follow bring the loads to 200, and 0.25 MB over them allows
    // about 1.3 KB each.
    const double afterSecond = ResidentMegabytes();
    RunFrames(198 * kFrames);
    return ResidentMegabytes() - afterSecond;
  });
}
KQ_FIGURE(MemoryGrowthOver200ChainedLoads);

}  // namespace
}  // namespace kq::bench
