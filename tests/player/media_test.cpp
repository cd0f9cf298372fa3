#include <algorithm>
#include <cstring>
#include <thread>

#include "core/strings.h"
#include "media/asx_file.h"
#include "media/wave_file.h"
#include "platform/audio/samples.h"
#include "platform/system/file_system.h"
#include "support/clip_writer.h"
#include "support/listener.h"
#include "support/open_count.h"
#include "support/peak_resident.h"
#include "support/player_process.h"
#include "support/writers/animation_writer.h"
#include "support/writers/claim_writer.h"
#include "support/writers/picture_writer.h"
#include "support/writers/sound_writer.h"

namespace kq::test {
namespace {

constexpr platform::Argb kGrey = 0xFF808080;
constexpr platform::Argb kRed = 0xFFFF0000;
constexpr platform::Argb kBlue = 0xFF0000FF;
constexpr int kVideoTolerance = 8;

class Media : public PlayerProcessTest {
 protected:
  Media() { SaveClip("flash.AVI", ClipKind::Avi, {{0.4, kRed, 440}, {0.4, kBlue, 880}}); }

  void Open(FileMenuItem item, const char* name) const {
    Choose(item);
    ChooseFile(DataFolder() / name);
  }

  void ExpectFlashingAt(platform::Point at) const {
    for (const platform::Argb color : {kRed, kBlue, kRed}) ASSERT_TRUE(Shows(at, color, kVideoTolerance));
  }

  // Has OpenAL's wave driver write what it mixes into a file, in real time.
  std::vector<std::string> RecordingSound() {
    SaveText("openal.conf", StringPrintf("[general]\nchannels = stereo\nsample-type = int16\nfrequency = %d\n"
                                         "[wave]\nfile = %s\n",
                                         platform::kStreamRate, heardFile.c_str()));
    return {"ALSOFT_DRIVERS=wave", "ALSOFT_CONF=" + std::filesystem::absolute("openal.conf").string()};
  }
  // What the player has played, once it has ended.
  Recording Heard() const {
    const FileBytes bytes = platform::ReadFile(heardFile.string()).value_or(FileBytes{});
    const std::optional<WaveContents> wave = ParseWaveFile(bytes);
    Recording recording;
    if (!wave) return recording;
    recording.frames.resize(wave->data.size() / sizeof(platform::StereoFrame));
    std::memcpy(recording.frames.data(), wave->data.data(),
                recording.frames.size() * sizeof(platform::StereoFrame));
    return recording;
  }

  struct Played {
    size_t peak = 0;
    // Fifths of a second heard at 440 Hz, of so many.
    int tuneful = 0;
    double seconds = 0;
  };
  // Plays the file as the background media of a movie that loops, for the time of `kSamples` looks at the
  // player's memory.
  Played PlayAsBackground(const std::string& name) {
    SaveFile(DataFolder() / "Movie.KQV", WriteKqv({.frameCount = 6000, .hasMedia = true, .mediaFile = name}));
    Launch(RecordingSound());
    const std::string id = std::to_string(player->Id());
    size_t most = 0;
    for (int sample = 0; sample < kSamples; ++sample) {
      most = std::max(most, Resident(id));
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    RecordProperty("MostResidentMiB " + name, std::to_string(most / kMiB));
    Played played{.peak = PeakResident(id)};
    Xdotool({"key", "Escape"});
    EXPECT_EQ(ExitCode(), 0);
    const Recording heard = Heard();
    played.seconds = static_cast<double>(heard.frames.size()) / platform::kStreamRate;
    for (double at = 0; at + 0.2 < played.seconds; at += 0.2)
      played.tuneful += std::abs(heard.Between(at, at + 0.2).Pitch() - 440) < 8;
    return played;
  }

  static constexpr size_t kMiB = size_t{1} << 20;
  static constexpr int kSamples = 40;
  const std::filesystem::path heardFile = home.Path() / "heard.wav";
};

TEST_F(Media, AVideoCoversTheSceneAndLoopsAndFollowsTheWindowBehindADialog) {
  // The scene is still drawn behind a file that is named in small letters.
  std::filesystem::copy_file("flash.AVI", "small.avi");
  SaveFile(DataFolder() / "tone.wav", WriteTone(440, 1));
  Launch();
  Open(FileMenuItem::MidiInMediaWindow, "small.avi");
  ExpectFlashingAt({1279, 719});
  for (int look = 0; look < 30; ++look) EXPECT_EQ(CountPixels(Picture(), kGrey), 0);

  Open(FileMenuItem::MidiInMediaWindow, "tone.wav");
  EXPECT_TRUE(Shows({640, 360}, kGrey));

  // The clip is shorter than a flash of red, one of blue and one of red again.
  Open(FileMenuItem::MidiInMediaWindow, "flash.AVI");
  Choose(FileMenuItem::OpenMovie);
  AwaitDialog();
  ExpectFlashingAt({0, 0});
  AnswerDialog("Escape");
  Choose(FileMenuItem::Quit);
  AwaitDialog();
  ExpectFlashingAt({0, 0});
  Xdotool({"windowsize", window, "1400", "700"});
  EXPECT_TRUE(Eventually([&] { return ClientArea().Width() == 1400 && ClientArea().Height() == 787; }));
  ExpectFlashingAt({1399, 786});
  AnswerDialog("Escape");
  Xdotool({"mousemove", "800", "450", "click", "1", "key", "Escape"});
  EXPECT_EQ(ExitCode(), 0);
}

TEST_F(Media, AMoviesMusicGoesOnWhileTheQuitBoxIsUp) {
  SaveFile(DataFolder() / "tone.wav", WriteTone(440, 0.4));
  SaveFile(DataFolder() / "Movie.KQV",
           WriteKqv({.frameCount = 6000, .hasMedia = true, .mediaFile = "tone.wav"}));
  Launch(RecordingSound());
  Choose(FileMenuItem::Quit);
  AwaitDialog();
  std::this_thread::sleep_for(std::chrono::seconds(3));
  AnswerDialog("Escape");
  Xdotool({"key", "Escape"});
  ASSERT_EQ(ExitCode(), 0);

  // Tenths of a second that sound, from the first that does to the last.
  const Recording recording = Heard();
  ASSERT_FALSE(recording.frames.empty());
  std::vector<bool> sounds;
  for (double at = 0; at < static_cast<double>(recording.frames.size()) / platform::kStreamRate; at += 0.1)
    sounds.push_back(!recording.Between(at, at + 0.1).IsSilent());
  const auto first = std::find(sounds.begin(), sounds.end(), true);
  ASSERT_NE(first, sounds.end());
  const auto last = std::find(sounds.rbegin(), sounds.rend(), true).base();
  EXPECT_GT(last - first, 30);
  int silence = 0, longestSilence = 0;
  for (auto tenth = first; tenth != last; ++tenth)
    longestSilence = std::max(longestSilence, silence = *tenth ? 0 : silence + 1);
  // Music that waited for the box would be silent for most of the three seconds that it is up. Each restart
  // of the loop is silent too, for a moment that a busy machine makes several times longer.
  EXPECT_LT(longestSilence, 15);
}

TEST_F(Media, AMovieStandsStillBehindItsVideo) {
  // Were this movie running, it would start the video again long before that turns blue.
  SaveFile(DataFolder() / "Movie.KQV",
           WriteKqv({.frameCount = 3, .hasMedia = true, .mediaFile = "flash.AVI"}));
  Launch();
  ExpectFlashingAt({640, 360});
  Xdotool({"key", "Escape"});
  EXPECT_EQ(ExitCode(), 0);
}

TEST_F(Media, ClosesWhileEffectsMusicAndVideoAllPlay) {
  std::filesystem::rename("flash.AVI", "flash.avi");
  SaveFile(DataFolder() / "tone.wav", WriteTone(440, 20));
  SaveFile(DataFolder() / "tune.mid", WriteMidi({MidiTrack().Note(0, 8, kConcertAKey)}));
  SaveFile(DataFolder() / "Movie.KQV",
           WriteKqv({.frameCount = 60,
                     .tracks = {{.kind = TrackKind::SoundEvent, .keys = {{.value = 1}}}},
                     .hasMedia = true,
                     .mediaFile = "flash.avi",
                     .sounds = {{}, {.file = "tone.wav"}}}));
  Launch();
  // The music closes the media window, and the movie's next loop opens it again.
  Open(FileMenuItem::MidiAsMusic, "tune.mid");
  ExpectFlashingAt({640, 360});
  desktop.RequestClose(window);
  EXPECT_EQ(ExitCode(), 0);
}

// The movie loops every second, and so starts its media again.
TEST_F(Media, AMoviePlaysOnBesideMediaWhosePicturesClaimFarBeyondTheCap) {
  constexpr size_t kMiB = size_t{1} << 20;
  // What the player has resident while it plays a small movie, with room to spare.
  constexpr size_t kIdlePlayer = 400 * kMiB;
  SaveClaimingClip(DataFolder() / "claim.AVI", {.tracks = {ClaimingCodec::H264, ClaimingCodec::Mjpeg,
                                                           ClaimingCodec::Mpeg2, ClaimingCodec::H264},
                                                .claimed = {16000, 16000},
                                                .seconds = 20});
  SaveFile(DataFolder() / "red.bmp", WriteBmp(SolidBitmap({64, 64}, kRed)));
  MovieContent movie = ImageTracksMovie({}, "red.bmp");
  movie.hasMedia = true;
  movie.mediaFile = "claim.AVI";
  SaveFile(DataFolder() / "Movie.KQV", WriteKqv(movie));
  Launch();
  ASSERT_TRUE(Shows({640, 360}, kRed));
  const std::string id = std::to_string(player->Id());
  size_t most = 0;
  for (int sample = 0; sample < 40; ++sample) {
    most = std::max(most, Resident(id));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  RecordProperty("MostResidentMiB", std::to_string(most / kMiB));
  EXPECT_LT(PeakResident(id), kIdlePlayer + 300 * kMiB);
  EXPECT_TRUE(Shows({640, 360}, kRed));
  Xdotool({"key", "Escape"});
  EXPECT_EQ(ExitCode(), 0);
}

// A background sound whose cover claims far beyond the cap costs no more than one without, whatever holds the
// cover and whatever the file's name says, and is heard at every loop.
TEST_F(Media, AMoviesSoundPlaysAndCostsLittleWhateverItsCoverClaims) {
  constexpr size_t kIdlePlayer = 400 * kMiB;
  const std::pair<const char*, CoverHolder> cases[] = {
      {"cover.mp3", CoverHolder::Mp3Tag}, {"cover.wav", CoverHolder::WaveTag}, {"m4a.wav", CoverHolder::M4a}};
  for (const auto& [name, holder] : cases) {
    SCOPED_TRACE(name);
    SaveCoveredClip(DataFolder() / name, {.holder = holder, .seconds = 1});
    const Played played = PlayAsBackground(name);
    EXPECT_LT(played.peak, kIdlePlayer + 300 * kMiB);
    EXPECT_GT(played.tuneful, kSamples / 2 / 2) << "of " << played.seconds << " s";
  }
}

// A background sound whose tags FFmpeg would inflate to gigabytes costs no more than one without, whatever
// holds them, and is heard at every loop.
TEST_F(Media, AMoviesSoundPlaysAndCostsLittleWhateverItsTagsHold) {
  SaveClip(DataFolder() / "plain.mp3", ClipKind::Mp3, {{1, 0, 440}});
  const size_t idle = PlayAsBackground("plain.mp3").peak;
  const std::pair<const char*, TaggedClipDesc> cases[] = {
      {"tags.mp3", {.pictures = 12, .seconds = 1}},
      {"tags.wav", {.holder = TagHolder::WaveChunk, .pictures = 12, .seconds = 1}},
      {"tags.aif", {.holder = TagHolder::AiffChunk, .pictures = 12, .seconds = 1}},
      {"texts.wav", {.holder = TagHolder::WaveTexts, .seconds = 1}},
  };
  for (const auto& [name, desc] : cases) {
    SCOPED_TRACE(name);
    SaveTaggedClip(DataFolder() / name, desc);
    const Played played = PlayAsBackground(name);
    RecordProperty(std::string("PeakMiB ") + name, std::to_string(played.peak / kMiB));
    EXPECT_LT(played.peak, idle + 100 * kMiB) << "beside " << idle / kMiB << " MiB";
    EXPECT_GT(played.tuneful, kSamples / 2 / 2) << "of " << played.seconds << " s";
  }
}

// A refused video named by most of a looping list, or by a movie that follows itself, is opened a few times
// at most, and what the list plays besides is heard.
TEST_F(Media, AFileThatPlaysNothingIsNotOpenedAgainInAListOrAChain) {
  constexpr auto kPlay = std::chrono::seconds(4);
  SaveClaimingClip(DataFolder() / "claim.AVI", {.tracks = {ClaimingCodec::H264}, .claimed = {16000, 16000}});
  SaveFile(DataFolder() / "tone.wav", WriteTone(440, 0.2));
  std::string list = "<asx><entry><ref href='tone.wav'/></entry>";
  for (size_t entry = 1; entry < kMostAsxReferences; ++entry)
    list += "<entry><ref href='claim.AVI'/></entry>";
  SaveText(DataFolder() / "list.ASX", list + "</asx>");
  const std::pair<const char*, MovieContent> cases[] = {
      {"a list", {.frameCount = 30, .hasMedia = true, .mediaFile = "list.ASX"}},
      {"a chain", {.frameCount = 30, .hasMedia = true, .mediaFile = "claim.AVI", .nextMovie = "Movie.KQV"}},
  };
  for (const auto& [name, movie] : cases) {
    SCOPED_TRACE(name);
    SaveFile(DataFolder() / "Movie.KQV", WriteKqv(movie));
    const OpenCount opens(DataFolder() / "claim.AVI");
    Launch(RecordingSound());
    std::this_thread::sleep_for(kPlay);
    const int opened = opens.Take();
    RecordProperty(std::string("Opens ") + name, std::to_string(opened));
    EXPECT_LE(opened, 4);
    Xdotool({"key", "Escape"});
    ASSERT_EQ(ExitCode(), 0);
    if (movie.mediaFile == "list.ASX") {
      EXPECT_NEAR(Heard().Between(1, 3).Pitch(), 440, 8);
    }
  }
}

// Movies in a ring, each with a list of damaged files of its own, name more files than one list holds: a file
// is probed at its first turn alone, however often the ring goes round.
TEST_F(Media, ARingOfMoviesProbesEachFileOfItsListsOnce) {
  constexpr auto kPlay = std::chrono::seconds(5);
  const char* const movies[] = {"Movie.KQV", "b.KQV", "c.KQV"};
  std::filesystem::create_directory(DataFolder() / "ring");
  for (int movie = 0; movie < 3; ++movie) {
    const std::string list = std::to_string(movie) + ".ASX";
    std::string text = "<asx>";
    for (size_t entry = 0; entry < kMostAsxReferences; ++entry) {
      const std::string name = "ring/" + std::to_string(movie) + "-" + std::to_string(entry) + ".wav";
      SaveText(DataFolder() / name, "RIFF and nothing of a wave");
      text += "<entry><ref href='" + name + "'/></entry>";
    }
    SaveText(DataFolder() / list, text + "</asx>");
    SaveFile(
        DataFolder() / movies[movie],
        WriteKqv(
            {.frameCount = 20, .hasMedia = true, .mediaFile = list, .nextMovie = movies[(movie + 1) % 3]}));
  }
  const OpenCount first(DataFolder() / "ring/0-0.wav");
  const OpenCount last(DataFolder() / "ring/2-511.wav");
  Launch();
  std::this_thread::sleep_for(kPlay);
  const int opened[] = {first.Take(), last.Take()};
  RecordProperty("Opens of a file", std::to_string(std::max(opened[0], opened[1])));
  // Its first file is opened as the player starts, and the last may not have been reached on a slow machine.
  EXPECT_GE(opened[0], 1);
  for (const int opens : opened) EXPECT_LE(opens, 3);
  Xdotool({"key", "Escape"});
  EXPECT_EQ(ExitCode(), 0);
}

// A looping movie's list whose one entry plays nothing: the entry, once mended, is heard at a restart.
TEST_F(Media, AMendedEntryOfARefusedListIsHeardAtTheMoviesNextRestart) {
  SaveText(DataFolder() / "entry.wav", "RIFF and nothing of a wave");
  SaveText(DataFolder() / "list.ASX", "<asx><entry><ref href='entry.wav'/></entry></asx>");
  SaveFile(DataFolder() / "Movie.KQV",
           WriteKqv({.frameCount = 30, .hasMedia = true, .mediaFile = "list.ASX"}));
  Launch(RecordingSound());
  std::this_thread::sleep_for(std::chrono::seconds(1));
  SaveFile(DataFolder() / "entry.wav", WriteTone(440, 0.5));
  std::this_thread::sleep_for(std::chrono::seconds(2));
  Xdotool({"key", "Escape"});
  ASSERT_EQ(ExitCode(), 0);
  EXPECT_NEAR(Heard().Between(2, 2.5).Pitch(), 440, 8);
}

TEST_F(Media, WithoutASoundDeviceAVideoStillRunsAndNothingIsSaid) {
  SaveFile(DataFolder() / "tune.mid", WriteMidi({MidiTrack().Note(0, 1, kConcertAKey)}));
  Launch({"ALSOFT_DRIVERS=alsa", "ALSA_CONFIG_PATH=/dev/null"});
  Open(FileMenuItem::MidiAsMusic, "tune.mid");
  Open(FileMenuItem::MidiInMediaWindow, "tune.mid");
  Open(FileMenuItem::MidiInMediaWindow, "flash.AVI");
  ExpectFlashingAt({640, 360});
  Xdotool({"key", "Escape"});
  EXPECT_EQ(ExitCode(), 0);
  EXPECT_EQ(player->Output(), "");
}

}  // namespace
}  // namespace kq::test
