#include <set>
#include <thread>

#include "core/byte_reader.h"
#include "core/camera.h"
#include "core/dialogs.h"
#include "core/files.h"
#include "core/frame_clock.h"
#include "core/message_pump.h"
#include "core/random.h"
#include "core/strings.h"
#include "platform/system/file_system.h"
#include "platform/window/messages.h"
#include "platform/window/virtual_keys.h"
#include "support/device_test.h"

namespace kq::test {
namespace {

using namespace std::chrono_literals;
using platform::Message;
using platform::MessageId;
using testing::ElementsAre;

using Services = LibraryTest;

TEST(FileNames, SplitAtTheLastDot) {
  EXPECT_EQ(FileExtension("a.b.KQV"), "KQV");
  EXPECT_EQ(FileExtension(".hidden"), "");
  EXPECT_EQ(FileExtension("none"), "");
  EXPECT_EQ(StripExtension("a.b.KQV"), "a.b");
  // A name without a dot strips to nothing, not to itself, so a caller has to allow for the empty
  // result.
  EXPECT_EQ(StripExtension("none"), "");
}

TEST(ByteReader, NeverLeavesItsBytes) {
  const FileBytes bytes = ByteWriter().String("表示").Int32(-5).String(std::string(300, 'x')).Int16(7).bytes;
  ByteReader in(bytes);
  EXPECT_EQ(in.String(), "表示");
  // Read as a string, the -5 is a negative length and gives empty text.
  EXPECT_EQ(in.String(), "");
  EXPECT_EQ(in.String().size(), 255);
  // Only the two bytes of the Int16 are left. The bound for records of four bytes is still 1, so a
  // partial record counts.
  EXPECT_EQ(in.BoundCount(INT_MAX, 4), 1);
  EXPECT_FALSE(in.Exhausted());
  int kept = 9;
  // A read that runs past the end leaves its target as it was, and only then does the reader count
  // as exhausted.
  EXPECT_FALSE(in.ReadInto(kept));
  EXPECT_EQ(kept, 9);
  EXPECT_TRUE(in.Exhausted());
}

TEST(Strings, FixedBuffersAreAlwaysTerminated) {
  char16_t wide[3];
  // This size is in bytes, while the 3 given to AnsiToWideChecked counts characters: \"abc\" and
  // its terminator need four. The second byte of 表 is 0x5C, a backslash on its own, so the pair
  // must be converted together.
  EXPECT_EQ(AnsiToWideBytes(wide, "\x95\x5C!", sizeof wide), platform::Result::Ok);
  EXPECT_THAT(wide, ElementsAre(u'表', u'!', 0));
  EXPECT_EQ(AnsiToWideChecked(wide, "abc", 3), platform::Result::Fail);
  char narrow[] = "x";
  // The count includes the terminator, so a count of 1 leaves room for no text.
  EXPECT_EQ(CopyStringN(narrow, "abc", 1), platform::Result::Ok);
  EXPECT_STREQ(narrow, "");
  // In Shift-JIS the text takes 1 + 2 + 2 bytes. The limit of 4 falls inside the last character,
  // which is dropped whole.
  EXPECT_EQ(CutToShiftJisLength("a表示", 4), "a表");
}

TEST(Random, TheWholePartReachesItsLimitAndTheFractionDoesNot) {
  std::set<float> whole;
  for (int i = 0; i < 200; ++i) {
    whole.insert(RandomFloat(2));
    EXPECT_LT(std::fmod(RandomFloat(2.5f), 1), 0.4995f);
  }
  // With 200 draws from three values, the chance that one of them never comes up is negligible.
  EXPECT_THAT(whole, ElementsAre(0, 1, 2));
  EXPECT_EQ(RandomFloat(0.0005f), 0);
  EXPECT_EQ(RandomFloat(NAN), 0);
  EXPECT_GE(RandomFloat(INFINITY), 0);
  EXPECT_EQ(RandomInt(-3), 0);
}

TEST_F(Services, TickFactorSnapsToOneNearASixtiethOfASecond) {
  FakeClock clock;
  ResetFrameClock();
  // The factor is the elapsed time in sixtieths of a second, 13 * 60 / 1000 = 0.78, but 14 and 20
  // ms both give exactly 1. Time that runs backwards gives 0.
  for (const auto& [elapsed, factor] :
       {std::pair{13ms, 0.78f}, {14ms, 1}, {20ms, 1}, {21ms, 1.26f}, {-5ms, 0}}) {
    clock.Sleep(elapsed);
    EXPECT_FLOAT_EQ(MeasureTickFactor(), factor) << elapsed.count();
  }
  clock.Sleep(1s);
  ShowMessageBox("text");
  // The box restarts the frame clock, so neither the second before it nor the time it stood open
  // reaches the next frame.
  EXPECT_EQ(MeasureTickFactor(), 0);
}

TEST_F(Services, TheFileDialogChangesAndRemembersTheFolder) {
  SaveText("Movies/a.kqv", "");
  EXPECT_EQ(OpenFileDialog("KQV", "title"), "");
  EXPECT_EQ(platform::CurrentDirectory(), DataFolder());
  dialogs.chosenFile = DataFolder() / "Movies/a.kqv";
  EXPECT_EQ(OpenFileDialog("KQV", "title"), "a.kqv");
  // The bare name is enough because the dialog has made Movies the current folder.
  EXPECT_TRUE(FileExists("a.kqv"));
  OpenFileDialog("MID", "title");
  EXPECT_EQ(dialogs.fileDialogs[1].folder, DataFolder());
  EXPECT_EQ(dialogs.fileDialogs[2].folder, DataFolder() / "Movies");
  EXPECT_EQ(dialogs.fileDialogs[2].filter, "MID Files (*.MID)");
}

TEST_F(Services, WhileWaitingAnotherThreadsBoxIsShownAndACloseIsHeldBack) {
  // Being static, the list can be used by a lambda that captures nothing; it outlives the test,
  // hence the clear().
  static std::vector<Message> seen;
  seen.clear();
  platform::SetWindowProcedure([](const Message& message) { seen.push_back(message); });
  platform::PostMessage({MessageId::Close});
  platform::PostMessage({MessageId::KeyDown, 'A'});
  // The join returns although no box has been shown: the other thread only leaves its text for the
  // main thread to show while it pumps.
  std::thread([] { ShowMessageBox("from afar"); }).join();
  EXPECT_TRUE(dialogs.texts.empty());
  PumpMessagesUntil([] { return true; });
  EXPECT_THAT(dialogs.texts, ElementsAre("from afar"));
  EXPECT_THAT(seen, ElementsAre(Message{MessageId::KeyDown, 'A'}));
  EXPECT_EQ(platform::PeekMessage(), Message{MessageId::Close});
}

TEST_F(Services, OnlyWhatEndsThePlayerOrReplacesWhatLoadsCutsAWaitShort) {
  static std::vector<Message> seen;
  platform::SetWindowProcedure([](const Message& message) { seen.push_back(message); });
  constexpr int kAsks = 1, kReplaces = 2, kOther = 3;
  SetCommandsDuringLoads([](int command) {
    return command == kAsks       ? DuringLoads::RunAtOnce
           : command == kReplaces ? DuringLoads::CutShort
                                  : DuringLoads::RunAfter;
  });
  const Message key = {MessageId::KeyDown, 'A'}, asks = {MessageId::Command, kAsks},
                replaces = {MessageId::Command, kReplaces}, other = {MessageId::Command, kOther},
                close = {MessageId::Close}, escape = {MessageId::KeyUp, platform::kKeyEscape},
                quit = {MessageId::Quit, 3};
  struct Case {
    std::vector<Message> arriving, dispatched, held;
    bool cutShort;
  };
  // In the fourth case the escape is found behind a command that already cuts the wait short, and
  // it goes to the front while the rest keep their order. In the third, asks is not run, because
  // the close came before it.
  const Case cases[] = {
      {{other, key, asks, other}, {key, asks}, {other, other}, false},
      {{replaces, asks}, {}, {replaces, asks}, true},
      {{other, close, asks}, {}, {close, other, asks}, true},
      {{other, replaces, escape, other}, {}, {escape, other, replaces, other}, true},
      {{escape}, {}, {escape}, true},
      {{quit}, {}, {quit}, true},
  };
  for (const Case& c : cases) {
    seen.clear();
    for (const Message& message : c.arriving) platform::PostMessage(message);
    // The count is never reset between cases, so only its growth is compared: one for a wait cut
    // short, however many messages ask for it.
    const uint64_t cutShorts = CutShortCount();
    EXPECT_EQ(UserIsWaiting(), c.cutShort);
    EXPECT_EQ(CutShortCount() - cutShorts, c.cutShort ? 1 : 0);
    EXPECT_EQ(seen, c.dispatched);
    std::vector<Message> left;
    while (const std::optional<Message> message = platform::PeekMessage()) left.push_back(*message);
    EXPECT_EQ(left, c.held) << "what asks for the end first, and then the others in their order";
  }
}

TEST_F(Services, ABoxPutsBackWhatAsksForTheEndAheadOfTheCommandsThatItHeld) {
  static std::vector<Message> seen;
  seen.clear();
  platform::SetWindowProcedure([](const Message& message) { seen.push_back(message); });
  const Message key = {MessageId::KeyDown, 'A'}, first = {MessageId::Command, 1},
                second = {MessageId::Command, 2}, close = {MessageId::Close};
  for (const Message& message : {first, key, close, second}) platform::PostMessage(message);
  int looks = 0;
  // The predicate ends the loop at its sixth call, which gives it turns enough to meet the four
  // messages.
  platform::RunModalLoop([&] { return ++looks > 5; });
  EXPECT_THAT(seen, ElementsAre(key));
  std::vector<Message> left;
  while (const std::optional<Message> message = platform::PeekMessage()) left.push_back(*message);
  EXPECT_THAT(left, ElementsAre(close, first, second));
}

using Camera = DeviceTest;

TEST_F(Camera, ProjectsToViewportPixels) {
  device().SetTransform(platform::Transform::Projection,
                        platform::MatrixPerspectiveLH(0.2f, 0.2f, 0.1f, 65000));
  SetCameraEye({0, 0, -37.5f});
  const Vector3 corner = ProjectToScreen({18.75f, 37.5f, 0});
  // The point is 37.5 in front of the eye, so x is 18.75 / 37.5 = 0.5 of the half width, pixel 48
  // of 64, and y is 1, the top edge. The z is not divided by the distance: it is about 37.5 - 0.1,
  // the near plane's distance taken off, and turns negative behind the eye.
  EXPECT_NEAR(corner.x, 48, 0.01);
  EXPECT_NEAR(corner.y, 0, 0.01);
  EXPECT_NEAR(corner.z, 37.4, 0.01);
  EXPECT_LT(ProjectToScreen({0, 0, -50}).z, 0);
}

}  // namespace
}  // namespace kq::test
