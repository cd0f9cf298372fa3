#include "support/clip_writer.h"
#include "support/player_process.h"
#include "support/writers/animation_writer.h"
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
};

TEST_F(Media, AVideoCoversTheSceneFollowsTheWindowAndGoesOnBehindADialog) {
  // The scene is still drawn behind a file that is named in small letters.
  std::filesystem::copy_file("flash.AVI", "small.avi");
  SaveFile(DataFolder() / "tone.wav", WriteTone(440, 1));
  Launch();
  Open(FileMenuItem::MidiInMediaWindow, "small.avi");
  ExpectFlashingAt({1279, 719});
  for (int look = 0; look < 30; ++look) EXPECT_EQ(CountPixels(Picture(), kGrey), 0);

  Open(FileMenuItem::MidiInMediaWindow, "tone.wav");
  EXPECT_TRUE(Shows({640, 360}, kGrey));

  std::vector<Shot> flashes;
  flashes.reserve(100);
  for (int i = 0; i < 100; ++i) flashes.push_back({0.2, i % 2 ? kBlue : kRed, 440});
  SaveClip("long.WMV", ClipKind::Wmv, flashes);
  Open(FileMenuItem::MidiInMediaWindow, "long.WMV");
  Choose(FileMenuItem::Quit);
  AwaitDialog();
  ExpectFlashingAt({0, 0});
  AnswerDialog("Escape");

  Xdotool({"windowsize", window, "1400", "700"});
  EXPECT_TRUE(Eventually([&] { return ClientArea().Width() == 1400 && ClientArea().Height() > 780; }));
  ExpectFlashingAt({1399, 780});
  Xdotool({"mousemove", "800", "450", "click", "1", "key", "Escape"});
  EXPECT_EQ(ExitCode(), 0);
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
  Xdotool({"key", "alt+F4"});
  EXPECT_EQ(ExitCode(), 0);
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
