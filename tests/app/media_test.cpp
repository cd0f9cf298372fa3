/*
 * Plays MIDI and video, records films and takes snapshots, and judges them by what is heard, by
 * the back buffer and by decoding the files written. MediaInPlayer runs a whole player, while
 * FrameCapture needs only a device with a painted back buffer. In both, KQ.recorder holds the film
 * under way, and RecordedFrames has to let it go before the film can be read back.
 */
#include "app/frame_capture.h"
#include "app/menu.h"
#include "app/render_step.h"
#include "media/avi_recorder.h"
#include "media/media_window.h"
#include "platform/graphics/device.h"
#include "platform/graphics/image_decoder.h"
#include "platform/system/file_system.h"
#include "support/clip_writer.h"
#include "support/device_test.h"
#include "support/listener.h"
#include "support/player_test.h"
#include "support/writers/desktop.h"
#include "support/writers/picture_writer.h"
#include "support/writers/sound_writer.h"

namespace kq::test {
namespace {

using platform::Argb;
using platform::Bitmap;

constexpr Argb kBlack = 0xFF000000;
constexpr Argb kGrey = 0xFF808080;
constexpr Argb kOrange = 0xFFFF8010;
constexpr Argb kBlue = 0xFF0020FF;

// Finishes the recording and decodes it.
std::vector<Bitmap> RecordedFrames(double framesPerSecond) {
  KQ.recorder = nullptr;
  std::vector<Bitmap> frames;
  const auto decoder = platform::PictureDecoder::Open("film.avi");
  // If the film cannot be opened the list stays empty, so callers check its size before they use a
  // frame.
  while (const auto due = decoder ? decoder->Advance() : std::nullopt) {
    // The size is read before the push, so it is the index of this frame: at 20 a second, frame 2
    // is due at 0.1 s.
    EXPECT_NEAR(due->count(), frames.size() / framesPerSecond, 1e-6);
    frames.push_back(decoder->Picture(kDesignSize).value());
  }
  return frames;
}

using MediaInPlayer = PlayerTest;

TEST_F(MediaInPlayer, EachMidiCommandStopsTheOtherAndLoops) {
  // Seven semitones above 440 Hz is 440 × 2^(7/12), about 659 Hz, the other pitch listened for.
  for (const auto& [name, key] : {std::pair("low.mid", kConcertAKey), {"high.MID", kConcertAKey + 7}}) {
    SaveFile(exeFolder.Path() / name, WriteMidi({MidiTrack().Program(kRecorderProgram).Note(0, 1, key)}));
  }
  Listener ear;
  ASSERT_TRUE(Start());
  const auto choose = [&](int command, const char* name) {
    dialogs.chosenFile = exeFolder.Path() / name;
    SendCommand(command);
  };
  const auto expectOnly = [](const Recording& heard, double hertz, double notHertz) {
    EXPECT_NEAR(heard.Pitch(), hertz, 8);
    EXPECT_LT(heard.Level(notHertz), heard.Level(hertz) / 20);
  };

  choose(kCommandMidiAsMusic, "low.mid");
  EXPECT_EQ(dialogs.fileDialogs.at(0).title, "読み込む MIDI ファイルを選択して下さい");
  dialogs.chosenFile.reset();
  // No file is chosen now, so the command changes nothing: the low tune goes on, and is still
  // heard after 2.3 seconds because it loops.
  SendCommand(kCommandMidiInMediaWindow);
  expectOnly(ear.Listen(2.4).Between(2.3, 2.4), 440, 659);

  choose(kCommandMidiInMediaWindow, "high.MID");
  expectOnly(ear.Listen(0.6).Between(0.3, 0.4), 659, 440);
  // Only one file has been chosen for the media window, so a second opening means that the tune
  // has begun again. The wait has to pump messages for that to happen.
  ASSERT_TRUE(Eventually([] { return PumpMessages(), KQ.media->windowsOpened == 2; }));
  expectOnly(ear.Listen(0.3).Between(0.2, 0.3), 659, 440);

  choose(kCommandMidiAsMusic, "low.mid");
  expectOnly(ear.Listen(0.2).Between(0.1, 0.2), 440, 659);
}

TEST_F(MediaInPlayer, NothingIsDrawnUntilAVideoEnds) {
  ASSERT_TRUE(Start());
  SaveClip("clip.AVI", ClipKind::Avi, {{0.4, kBlue, 440}});
  // A marker colour: had either call below drawn anything, it would be gone.
  KQ.device->Clear({kOrange});
  ASSERT_TRUE(MediaPlay("clip.AVI", false));
  RenderStep();
  PaintWindow();
  EXPECT_TRUE(PixelIs(Picture(), {9, 9}, kOrange));

  ASSERT_TRUE(Eventually([] { return RunFrames(1), !VideoPlaying(); }));
  // Enough for the fade-in, which ends after 34 frames, to reach the plain grey.
  RunFrames(40);
  EXPECT_TRUE(PixelIs(Picture(), {9, 9}, kGrey));
}

TEST_F(MediaInPlayer, RecordingTakesEveryFrameAndSetsThePace) {
  ASSERT_TRUE(Start());
  KQ.recorder = std::make_unique<AviRecorder>("film.avi", 20);
  RunFrames(2);
  // A recorder alone captures nothing; the mode has to be Recording as well.
  EXPECT_FALSE(std::filesystem::exists(exeFolder.Path() / "avi.bmp"));

  KQ.PlaybackMode = PlaybackMode::Recording;
  RunFrames(12);
  // The player makes 60 ticks a second, so a film of 20 frames a second needs 3 ticks for each
  // frame.
  EXPECT_EQ(KQ.TickFactor, 3);
  const std::vector<Bitmap> frames = RecordedFrames(20);
  ASSERT_EQ(frames.size(), 12u);
  EXPECT_TRUE(PixelIs(frames.back(), {1279, 719}, kGrey, 0));
  RunFrames(1);
  EXPECT_NE(KQ.TickFactor, 3) << "the mode alone does nothing";
}

// Wider than a recorded frame, and not as high.
class FrameCapture : public DeviceTest {
 protected:
  FrameCapture() : DeviceTest({1301, 700}) {
    device().Clear({kBlue});
    device().SetViewport({20, 30, 100, 50});
    // Clear keeps to the viewport, so this paints x 20 to 119 and y 30 to 79 and leaves the rest
    // blue.
    device().Clear({kOrange});
  }

  static Bitmap Expected(platform::Point shift) {
    return PaintBitmap(kDesignSize, [=](int x, int y) {
      // Goes back from the film's coordinates to those of the back buffer, which has no rows
      // outside 0 to 699; such rows stay black.
      x -= shift.x, y -= shift.y;
      if (y < 0 || y >= 700) return kBlack;
      return x >= 20 && x < 120 && y >= 30 && y < 80 ? kOrange : kBlue;
    });
  }
};

TEST_F(FrameCapture, ASnapshotIsABmpFileBesideTheExecutable) {
  SaveBackBuffer("shot.bmp");
  const auto image =
      platform::DecodeImage(platform::ReadFile((exeFolder.Path() / "shot.bmp").string()).value());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->info.fileFormat, platform::ImageFileFormat::Bmp);
  EXPECT_TRUE(PicturesAgree(image->bitmap, Picture(), 0));
}

TEST_F(FrameCapture, TheFilmHoldsTheCornerOrTheCentreAndRepeatsALostFrame) {
  KQ.recorder = std::make_unique<AviRecorder>("film.avi", 30);
  RecordFrame();
  KQ.layout.LayoutMode = true;
  // An empty frame, so that nothing of the first picture can show in the strips above and below
  // the centred one.
  KQ.recorder->frame = Dib(kDesignSize);
  RecordFrame();
  // The capture cannot be written to a folder that does not exist, so the grey picture is lost and
  // the film gets the frame before it again.
  KQ.ExeFolder = exeFolder.Path() / "missing";
  device().Clear({kGrey});
  RecordFrame();

  const std::vector<Bitmap> frames = RecordedFrames(30);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_TRUE(PicturesAgree(frames[0], Expected({}), 0));
  // The centre shifts the picture by (1280 - 1301) / 2, which is -10 in whole numbers, and by (720
  // - 700) / 2, which is 10.
  EXPECT_TRUE(PicturesAgree(frames[1], Expected({-10, 10}), 0));
  EXPECT_TRUE(PicturesAgree(frames[2], frames[1], 0));

  AviRecorder nowhere("missing\\film.avi", 30);
  EXPECT_FALSE(WriteAviFrame(nowhere));
}

}  // namespace
}  // namespace kq::test
