/*
 * Checks the reading of MIDI files by the times and bytes of their events, then plays tunes
 * through MusicPlay and examines the recorded sound. RawMidi builds files byte by byte, for
 * headers and damage that WriteMidi is not used for. The player tests share tune.mid, whose two
 * notes differ in pitch, so the pitch tells how far the music has come.
 */
#include "media/music.h"

#include <random>

#include "core/library_state.h"
#include "support/library_test.h"
#include "support/listener.h"
#include "support/writers/sound_writer.h"

namespace kq::test {
namespace {

using testing::ElementsAre;

FileBytes RawMidi(int format, int division, const std::vector<FileBytes>& tracks) {
  ByteWriter out;
  // The fields are written as given, so a test can pass a division of zero or one in frames.
  out.Text("MThd").BigEndian32(6).BigEndian16(format).BigEndian16(std::ssize(tracks)).BigEndian16(division);
  for (const FileBytes& track : tracks) out.Text("MTrk").BigEndian32(std::ssize(track)).Raw(track);
  return out.bytes;
}

std::vector<long> Milliseconds(const FileBytes& file) {
  std::vector<long> times;
  // An unreadable file makes value() throw, which fails the test.
  const MidiSequence sequence = ReadMidiFile(file).value();
  for (const MidiEvent& event : sequence.events) times.push_back(std::lround(1000 * event.time.count()));
  return times;
}

TEST(MidiFileTest, TimesEvents) {
  // Note on, then after 100 ticks the same key at velocity 0, which means note off; its status
  // byte is left out and carries over. At 100 ticks a beat and the default 120 beats a minute,
  // that is 500 ms.
  const FileBytes note = {0, 0x90, 60, 100, 100, 60, 0};
  EXPECT_THAT(Milliseconds(RawMidi(1, 100, {note, note})), ElementsAre(0, 0, 500, 500));
  // The tracks of format 2 follow one another, while those of format 1 sound together.
  EXPECT_THAT(Milliseconds(RawMidi(2, 100, {note, note})), ElementsAre(0, 500, 500, 1000));
  // The high byte 0xE7 is -25 and the low byte 0x28 is 40: 1000 ticks a second, so 100 ticks take
  // 100 ms.
  EXPECT_THAT(Milliseconds(RawMidi(0, 0xE728, {note})), ElementsAre(0, 100)) << "25 frames of 40 ticks";

  // Beats last 0.5 s up to beat 2 and 1 s from there. The note runs from beat 1 to beat 3, thus
  // from 0.5 s to 1 + 1 = 2 s, and the end at beat 5 falls at 4 s. The tempo from the second track
  // governs the first.
  const FileBytes slowingDown = WriteMidi({MidiTrack().Note(1, 2, 60).EndAt(5), MidiTrack().Tempo(2, 60)});
  EXPECT_THAT(Milliseconds(slowingDown), ElementsAre(500, 2000));
  EXPECT_NEAR(ReadMidiFile(slowingDown)->length.count(), 4, 1e-6);
}

TEST(MidiFileTest, KeepsMessagesUpToTheDamage) {
  // A system exclusive message, a program change, a text event, a second program change without
  // its status byte, and a note cut off before its velocity. The status must survive the text
  // event, the text is no message to play, and the cut note is dropped: three events.
  const FileBytes track = {0, 0xF0, 5, 0x7E, 0x7F, 9, 1, 0xF7, 0,    0xC1, 5,
                           0, 0xFF, 1, 1,    'x',  0, 6, 0,    0x90, 60};
  const MidiSequence sequence = ReadMidiFile(RawMidi(0, 96, {track})).value();
  ASSERT_EQ(sequence.events.size(), 3u);
  EXPECT_TRUE(std::ranges::equal(sequence.events[0].Message(), FileBytes{0xF0, 0x7E, 0x7F, 9, 1, 0xF7}));
  EXPECT_TRUE(std::ranges::equal(sequence.events[2].Message(), FileBytes{0xC1, 6}));
  EXPECT_FALSE(ReadMidiFile(RawMidi(0, 0, {track})));
  EXPECT_FALSE(ReadMidiFile(WriteTone(440, 0.01)));
}

// A second: 440 Hz, then 659 Hz to the very end.
FileBytes TwoNotes() {
  // Seven semitones above 440 Hz are 440 * 2^(7/12), about 659 Hz.
  return WriteMidi(
      {MidiTrack().Program(kRecorderProgram).Note(0, 1, kConcertAKey).Note(1, 1, kConcertAKey + 7)});
}

class MusicTest : public LibraryTest {
 protected:
  MusicTest() { SaveFile(DataFolder() / "tune.mid", TwoNotes()); }

  Listener ear;
};

TEST_F(MusicTest, PlaysEachNoteAtItsTimeWhateverTheName) {
  SaveFile(DataFolder() / "TUNE2.MID", TwoNotes());
  SaveFile(DataFolder() / "tune.RMI", WrapAsRmid(TwoNotes()));
  for (const char* name : {"tune.mid", "TUNE2.MID", "tune.RMI"}) {
    SCOPED_TRACE(name);
    MusicPlay(name, false);
    const Recording heard = ear.Listen(4.2);
    EXPECT_NEAR(heard.Between(0.38, 0.48).Pitch(), 440, 8);
    EXPECT_NEAR(heard.Between(0.65, 0.75).Pitch(), 659, 8);
    EXPECT_FALSE(heard.Between(1.02, 1.05).IsSilent()) << "the last note dies away";
    EXPECT_TRUE(heard.Between(4.1, 4.2).IsSilent());
  }
}

TEST_F(MusicTest, RepeatsWithoutAGap) {
  constexpr int kWoodBlock = 76;
  constexpr int kReverb = 91;
  SaveFile(DataFolder() / "tick.mid",
           WriteMidi({MidiTrack(kDrumChannel).Control(0, kReverb, 0).Note(0, 0.1, kWoodBlock).EndAt(1)}));
  MusicPlay("tick.mid", true);
  const Recording heard = ear.Listen(5.1);
  const double tick = heard.Between(0, 0.01).Peak();
  EXPECT_GT(tick, 0.01);
  // One beat is 0.5 s, so the eleventh tick is due at 5 s. It must fall within the next 10 ms, so
  // ten repeats may not add up to a longer gap.
  EXPECT_LT(heard.Between(4.9, 4.998).Peak(), tick / 10);
  EXPECT_GT(heard.Between(5, 5.01).Peak(), tick / 2);
}

TEST_F(MusicTest, TheCurrentMusicGoesOnUntilItIsStopped) {
  MusicPlay("tune.mid", true);
  ear.Listen(0.7);
  MusicPlay("tune.mid", true);
  // This is 0.8 to 0.9 s into the tune, in its second note. Had the second call started it again,
  // 440 Hz would be heard.
  EXPECT_NEAR(ear.Listen(0.2).Between(0.1, 0.2).Pitch(), 659, 8);
  MusicStop();
  EXPECT_TRUE(ear.Listen(0.2).Between(0.01, 0.2).IsSilent());
  MusicPlay("tune.mid", true);
  EXPECT_NEAR(ear.Listen(0.2).Between(0.1, 0.2).Pitch(), 440, 8);
}

TEST_F(MusicTest, NoNoteHangsIntoTheNextFile) {
  SaveFile(DataFolder() / "rest.mid", WriteMidi({MidiTrack().EndAt(4)}));
  for (const char* next : {"rest.mid", "missing.mid"}) {
    MusicPlay("tune.mid", true);
    EXPECT_FALSE(ear.Listen(0.3).IsSilent());
    // The tune is cut off in its first note. Neither a file without notes nor a missing one may
    // leave it sounding, and both become the current music.
    MusicPlay(next, true);
    EXPECT_TRUE(ear.Listen(0.5).Between(0.01, 0.5).IsSilent()) << next;
    EXPECT_EQ(KQ.music->CurrentMusic, next);
  }
}

TEST_F(MusicTest, SurvivesEmptyAndDamagedFiles) {
  std::mt19937 random(1);
  for (int round = 0; round < 100; ++round) {
    FileBytes file = round == 0 ? WriteMidi({}) : TwoNotes();
    // Every fourth round leaves the file whole, so intact files are played between damaged ones.
    for (int i = 0; i < round % 4; ++i) file[random() % file.size()] = random();
    SaveFile(DataFolder() / "damaged.mid", file);
    MusicPlay("damaged.mid", true);
    ear.Listen(0.05);
    MusicStop();
  }
}

TEST(SynthesizerTest, IsSilentWithoutASoundFont) {
  platform::Synthesizer synthesizer({"missing.sf2"});
  Recording heard{std::vector<platform::StereoFrame>(4096)};
  synthesizer.Reset();
  synthesizer.Send(FileBytes{0x90, 60, 127});
  synthesizer.Render(heard.frames);
  EXPECT_TRUE(heard.IsSilent());
}

}  // namespace
}  // namespace kq::test
