// What the real player keeps resident while heavy content loads, plays and goes, as the kernel counts it.
//
// Most of these load gigabytes for some twenty seconds, so they run on their own:
//   build/release/tests/player_tests --gtest_also_run_disabled_tests --gtest_filter='ResidentMemory.*'
// Each prints its figures, and records them as properties of the test.
#include <iostream>
#include <thread>

#include <sys/resource.h>

#include "core/dialogs.h"
#include "platform/system/memory_budget.h"
#include "support/clip_writer.h"
#include "support/peak_resident.h"
#include "support/player_process.h"
#include "support/writers/animation_writer.h"
#include "support/writers/claim_writer.h"
#include "support/writers/hostile_writer.h"
#include "support/writers/import_writer.h"
#include "support/writers/kqp_writer.h"
#include "support/writers/model_builder.h"
#include "support/writers/picture_writer.h"

namespace kq::test {
namespace {

using namespace std::chrono_literals;

constexpr size_t kMiB = size_t{1} << 20;
constexpr size_t kGiB = size_t{1} << 30;
constexpr platform::Argb kRed = 0xFFFF0000, kGreen = 0xFF00FF00;
constexpr platform::Point kCentre = {640, 360};
// What the player has resident while it plays a small movie, with room to spare.
constexpr size_t kIdlePlayer = 400 * kMiB;
// Room for the device's copy of what content draws, beside the budget. These models are hidden, and are not
// drawn.
constexpr size_t kDeviceCopy = 900 * kMiB;

// A model at every capacity at once: 260,000 vertices of 65,000 quads, 256 groups each with a texture of its
// own, 128 bones and 16 motions. `keysPerTrack` keys for each bone in each motion.
Model3 CapacityModel(int keysPerTrack) {
  Model3 model;
  for (int face = 0; face < PolygonCapacity; ++face) {
    const int column = face % 256, row = face / 256;
    const auto x = static_cast<float>(column), y = static_cast<float>(row);
    AddFace(model, {{x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 0}, {x, y + 1, 0}},
            {.group = face % kMaxGroups});
  }
  model.normals.assign(model.positions.size(), {0, 0, -1});
  model.colours.assign(model.positions.size(), kFullColour);
  for (int texture = 1; texture < kMaxModelTextures; ++texture) AddTexture(model, "red.bmp");
  for (int group = 0; group < kMaxGroups; ++group) model.groups[group].texture = group;
  for (int bone = 2; bone < kMaxBones; ++bone) AddBone(model, bone - 1, {0.1F, 0.1F, 0});
  for (int motion = 1; motion < 16; ++motion) AddMotion(model, {.name = "m", .length = 60, .loop = true});
  for (Model3Bone& bone : model.bones) {
    bone.tracks.assign(model.motions.size(), {});
    for (BoneTrack& track : bone.tracks) {
      for (int key = 0; key < keysPerTrack; ++key) track.push_back({.frame = key});
    }
  }
  return model;
}

// `count` hidden tracks of one model, before a picture in the middle of the window.
MovieContent ModelsMovie(const std::string& model, int count, const std::string& picture,
                         int frames = 18000) {
  MovieContent movie{.frameCount = frames};
  movie.tracks.assign(count, {.kind = TrackKind::Model, .keys = {{.visible = false}}, .file = model});
  movie.tracks.push_back({.keys = {{.position = {640, 360}}}, .file = picture});
  return movie;
}

// A track for each model, shown far enough away to be drawn small, then a picture.
MovieContent ShownModelsMovie(const std::vector<std::string>& models, const std::string& picture,
                              int frames = 18000) {
  MovieContent movie{.frameCount = frames};
  for (const std::string& model : models) {
    movie.tracks.push_back({.kind = TrackKind::Model, .keys = {{.position = {0, 0, 400}}}, .file = model});
  }
  movie.tracks.push_back({.keys = {{.position = {640, 360}}}, .file = picture});
  return movie;
}

// A resource limit for the player, as prlimit sets one.
struct Limit {
  int resource = RLIMIT_DATA;
  size_t bytes = 0;
};

struct Figures {
  size_t peak = 0;     // VmHWM
  size_t playing = 0;  // VmRSS once the movie plays
  size_t settled = 0;  // VmRSS three seconds later
};

class ResidentMemory : public PlayerProcessTest {
 protected:
  void SetUp() override {
    SaveFile("red.bmp", WriteBmp(SolidBitmap({64, 64}, kRed)));
    SaveFile("green.bmp", WriteBmp(SolidBitmap({64, 64}, kGreen)));
  }

  // Launches the player on what Data holds, with a limit on its data where one is given, waits for the loads
  // and then for `color` in the middle of the window, and closes it with Esc.
  Figures PlayAndClose(std::optional<platform::Argb> color, const std::string& name,
                       std::optional<Limit> limit = std::nullopt, std::chrono::seconds play = 3s) {
    const auto start = std::chrono::steady_clock::now();
    const int resource = limit ? limit->resource : RLIMIT_DATA;
    rlimit before{};
    getrlimit(resource, &before);
    rlimit limited = before;
    if (limit) limited.rlim_cur = limit->bytes;
    setrlimit(resource, &limited);
    window.clear();  // the last run's
    Launch();
    setrlimit(resource, &before);
    const std::string id = std::to_string(player->Id());
    // The player takes its own name once the movie has loaded.
    bool loaded = false;
    for (int minute = 0; minute < 10 && !loaded; ++minute) {
      loaded = Eventually([&] { return Title() != kApplicationTitle; });
    }
    EXPECT_TRUE(loaded);
    const auto loading = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (color) {
      for (const platform::Point at : shownAt) EXPECT_TRUE(Shows(at, *color)) << at.x << ", " << at.y;
    }
    Figures figures{.playing = Resident(id)};
    std::this_thread::sleep_for(play);
    figures.settled = Resident(id);
    figures.peak = PeakResident(id);
    Xdotool({"key", "Escape"});
    EXPECT_EQ(ExitCode(), 0);
    std::cout << name << ": peak " << figures.peak / kMiB << " MiB, playing " << figures.playing / kMiB
              << " MiB, settled " << figures.settled / kMiB << " MiB, loaded in " << loading << " s\n";
    RecordProperty(name + "PeakMiB", std::to_string(figures.peak / kMiB));
    RecordProperty(name + "SettledMiB", std::to_string(figures.settled / kMiB));
    return figures;
  }

  // Plays a light movie alone, then `heavy`, which goes on to the light movie, and shows that the light movie
  // then holds what it held alone: what the heavy one held has gone back by then.
  void ExpectTheLightMovieAfter(MovieContent heavy, const std::string& name, std::optional<Limit> limit = {},
                                std::chrono::seconds play = 3s) {
    SaveFile("grid.kqp", WriteKqp(GridModel(100, 100)));
    const MovieContent light = ModelsMovie("grid.kqp", 4, "green.bmp");
    SaveFile("light.kqv", WriteKqv(light));
    SaveFile("Movie.KQV", WriteKqv(light));
    const Figures alone = PlayAndClose(kGreen, "LightAlone");

    heavy.nextMovie = "light.kqv";
    SaveFile("Movie.KQV", WriteKqv(heavy));
    const Figures after = PlayAndClose(kGreen, name, limit, play);
    EXPECT_LT(after.settled, alone.settled + 100 * kMiB);
  }

  // Where `PlayAndClose` looks for its colour.
  std::vector<platform::Point> shownAt = {kCentre};
};

TEST_F(ResidentMemory, DISABLED_TheIdlePlayer) {
  SaveFile("Movie.KQV", WriteKqv(ModelsMovie("", 0, "red.bmp")));
  PlayAndClose(kRed, "Idle");
}

// Each track shows the one picture, at the cost of one: a texture, the device's copy of it and its decoding.
TEST_F(ResidentMemory, TheTracksOfAMovieThatAllNameOnePictureCostWhatOneCosts) {
  SaveFile("large.png", WritePng(SolidBitmap({4096, 4096}, kGreen)));
  const auto movie = [&](int tracks) {
    MovieContent content{.frameCount = 600};
    shownAt.clear();
    for (int i = 0; i < tracks; ++i) {
      const platform::Point at = {26 + i % 25 * 51, 36 + i / 25 * 72};
      const auto x = static_cast<float>(at.x), y = static_cast<float>(at.y);
      content.tracks.push_back(
          {.keys = {{.position = {x, y}, .scale = {0.01F, 0.01F}}}, .file = "large.png"});
      shownAt.push_back(at);
    }
    return WriteKqv(content);
  };
  SaveFile("Movie.KQV", movie(1));
  const Figures one = PlayAndClose(kGreen, "OnePicture");
  SaveFile("Movie.KQV", movie(250));
  const Figures all = PlayAndClose(kGreen, "OnePictureInEveryTrack");
  // Far less than another picture, beside what a sanitizer keeps of the memory freed.
  constexpr size_t kRoom = 32 * kMiB + kFreedButResident;
  EXPECT_LT(all.peak, one.peak + kRoom);
  EXPECT_LT(all.settled, one.settled + kRoom);
}

// The budget lets a part of them load and refuses the rest.
TEST_F(ResidentMemory, DISABLED_AMovieOfTracksThatAllNameOneModelAtTheCapacities) {
  SaveFile("full.kqp", WriteKqp(CapacityModel(32)));
  SaveFile("Movie.KQV", WriteKqv(ModelsMovie("full.kqp", 255, "red.bmp")));
  EXPECT_LT(PlayAndClose(std::nullopt, "CapacityModels").peak,
            kIdlePlayer + platform::MemoryBudget() + kDeviceCopy);
}

TEST_F(ResidentMemory, DISABLED_AMovieOfTracksThatNameAModelOfMuchMotion) {
  SaveFile("keys.kqp", WriteKqp(CapacityModel(1700)));
  SaveFile("Movie.KQV", WriteKqv(ModelsMovie("keys.kqp", 40, "red.bmp")));
  EXPECT_LT(PlayAndClose(std::nullopt, "MotionModels").peak,
            kIdlePlayer + platform::MemoryBudget() + kDeviceCopy);
}

TEST_F(ResidentMemory, DISABLED_ALightMovieAfterAHeavyOneHoldsWhatItHoldsAlone) {
  SaveFile("full.kqp", WriteKqp(CapacityModel(32)));
  ExpectTheLightMovieAfter(ModelsMovie("full.kqp", 60, "red.bmp", 2), "LightAfterHeavy");
}

// A process that the system lets have 4 GiB of data gets a budget of a quarter of that.
TEST_F(ResidentMemory, DISABLED_PicturesThatClaimMuchOnAMachineOf4GiB) {
  SaveFile("Movie.KQV", WriteKqv(ImageTracksMovie(SaveClaimingPictures(255, {8192, 4096}), "red.bmp")));
  EXPECT_LT(PlayAndClose(kRed, "Claims4GiB", Limit{.bytes = 4 * kGiB}).peak, kIdlePlayer + 2 * kGiB);
}

// What drawing them made for shown models goes with them: the device's copies, and what the drawing keeps.
TEST_F(ResidentMemory, DISABLED_ALightMovieAfterShownHeavyModelsHoldsWhatItHoldsAlone) {
  SaveFile("heavy.kqp", WriteKqp(GridModel(254, 254)));
  ExpectTheLightMovieAfter(ShownModelsMovie(std::vector<std::string>(60, "heavy.kqp"), "red.bmp", 30),
                           "LightAfterShownHeavy");
}

// Under a limit of address space, the player plays for a minute whatever the models hold, and ends with 0.
TEST_F(ResidentMemory, DISABLED_ImportedModelsShownUnderALimitOfAddressSpace) {
  std::vector<std::string> models;
  for (int i = 0; i < 255; ++i) {
    models.push_back("model" + std::to_string(i) + ".lwo");
    SaveFile(models.back(), WriteLwo(GridModel(100 + i % 40, 100)));
  }
  SaveFile("Movie.KQV", WriteKqv(ShownModelsMovie(models, "red.bmp")));
  for (const size_t limit : {7 * kGiB / 2, 4 * kGiB}) {
    PlayAndClose(std::nullopt, "Imported" + std::to_string(limit / kMiB),
                 Limit{.resource = RLIMIT_AS, .bytes = limit}, 60s);
  }
}

// Everything hostile at once, under a limit of address space: every hostile model shown beside heavy imported
// ones, pictures that claim 16384 by 16384, hostile sounds and a background file whose cover claims 16000 by
// 16000. The light movie that follows holds what it holds alone.
TEST_F(ResidentMemory, DISABLED_HostileContentAllAtOnceThenALightMovie) {
  std::vector<std::string> models;
  std::vector<MovieSound> sounds = {{}};
  for (const HostileFile& file : WriteHostileFiles(false)) {
    const std::string name = "hostile/" + file.name + "." + file.target;
    SaveFile(name, file.bytes);
    if (file.target == "wav") sounds.push_back({file.name, name});
    if (file.target != "wav" && file.target != "asx" && file.target != "effect") models.push_back(name);
  }
  while (models.size() < 200) models.push_back(models[models.size() % 20]);
  for (int i = 0; models.size() < 255; ++i) {
    models.push_back("heavy" + std::to_string(i) + ".lwo");
    SaveFile(models.back(), WriteLwo(GridModel(200 + i, 100)));
  }
  MovieContent hostile = ShownModelsMovie(models, "red.bmp", 10);
  for (const std::string& picture : SaveClaimingPictures(6, {16384, 16384}))
    hostile.tracks.insert(hostile.tracks.begin(), {.keys = {{.position = {640, 360}}}, .file = picture});
  hostile.tracks.resize(std::min<size_t>(hostile.tracks.size(), 256));
  hostile.sounds = sounds;
  // A cover that claims much, and tags whose pictures inflate to gigabytes, in turn.
  SaveCoveredClip(DataFolder() / "covered.wav", {.holder = CoverHolder::M4a, .seconds = 4});
  SaveTaggedClip(DataFolder() / "tagged.wav", {.holder = TagHolder::WaveChunk, .pictures = 12, .seconds = 4});
  SaveText(DataFolder() / "media.ASX",
           "<asx><entry><ref href='covered.wav'/></entry><entry><ref href='tagged.wav'/></entry></asx>");
  hostile.hasMedia = true;
  hostile.mediaFile = "media.ASX";
  ExpectTheLightMovieAfter(hostile, "LightAfterHostile", Limit{.resource = RLIMIT_AS, .bytes = 7 * kGiB / 2},
                           20s);
}

}  // namespace
}  // namespace kq::test
