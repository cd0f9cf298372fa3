/*
 * Plays generated clips, tunes and lists through MediaPlay and judges them by what the listener
 * records: pitch, level and silence in short stretches of time. The end of a file arrives as a
 * message with a serial number; no message loop runs here, so each test fetches it with AwaitStop
 * and hands it to HandleMediaStopped, which closes the file or starts it again. KQ.media holds the
 * state that is checked in between. Other tests count how often files are opened, to show that a
 * file that failed is remembered until it changes.
 */
#include "media/media_window.h"

#include <random>

#include "core/library_state.h"
#include "media/asx_file.h"
#include "platform/system/file_system.h"
#include "platform/system/memory_budget.h"
#include "platform/window/messages.h"
#include "support/clip_writer.h"
#include "support/library_test.h"
#include "support/listener.h"
#include "support/open_count.h"
#include "support/peak_resident.h"
#include "support/pictures.h"
#include "support/writers/sound_writer.h"

namespace kq::test {
namespace {

using namespace std::chrono_literals;
using RealClock = std::chrono::steady_clock;
using testing::ElementsAre;

constexpr size_t kMiB = 1 << 20;
constexpr platform::Argb kRed = 0xFFFF0000;
constexpr platform::Argb kBlue = 0xFF0000FF;
// The change at 0.6 s shows in the picture and in the sound at once, and the whole lasts 1.2 s.
const std::vector<Shot> kTwoShots = {{0.6, kRed, 440}, {0.6, kBlue, 880}};

// The serial number in the next stop notification.
std::optional<int> AwaitStop(std::chrono::milliseconds patience = 10s) {
  // Looks about once a millisecond and passes over messages of other kinds. When the patience runs
  // out the result is empty, so a caller that uses value() fails with an exception instead of
  // hanging.
  for (const auto deadline = RealClock::now() + patience; RealClock::now() < deadline;) {
    const std::optional<platform::Message> message = platform::PeekMessage();
    if (message && message->id == platform::MessageId::MediaStopped) return message->param;
    std::this_thread::sleep_for(1ms);
  }
  return std::nullopt;
}

TEST(AsxFileTest, ReadsLooselyWrittenLists) {
  // The entry inside the comment must not count, nor the one that holds only an entryref, nor the
  // last, whose tag is cut off. The others have mixed case, a stray attribute, an entity and
  // values with single quotes or none. Two references in one entry stay together as alternatives.
  const std::string_view list = R"(<ASX version="3.0"><!-- <entry><ref href="no.wmv"/></entry> -->
    <Entry><Title>a > b</Title><REF  HREF = "表 &amp; 裏.wmv" /><ref x href='spare.wmv'></Entry>
    <entry><entryref href="other.asx"/></entry> <ENTRY><Ref href=bare.mp3></ENTRY><entry><ref href=)";
  const auto expected = ElementsAre(AsxEntry{{"表 & 裏.wmv", "spare.wmv"}}, AsxEntry{{"bare.mp3"}});
  EXPECT_THAT(ReadAsx(FileBytes(list.begin(), list.end())), expected);
  EXPECT_THAT(ReadAsx(ByteWriter().Text(list).bytes), expected);
}

TEST(RefusedFilesTest, HoldsEachFileAsItStoodAndForgetsTheOldestPastItsBound) {
  RefusedFiles refused;
  const auto file = [](uint64_t inode, uint64_t bytes = 10) {
    return platform::FileStanding{.device = 1, .inode = inode, .bytes = bytes};
  };
  for (uint64_t inode = 0; inode < RefusedFiles::kMostFiles; ++inode) refused.Add(file(inode));
  EXPECT_TRUE(refused.Hold(file(0)));
  EXPECT_TRUE(refused.Hold(file(RefusedFiles::kMostFiles - 1)));
  EXPECT_FALSE(refused.Hold(file(1, 11)));

  // A file is known by its inode but held as it stood: once inode 1 is added with 11 bytes, its
  // earlier standing of 10 bytes no longer matches.
  refused.Add(file(1, 11));
  EXPECT_FALSE(refused.Hold(file(1)));
  EXPECT_TRUE(refused.Hold(file(1, 11)));

  // One file more than the bound pushes out inode 0, the first that was added.
  refused.Add(file(RefusedFiles::kMostFiles));
  EXPECT_FALSE(refused.Hold(file(0)));
  EXPECT_TRUE(refused.Hold(file(1, 11)));
  EXPECT_TRUE(refused.Hold(file(RefusedFiles::kMostFiles)));
  refused.Forget();
  EXPECT_FALSE(refused.Hold(file(1, 11)));
}

// The listener takes the place of a sound device and draws the sound as it listens.
// SilentMediaTest below goes without one.
class MediaTest : public LibraryTest {
 protected:
  Listener ear;
};

TEST_F(MediaTest, PlaysTheSoundOfEveryKindOfFileAndReportsItsEnd) {
  SaveClip("a.AVI", ClipKind::Avi, kTwoShots);
  SaveClip("a.MPG", ClipKind::Mpg, kTwoShots);
  SaveClip("a.WMV", ClipKind::Wmv, kTwoShots);
  SaveClip("b.avi", ClipKind::Avi, kTwoShots);
  SaveClip("a.MP3", ClipKind::Mp3, kTwoShots);
  SaveClip("a.WMA", ClipKind::Wma, kTwoShots);
  const Signal octaveJump = [](double time) { return Sine(time < 0.6 ? 440 : 880)(time); };
  SaveFile(DataFolder() / "a.WAV", WriteWave({.seconds = 1.2, .left = octaveJump, .rate = 8000, .bits = 8}));
  // The flag follows the spelling of the name, not the content: a.AVI and b.avi hold the same
  // clip, yet only the upper-case extension counts as a video.
  const std::pair<const char*, bool> cases[] = {{"a.AVI", true},  {"a.MPG", true},  {"a.WMV", true},
                                                {"b.avi", false}, {"a.MP3", false}, {"a.WMA", false},
                                                {"a.WAV", false}};
  for (const auto& [name, isVideo] : cases) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(MediaPlay(name, false));
    EXPECT_EQ(VideoPlaying(), isVideo);
    // Both stretches keep clear of the change at 0.6 s, which leaves room for a codec's delay.
    const Recording heard = ear.Listen(1.1);
    EXPECT_NEAR(heard.Between(0.45, 0.55).Level(440), 0.25, 0.03);
    EXPECT_NEAR(heard.Between(0.68, 0.78).Level(880), 0.25, 0.03);
    // Only 1.1 of 1.2 s has been heard. Waiting 120 ms of real time would pass the end if the
    // clock on the wall moved the sound, so no stop may come yet.
    EXPECT_FALSE(AwaitStop(120ms));

    ear.Listen(0.3);
    HandleMediaStopped(AwaitStop().value());
    EXPECT_FALSE(KQ.media->MediaWindow);
    EXPECT_FALSE(VideoPlaying());
  }
}

TEST_F(MediaTest, PicturesAreDueWhenTheirSoundIs) {
  for (const ClipKind kind : {ClipKind::Avi, ClipKind::Mpg, ClipKind::Wmv}) {
    SaveClip("clip", kind, kTwoShots);
    const auto pictures = platform::PictureDecoder::Open("clip");
    ASSERT_TRUE(pictures);
    std::optional<platform::Seconds> due;
    // Stops at the first picture that is no longer red, which leaves its time in due. If the clip
    // ended first, due would be empty and value() below would throw. The tolerance of 8 allows for
    // lossy codecs.
    while ((due = pictures->Advance()) && ColorsAgree(pictures->Picture({33, 17})->At(32, 16), kRed, 8))
      continue;
    EXPECT_TRUE(PixelIs(*pictures->Picture({16, 16}), {8, 8}, kBlue, 8));

    ASSERT_TRUE(MediaPlay("clip", false));
    const Recording heard = ear.Listen(1);
    const double cut = due.value().count();
    // With the cut at 0.6 s these stretches are 0.49 to 0.54 s and 0.66 to 0.71 s, so sound and
    // picture may differ by little more than 60 ms.
    EXPECT_NEAR(heard.Between(cut - 0.11, cut - 0.06).Pitch(), 440, 8);
    EXPECT_NEAR(heard.Between(cut + 0.06, cut + 0.11).Pitch(), 880, 8);
  }
}

TEST_F(MediaTest, AMidiFileLoopsEvenAfterAChangeOfDirectory) {
  SaveFile(DataFolder() / "tune.MID",
           WriteMidi({MidiTrack().Program(kRecorderProgram).Note(0.5, 0.5, kConcertAKey)}));
  ASSERT_TRUE(MediaPlay("tune.mid", true));
  // The file was opened by a relative name, and each restart must still reach it now that such
  // names start from another folder.
  std::filesystem::current_path(exeFolder.Path());
  for (int run = 0; run < 3; ++run) {
    // Note positions are in beats of half a second: the note starts at 0.25 s and ends with the
    // file at 0.5 s. Listening for 0.52 s therefore runs just past the end and brings the stop.
    const Recording heard = ear.Listen(0.52);
    EXPECT_TRUE(heard.Between(0.01, 0.24).IsSilent());
    EXPECT_NEAR(heard.Between(0.4, 0.5).Pitch(), 440, 8);
    HandleMediaStopped(AwaitStop().value());
  }
  // One line for the call above and one for each of the three restarts.
  EXPECT_THAT(log.Lines(), testing::Contains("MediaPlay tune.mid").Times(4));
}

TEST_F(MediaTest, AListPlaysItsLocalFilesInTurn) {
  SaveFile(DataFolder() / "list/音/one.wav", WriteTone(500, 0.3));
  SaveFile(DataFolder() / "two.wav", WriteTone(700, 0.3));
  // References are resolved from the list's own folder, with either slash and in any case. The
  // list's reference to itself, the address and the missing file are passed over. Within an entry
  // only the first reference that plays is used, so two.wav is heard once, from the last entry:
  // 0.3 s at 500 Hz, then 0.3 s at 700 Hz.
  SaveText(DataFolder() / "list/all.ASX", R"(<asx><entry><ref href="all.ASX"/></entry>
    <entry><ref href="mms://localhost/one"/><ref href="音\ONE.WAV"/><ref href="..\two.wav"/></entry>
    <entry><ref href="missing.wav"/></entry><entry><ref href="../two.wav"/></entry></asx>)");
  ASSERT_TRUE(MediaPlay("list\\all.ASX", false));
  EXPECT_TRUE(VideoPlaying());
  const Recording heard = ear.Listen(0.7);
  EXPECT_NEAR(heard.Between(0.2, 0.3).Pitch(), 500, 8);
  EXPECT_NEAR(heard.Between(0.3, 0.4).Pitch(), 700, 8);
  EXPECT_TRUE(heard.Between(0.61, 0.7).IsSilent());
  EXPECT_TRUE(AwaitStop());
}

TEST_F(MediaTest, NoNameOrListIsTakenForAUrl) {
  const std::string tone = DataFolder() / "tone.wav";
  SaveFile(tone, WriteTone(440, 0.3));
  SaveText(DataFolder() / "url.asx", "<asx><entry><ref href='file://" + tone + "'/></entry></asx>");
  SaveText(DataFolder() / "concat.avi", "ffconcat version 1.0\nfile tone.wav\n");
  SaveText(DataFolder() / "hls.m3u8",
           "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\ntone.wav\n#EXT-X-ENDLIST\n");
  // A media library could read these as protocols, playlists or devices and reach tone.wav or
  // something endless. Each must be refused, though its name still becomes the current one.
  for (const char* name : {"file:tone.wav", "concat:tone.wav|tone.wav", "pipe:0", "url.asx", "concat.avi",
                           "hls.m3u8", "/dev/zero", ""}) {
    EXPECT_FALSE(MediaPlay(name, true)) << name;
    EXPECT_EQ(KQ.media->CurrentMedia, name);
  }

  // A real file may have such a name. It sounds at 600 Hz, so hearing 440 Hz would mean that the
  // name had been read as a protocol for tone.wav.
  SaveFile(DataFolder() / "concat:tone.wav", WriteTone(600, 0.3));
  ASSERT_TRUE(MediaPlay("concat:tone.wav", false));
  EXPECT_NEAR(ear.Listen(0.1).Pitch(), 600, 8);
}

TEST_F(MediaTest, OnlyTheEndOfTheOpenFileCounts) {
  SaveFile(DataFolder() / "tone.wav", WriteTone(440, 0.3));
  MediaPlay("tone.wav", true);
  ear.Listen(0.1);
  MediaClose();
  EXPECT_TRUE(ear.Listen(0.4).Between(0.01, 0.4).IsSilent());
  // A file closed before its end sends no stop, even after more time than it had left.
  EXPECT_FALSE(AwaitStop(150ms));

  MediaPlay("tone.wav", true);
  ear.Listen(0.4);
  // This stop was sent before the close but is handled after it, so it must not start the looping
  // file again.
  const int stale = AwaitStop().value();
  MediaClose();
  HandleMediaStopped(stale);
  EXPECT_FALSE(KQ.media->MediaWindow);

  MediaPlay("tone.wav", false);
  // The old number does not match the file that is open now, which has to play on.
  HandleMediaStopped(stale);
  EXPECT_NEAR(ear.Listen(0.1).Pitch(), 440, 8);
  // A failed start also closes what was playing before.
  EXPECT_FALSE(MediaPlay("missing.AVI", true));
  EXPECT_FALSE(KQ.media->MediaWindow || VideoPlaying());
}

TEST_F(MediaTest, AFileOfNoLengthDoesNotLoop) {
  for (const FileBytes& file : {WriteMidi({MidiTrack()}), WriteTone(440, 0)}) {
    SaveFile(DataFolder() / "empty", file);
    // Such a file may be refused at once or may start and stop directly. In both cases the loop
    // must end here, or it would restart without pause.
    if (MediaPlay("empty", true)) HandleMediaStopped(AwaitStop().value());
    EXPECT_FALSE(KQ.media->MediaWindow);
  }
}

// Pictures far beyond the cap, refused as the file is opened, and pictures that the budget cannot spare,
// refused as they are decoded: either way the file costs little, and a movie's restarts do not open it again.
TEST_F(MediaTest, AFileThatPlaysNothingIsNotOpenedAgainUntilItChanges) {
  SaveClaimingClip("claim.AVI", {.tracks = {ClaimingCodec::H264, ClaimingCodec::Mjpeg, ClaimingCodec::Mpeg2},
                                 .claimed = {16000, 16000}});
  SaveClaimingClip("large.AVI", {.tracks = {ClaimingCodec::H264}, .claimed = {4096, 4096}});
  // A picture of 4096 by 4096 has 16 Mi pixels, so even at one byte each it would use up all that
  // is left, and real formats need more.
  platform::SetMemoryBudget(platform::MemoryInUse() + 16 * kMiB);
  for (const char* name : {"claim.AVI", "large.AVI"}) {
    SCOPED_TRACE(name);
    ResetPeakResident();
    const size_t before = PeakResident();
    if (MediaPlay(name, true)) HandleMediaStopped(AwaitStop().value());
    EXPECT_FALSE(KQ.media->MediaWindow);
    // Counting starts after the first attempt, so the restarts alone are measured.
    const OpenCount opens(name);
    for (int restart = 0; restart < 3; ++restart) EXPECT_FALSE(MediaPlay(name, true));
    EXPECT_FALSE(KQ.media->MediaWindow || VideoPlaying());
    EXPECT_EQ(opens.Take(), 0);
    EXPECT_LT(PeakResident() - before, 20 * kMiB + kFreedButResident);
  }
  // The budget outlives this test's files, so it is put back before a clip that should play.
  platform::SetMemoryBudget(platform::DefaultMemoryBudget());

  // The same name with new content is a changed file, so the refusal no longer holds.
  SaveClip("claim.AVI", ClipKind::Avi, kTwoShots);
  EXPECT_TRUE(MediaPlay("claim.AVI", true));
}

// The entries of a looping list that play nothing are opened once while they stay as they were, wherever
// they stand, and the others play in their order at every loop. One that is mended plays at the next loop.
TEST_F(MediaTest, AListOpensItsEntriesThatPlayNothingOnce) {
  SaveFile(DataFolder() / "one.wav", WriteTone(500, 0.2));
  SaveFile(DataFolder() / "two.wav", WriteTone(700, 0.2));
  SaveClaimingClip(DataFolder() / "claim.AVI", {.tracks = {ClaimingCodec::H264}, .claimed = {16000, 16000}});
  std::string list = "<asx>";
  for (const char* entry : {"claim.AVI", "one.wav", "claim.AVI", "two.wav"}) {
    // Two runs of the damaged entry and the two tones fill the list to its bound: with a bound of
    // 100 that is 49 + 1 + 49 + 1.
    const int times = std::string_view(entry) == "claim.AVI" ? kMostAsxReferences / 2 - 1 : 1;
    for (int i = 0; i < times; ++i) list += std::string("<entry><ref href='") + entry + "'/></entry>";
  }
  SaveText(DataFolder() / "list.ASX", list + "</asx>");
  const OpenCount opens(DataFolder() / "claim.AVI");
  ASSERT_TRUE(MediaPlay("list.ASX", true));
  for (int loop = 0; loop < 5; ++loop) {
    SCOPED_TRACE(loop);
    const Recording heard = ear.Listen(0.4);
    EXPECT_NEAR(heard.Between(0.05, 0.15).Pitch(), 500, 8);
    EXPECT_NEAR(heard.Between(0.25, 0.35).Pitch(), 700, 8);
    HandleMediaStopped(AwaitStop().value());
  }
  // Once for its pictures, once more for their sizes, and once for its sound.
  EXPECT_LE(opens.Take(), 3);

  ear.Listen(0.4);
  // The stop is fetched first and handled only after the file is mended, so the change falls
  // between two loops. The mended clip heads the list, hence 440 Hz at once.
  const int stopped = AwaitStop().value();
  SaveClip(DataFolder() / "claim.AVI", ClipKind::Avi, {{0.2, kRed, 440}});
  HandleMediaStopped(stopped);
  EXPECT_NEAR(ear.Listen(0.15).Between(0.05, 0.1).Pitch(), 440, 8);
}

// Movies in a ring, each with a list of other damaged files: together they name more than one list holds, and
// each file is probed at the first turn alone.
TEST_F(MediaTest, ARingOfListsProbesEachOfItsFilesThatPlayNothingOnce) {
  std::filesystem::create_directory(DataFolder() / "ring");
  constexpr int kLists = 3;
  for (int list = 0; list < kLists; ++list) {
    std::string text = "<asx>";
    // Each list is full by itself, so a memory with room for only one list's files would have lost
    // the first by the second turn.
    for (size_t entry = 0; entry < kMostAsxReferences; ++entry) {
      const std::string name = "ring/" + std::to_string(list) + "-" + std::to_string(entry) + ".wav";
      SaveText(DataFolder() / name, "RIFF and nothing of a wave");
      text += "<entry><ref href='" + name + "'/></entry>";
    }
    SaveText(DataFolder() / (std::to_string(list) + ".ASX"), text + "</asx>");
  }
  const OpenCount opens(DataFolder() / "ring");
  for (int turn = 0; turn < 3; ++turn) {
    for (int list = 0; list < kLists; ++list) {
      SCOPED_TRACE(testing::Message() << "turn " << turn << ", list " << list);
      EXPECT_FALSE(MediaPlay(std::to_string(list) + ".ASX", true));
      const int opened = opens.Take();
      if (turn == 0) {
        EXPECT_GE(opened, static_cast<int>(kMostAsxReferences));
      } else {
        // Take must start the count anew, as these zeros follow a turn with many opens.
        EXPECT_EQ(opened, 0);
      }
    }
  }
}

// The list stays as it was when its one entry is mended: it plays from its next start on.
TEST_F(MediaTest, AMendedEntryOfAListThatPlayedNothingPlays) {
  SaveText(DataFolder() / "entry.wav", "RIFF and nothing of a wave");
  SaveText(DataFolder() / "list.ASX", "<asx><entry><ref href='entry.wav'/></entry></asx>");
  EXPECT_FALSE(MediaPlay("list.ASX", true));
  // The second start fails on what was remembered, and that memory must not outlast the mending
  // below.
  EXPECT_FALSE(MediaPlay("list.ASX", true));
  SaveFile(DataFolder() / "entry.wav", WriteTone(440, 0.3));
  ASSERT_TRUE(MediaPlay("list.ASX", true));
  EXPECT_NEAR(ear.Listen(0.2).Between(0.05, 0.15).Pitch(), 440, 8);
}

TEST_F(MediaTest, SurvivesDamagedFiles) {
  std::mt19937 random(1);
  for (const ClipKind kind : {ClipKind::Avi, ClipKind::Mpg, ClipKind::Wmv, ClipKind::Mp3}) {
    SaveClip("whole", kind, kTwoShots);
    // The fixed seed damages the files alike at every run. Round 0 only cuts the file short; round
    // 19 overwrites up to 190 bytes and keeps the length. There is nothing to expect but that the
    // test gets through.
    for (int round = 0; round < 20; ++round) {
      FileBytes file = platform::ReadFile("whole").value();
      for (int i = 0; i < 10 * round; ++i) file[random() % file.size()] = random();
      if (round % 2 == 0) file.resize(random() % file.size());
      // The file about to be overwritten may still be open from the last round.
      MediaClose();
      SaveFile(DataFolder() / "damaged", file);
      if (MediaPlay("damaged", false)) ear.Listen(1);
    }
  }
}

using SilentMediaTest = LibraryTest;

TEST_F(SilentMediaTest, FilesTakeTheirTimeWithoutASoundDevice) {
  SaveClip("sound.AVI", ClipKind::Avi, {{0.4, kRed, 440}});
  SaveClip("silent.AVI", ClipKind::SilentAvi, {{0.4, kRed}});
  // At half a second a beat, 0.8 beats last 0.4 s like the two clips. With no listener real time
  // has to pass, and the check below allows 10 ms less.
  SaveFile(DataFolder() / "tune.mid", WriteMidi({MidiTrack().Note(0, 0.8, kConcertAKey)}));
  for (const char* name : {"sound.AVI", "silent.AVI", "tune.mid"}) {
    const RealClock::time_point start = RealClock::now();
    ASSERT_TRUE(MediaPlay(name, true));
    EXPECT_TRUE(AwaitStop()) << name;
    EXPECT_GT(RealClock::now() - start, 390ms) << name;
  }
}

}  // namespace
}  // namespace kq::test
