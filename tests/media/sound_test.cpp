/*
 * Checks first how wave files are parsed, then how the sound player mixes, loops and replaces
 * sounds. SoundLoad fills a numbered slot and SoundPlay starts it with the loop, pan and volume
 * set in KQ.soundPlayer at that moment. The recordings are measured by level at given frequencies,
 * so sounds that overlap can be told apart.
 */
#include "media/sound.h"

#include <thread>

#include "core/library_state.h"
#include "platform/system/memory_budget.h"
#include "support/library_test.h"
#include "support/listener.h"
#include "support/writers/sound_writer.h"

namespace kq::test {
namespace {

using testing::ElementsAre;

// The tag 0xFFFE marks the extensible format, but the chunk ends without the extension. The parser
// is expected to report plain PCM, tag 1.
const FileBytes kStereoFormat =
    ByteWriter().Int16(0xFFFE).Int16(2).Int32(8000).Int32(32000).Int16(4).Int16(16).bytes;
const FileBytes kFormatChunk = RiffChunkBytes("fmt ", kStereoFormat);
const FileBytes kDataChunk = RiffChunkBytes("data", {1, 2, 3, 4});

TEST(WaveFileTest, FindsFormatAndSamplesAmongOtherChunks) {
  // Three bytes of data with no pad byte after them. RIFF asks for one, so both forms occur below
  // and the parser must find the next chunk in either.
  const FileBytes odd = RiffChunkBytes("LIST", {9, 9, 9});
  // In the last case the size -1 claims far more than the four bytes that follow, and the data
  // ends with the file. Written low byte first, 0x04030201 gives 1, 2, 3, 4.
  const std::pair<const char*, FileBytes> cases[] = {
      {"after an odd chunk", RiffFile("WAVE", {odd, kFormatChunk, kDataChunk})},
      {"after a padded one", RiffFile("WAVE", {kFormatChunk, odd, {0}, kDataChunk})},
      {"any id that begins with fmt", RiffFile("WAVE", {RiffChunkBytes("fmtX", kStereoFormat), kDataChunk})},
      {"the first data", RiffFile("WAVE", {kFormatChunk, kDataChunk, RiffChunkBytes("data", {5, 6})})},
      {"data cut short",
       RiffFile("WAVE", {kFormatChunk, ByteWriter().Text("data").Int32(-1).Int32(0x04030201).bytes})},
  };
  for (const auto& [name, file] : cases) {
    SCOPED_TRACE(name);
    WaveData wave;
    ASSERT_TRUE(FillWaveData(wave, file));
    EXPECT_THAT(wave.format, testing::FieldsAre(1, 2, 8000, 32000, 4, 16, 0));
    EXPECT_THAT(wave.data, ElementsAre(1, 2, 3, 4));
  }
}

TEST(WaveFileTest, RefusesWhatIsNoSound) {
  // With its header of 8 bytes, a chunk of size -8 would advance by 0 in 32-bit arithmetic, and
  // the search would never end.
  const FileBytes endless = ByteWriter().Text("JUNK").Int32(-8).bytes;
  for (const FileBytes& file :
       {FileBytes{}, RiffFile("AVI ", {kFormatChunk, kDataChunk}), RiffFile("WAVE", {kFormatChunk}),
        RiffFile("WAVE", {kDataChunk, kFormatChunk}),
        RiffFile("WAVE", {kFormatChunk, endless, kDataChunk})}) {
    EXPECT_FALSE(ParseWaveFile(file));
  }
}

class SoundTest : public LibraryTest {
 protected:
  // All slots are loaded through one file that is overwritten each time, so a slot must keep its
  // own samples. The name differs in case from the saved one.
  void Load(int index, const FileBytes& file) {
    SaveFile(DataFolder() / "sound.wav", file);
    ASSERT_TRUE(SoundLoad(index, "SOUND.WAV"));
  }

  Listener ear;
};

TEST_F(SoundTest, PlaysEveryFormatAtItsPitchLevelAndLength) {
  for (const auto& [rate, bits, stereo] :
       {std::tuple(8000, 8, false), {11025, 8, true}, {37123, 16, false}, {96000, 16, true}}) {
    SCOPED_TRACE(rate);
    Load(99, WriteWave({0.3, Sine(440), stereo ? Sine(660) : nullptr, rate, bits}));
    EXPECT_TRUE(SoundPlay(99));
    const Recording heard = ear.Listen(0.4);
    // The last 0.1 s of the sound shows that it keeps its full length, and the silence after it
    // that it is no longer. Mono must reach both ears alike.
    const Recording end = heard.Between(0.2, 0.3);
    EXPECT_NEAR(end.Left().Level(440), 0.25, 0.01);
    EXPECT_NEAR(end.Right().Level(stereo ? 660 : 440), 0.25, 0.01);
    EXPECT_NEAR(end.Left().Level(660), 0, 0.01);
    EXPECT_TRUE(heard.Between(0.31, 0.4).IsSilent());
  }
}

TEST_F(SoundTest, SevenOverlapAndTheEighthCutsOffTheOldest) {
  const auto pitch = [](int index) { return 300 + 100 * index; };
  // At a level of 0.1 each, even eight sounds add up to 0.8 and do not clip.
  for (int i = 0; i < 8; ++i) Load(i, WriteTone(pitch(i), 1, 0.1));

  SoundPlay(0);
  // The first one-shot goes into this buffer.
  EXPECT_TRUE(KQ.soundPlayer->buffers[2]);
  for (int i = 1; i < 7; ++i) SoundPlay(i);
  const Recording seven = ear.Listen(0.2);
  SoundPlay(7);
  const Recording eight = ear.Listen(0.2);
  for (int i = 0; i < 8; ++i) {
    EXPECT_NEAR(seven.Level(pitch(i)), i == 7 ? 0 : 0.1, 0.01) << i;
    EXPECT_NEAR(eight.Level(pitch(i)), i == 0 ? 0 : 0.1, 0.01) << i;
  }
}

TEST_F(SoundTest, ASoundOverlapsItselfAndOutlastsItsSlot) {
  Load(1, WriteTone(440, 0.5));
  SoundPlay(1);
  SoundPlay(1);
  Load(1, WriteTone(880, 0.5));
  // Two copies at 0.25 in step add up to 0.5, and loading other samples into the slot does not
  // touch them.
  EXPECT_NEAR(ear.Listen(0.2).Level(440), 0.5, 0.02);
}

TEST_F(SoundTest, ALoopOutlastsOneShotsUntilTheNextLoop) {
  Load(1, WriteTone(400, 0.1));
  Load(2, WriteTone(600, 0.1, 0.05));
  KQ.soundPlayer->SoundLoop = true;
  SoundPlay(1);
  KQ.soundPlayer->SoundLoop = false;
  // One more than the seven that can overlap, so a one-shot has to give way, but never the loop.
  for (int i = 0; i < 8; ++i) SoundPlay(2);
  EXPECT_NEAR(ear.Listen(1).Between(0.5, 1).Level(400), 0.25, 0.01);

  KQ.soundPlayer->SoundLoop = true;
  SoundPlay(2);
  const Recording replaced = ear.Listen(0.5);
  EXPECT_NEAR(replaced.Level(400), 0, 0.005);
  EXPECT_NEAR(replaced.Level(600), 0.05, 0.005);
}

TEST_F(SoundTest, PanAndVolumeAreHundredthsOfADecibel) {
  Load(1, WriteTone(440, 0.2, 0.8));
  // 2000 hundredths are 20 dB, which leaves a tenth on the left. The volume of -6.02 dB halves
  // both sides: 0.8 becomes 0.4 on the right and 0.04 on the left.
  KQ.soundPlayer->SoundPan = 2000;
  KQ.soundPlayer->SoundVolume = -602;
  SoundPlay(1);
  const Recording heard = ear.Listen(0.2);
  EXPECT_NEAR(heard.Right().Level(440), 0.4, 0.01);
  EXPECT_NEAR(heard.Left().Level(440), 0.04, 0.005);
}

TEST_F(SoundTest, AFailedLoadEmptiesTheSlot) {
  SaveText(DataFolder() / "text.wav", "no sound at all");
  for (const char* name : {"missing.wav", "text.wav"}) {
    Load(1, WriteTone(440, 0.1));
    EXPECT_FALSE(SoundLoad(1, name));
    EXPECT_FALSE(SoundPlay(1));
  }
  // The whole log is compared: a missing file is reported, while one that is no sound fails
  // without a line.
  EXPECT_THAT(log.Lines(), ElementsAre("*** ERROR *** missing.wav Loadできませんでした。"));
  for (const int index : {-1, 100}) {
    EXPECT_FALSE(SoundLoad(index, "sound.wav"));
    EXPECT_FALSE(SoundPlay(index));
  }
}

TEST_F(SoundTest, AbsurdFormatsPlayNothing) {
  const std::vector<uint8_t> samples(1000, 0x70);
  // In turn: no channels, a rate of zero, an enormous rate, four bits a sample, and one byte where
  // a stereo frame needs four.
  for (const WaveData& wave :
       {WaveData{{1, 0, 8000, 0, 0, 16}, samples}, WaveData{{1, 1, 0, 0, 0, 16}, samples},
        WaveData{{1, 1, 0xFFFFFFFF, 0, 0, 16}, samples}, WaveData{{1, 1, 8000, 0, 0, 4}, samples},
        WaveData{{1, 2, 8000, 0, 0, 16}, {1}}}) {
    EXPECT_TRUE(Failed(PlayWave(wave, 0, 0, false)));
  }
  EXPECT_TRUE(ear.Listen(0.1).IsSilent());
}

TEST_F(SoundTest, ASoundPlaysOnlyWhenTheBudgetCanSpareItAsItIsPlayed) {
  // Eight-bit mono: four times its bytes once it is converted, and as much again in the audio library.
  Load(1, WriteWave({0.3, Sine(440), nullptr, 8000, 8}));
  // 0.3 s at 8000 samples and 4 bytes each is 9600 bytes. Room for that once is too little, and
  // room for it twice is enough.
  const size_t played = 0.3 * 8000 * 4;
  platform::SetMemoryBudget(platform::MemoryInUse() + played);
  SoundPlay(1);
  EXPECT_TRUE(ear.Listen(0.2).IsSilent());
  platform::SetMemoryBudget(platform::MemoryInUse() + 2 * played);
  EXPECT_TRUE(SoundPlay(1));
  EXPECT_NEAR(ear.Listen(0.2).Level(440), 0.25, 0.02);
  platform::SetMemoryBudget(platform::DefaultMemoryBudget());
}

TEST_F(SoundTest, ModelSoundsLoadOnAnotherThreadAndNeverPlay) {
  SaveFile(DataFolder() / "step.wav", WriteTone(440, 0.1));
  std::jthread([] { EXPECT_TRUE(ModelSoundLoad(255, 99, "step.wav")); }).join();
  // The key is 255 * 100 + 99. A sound number of 100 would run into the next model's keys, and is
  // refused below.
  EXPECT_EQ(KQ.soundPlayer->ModelSoundTable.at(25599).data.size(), 4410u);
  EXPECT_FALSE(SoundPlay(99));
  EXPECT_FALSE(ModelSoundLoad(-1, 1, "step.wav"));
  EXPECT_FALSE(ModelSoundLoad(0, 100, "step.wav"));
}

using NoSoundDeviceTest = LibraryTest;

TEST_F(NoSoundDeviceTest, LoadingSucceedsAndNothingPlays) {
  // Without a device the file is not even looked for, yet the slot number is still checked.
  EXPECT_TRUE(SoundLoad(1, "missing.wav"));
  EXPECT_TRUE(ModelSoundLoad(0, 1, "missing.wav"));
  EXPECT_FALSE(SoundLoad(100, "missing.wav"));
  EXPECT_FALSE(SoundPlay(1));
}

}  // namespace
}  // namespace kq::test
