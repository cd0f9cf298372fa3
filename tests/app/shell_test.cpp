/*
 * Runs the whole player under a fake clock, from its start to its end, and checks how its loop
 * shares out time: how ticks follow the clock, when waiting messages go before work that is owed,
 * and when a lost or resized device is reset. A test saves a movie or program if it needs one,
 * calls Start, then goes on with RunFrames, RunIdlePass or MessageLoop. SlowLog makes work cost
 * time, and the two dialog classes let things happen while a box is up. The tests of the font, the
 * snap and the cursor call their functions without starting the player.
 */
#include "app/device_commands.h"
#include "app/device_cursor.h"
#include "app/display_device.h"
#include "app/framework.h"
#include "app/framework_error.h"
#include "app/menu.h"
#include "app/message_loop.h"
#include "core/camera.h"
#include "core/image_table.h"
#include "core/light.h"
#include "core/scene.h"
#include "platform/system/file_system.h"
#include "platform/window/messages.h"
#include "platform/window/pointer.h"
#include "support/fake_graphics.h"
#include "support/player_test.h"
#include "support/writers/animation_writer.h"
#include "support/writers/byte_writer.h"
#include "support/writers/picture_writer.h"
#include "support/writers/program_writer.h"

namespace kq::test {
namespace {

using namespace std::chrono_literals;
using platform::DeviceType;
using platform::MessageId;
using platform::Result;
using testing::ElementsAre;
using testing::HasSubstr;

// A log line costs the clock `cost`, as though the work that writes it were slow.
class SlowLog : public LogListBox {
 public:
  SlowLog(FakeClock& clock, std::chrono::milliseconds cost, LogListBox& usual)
      : clock_(clock), cost_(cost), usual_(usual) {
    // From here on the log's lines come through this object, until the destructor puts the usual
    // list back. It must therefore go before that list does.
    SetLogListBox(this);
  }
  ~SlowLog() override { SetLogListBox(&usual_); }
  void AddLine(int number, const std::string& line) override {
    clock_.Sleep(cost_);
    usual_.AddLine(number, line);
  }

 private:
  FakeClock& clock_;
  std::chrono::milliseconds cost_;
  LogListBox& usual_;
};

// A box that comes up in the middle of a frame. Meanwhile the window is resized, painted while a menu is
// open, and asked for a command.
class BoxInAFrame : public FakeDialogs {
 public:
  platform::Answer MessageBox(const platform::MessageBoxDesc& desc) override {
    // Taken before anything is disturbed, to be compared once the loop is over.
    const uint64_t draws = KQ.device->DrawCallCount();
    const platform::Size backBuffer = Framework.backBuffer.size;
    // Asks for a height that does not fit the width. Of the 716, 700 are left for the client area,
    // and 700 × 9 / 16 is 393.75, so the snap gives 394.
    KQ.window->MoveWindow({0, 0, 716, 300});
    for (const MessageId id : {MessageId::EnterMenuLoop, MessageId::Paint, MessageId::ExitMenuLoop})
      platform::PostMessage({id});
    platform::PostMessage({MessageId::Command, kCommandDownloadPage});
    // On the real clock, so that a resize which never comes ends the loop after five seconds and
    // the test then fails on the size.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    platform::RunModalLoop([&] {
      clientMeanwhile = KQ.window->GetClientSize();
      return clientMeanwhile == platform::Size{700, 394} || std::chrono::steady_clock::now() > deadline;
    });
    drewOrResetMeanwhile = KQ.device->DrawCallCount() != draws || Framework.backBuffer.size != backBuffer;
    // The command was posted before the loop ran, so a count of 0 means that it was held back and
    // not lost: its page opens after the frame.
    commandsMeanwhile = webPages.size();
    return FakeDialogs::MessageBox(desc);
  }

  platform::Size clientMeanwhile;
  // Starts as the failing value, so a box that never came up cannot pass for a quiet one.
  bool drewOrResetMeanwhile = true;
  size_t commandsMeanwhile = 0;
};

// The box of the quit command, over which the window is resized. A box goes on using its owner window once
// its loop has returned.
class BoxOverAResize : public FakeDialogs {
 public:
  platform::Answer MessageBox(const platform::MessageBoxDesc& desc) override {
    // The error box of the failed reset comes through here too, while the quit box is still up. It
    // goes straight to the base class, which notes its text, and that note ends the loop below.
    if (desc.style != platform::MessageBoxStyle::YesNo) return FakeDialogs::MessageBox(desc);
    KQ.window->MoveWindow({0, 0, 716, 300});
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    platform::RunModalLoop([&] { return !texts.empty() || std::chrono::steady_clock::now() > deadline; });
    ownerOutlivedTheLoop = KQ.window && KQ.window.get() == desc.owner;
    // Only now is the quit box's own text noted, which is why the error stands before it in texts.
    return FakeDialogs::MessageBox(desc);
  }

  bool ownerOutlivedTheLoop = false;
};

class Shell : public PlayerTest {
 protected:
  bool StartOn(const FakeGraphics& graphics) {
    // Captures a copy, so the factory does not depend on the caller's object.
    instance.createGraphics = [graphics] { return std::make_unique<FakeGraphics>(graphics); };
    return Start();
  }

  // Counts them by the fade.
  int TicksOver(int frames, std::chrono::milliseconds extraPerFrame) {
    // Each tick adds 1/1024, which a float holds exactly, so the level times 1024 is the number of
    // ticks. This works up to 1024 ticks, where the fade stops. Setting the level to 0 starts the
    // count anew at each call.
    KQ.FadeLevel = {0, 1.0f / 1024};
    for (int frame = 0; frame < frames; ++frame) {
      // The delay comes before the pass, so that the same pass finds the time owed.
      clock.Sleep(extraPerFrame);
      RunIdlePass();
    }
    return static_cast<int>(KQ.FadeLevel.level * 1024);
  }
};

TEST_F(Shell, StartsInTheDataFolderWithAnAntialiasedDevice) {
  // Starts from somewhere else, so that the player has to find its data folder by itself.
  std::filesystem::current_path("/");
  ASSERT_TRUE(Start());
  EXPECT_EQ(platform::CurrentDirectory(), DataFolder());
  EXPECT_TRUE(Scene.blankTexture);
  EXPECT_EQ(KQ.device->GetBackBufferDesc().multisampleType, platform::MultisampleType::Samples4);
  RunFrames(70);
  EXPECT_TRUE(PixelIs(Picture(), {0, 0}, 0xFF808080, 0));
  EXPECT_THAT(Framework.frameStats.text,
              testing::MatchesRegex(".* fps .1280x720., X8R8G8B8 .* .4x Multisample."));
  EXPECT_NEAR(Framework.frameStats.framesPerSecond, 60, 1);
}

TEST_F(Shell, LogsEachStepOfTheStartInOrder) {
  // Lines from before the start may be in the log already, so only those after this count are
  // compared.
  const size_t before = log.Lines().size();
  ASSERT_TRUE(Start());
  const std::vector<std::string> lines = log.Lines();
  EXPECT_THAT(std::vector(lines.begin() + before, lines.end()),
              ElementsAre("KQライブラリ 2010.01", HasSubstr("CPUコア数 "), HasSubstr("CPU物理数 "),
                          HasSubstr("モニター "), "KQ.WinVer 6", KQ.gpu.adapterDescription,
                          "KQ.GPU_Info.VertexBlendMatrices 4", "KQ.GPU_Info.VertexBlendMatrixIndex 255",
                          HasSubstr("KQ.GPU_Info.PrimitiveCount "), HasSubstr("KQ.GPU_Info.VertexIndex "),
                          "KQ.GPU_Info.GeForce 6", "KQ.GPU_Info.VertexShaderVersion 3",
                          "KQ.GPU_Info.PixelShaderVersion   3", "WindowSize 1280×720",
                          "アンチエイリアス 対応( 4 Sample )", "アンチエイリアス ON",
                          "KQ.LibInit() 初期化 終了", std::string(71, '-')));
}

TEST_F(Shell, TicksFollowRealTimeWithVSyncAndFramesWithout) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(TicksOver(60, 0ms), 60);
  // The late second is worth 60 ticks and the frame itself one more.
  EXPECT_NEAR(TicksOver(1, 1000ms), 61, 1);
  V_SyncSet(false);
  const auto start = clock.Now();
  // Without vsync each frame makes one tick, even though 100 ms would be worth six.
  EXPECT_EQ(TicksOver(10, 100ms), 10);
  // Ten delays of 100 ms, and 1 ms for each frame.
  EXPECT_EQ(clock.Now() - start, 1010ms) << "Present no longer waits";
}

TEST_F(Shell, TicksThatTakeLongerThanTheyAreWorthDoNotPileUp) {
  using enum Opcode;
  // Every slice fails to load a picture, which writes a line to the log.
  const std::vector<Instruction> slowSlice = {{PictureLoad, {}, "gone.bmp"}, {WaitFrame}, {Call}};
  SaveFile("Program.KQS", WriteKqs({.routines = {{"main", slowSlice}}}));
  ASSERT_TRUE(Start());
  // Made after Start, so that only the ticks are slow. Each costs 20 ms but is worth 1/60 s, about
  // 16.7 ms, so a loop that tried to catch up would fall further behind with every tick.
  const SlowLog slow(clock, 20ms, log);
  clock.Sleep(1s);
  for (int pass = 0; pass < 4; ++pass) {
    EXPECT_EQ(TicksOver(1, 0ms), 6) << "a tenth of a second's worth, and the rest are dropped";
    // No whole tick is carried over to the next pass, only a fraction.
    EXPECT_LT(KQ.TickAccumulator, 1);
  }
}

TEST_F(Shell, AUserWhoWaitsGoesBeforeTheTicksThatAreOwed) {
  using enum Opcode;
  const std::vector<Instruction> slice = {{PictureLoad, {}, "gone.bmp"}, {WaitFrame}, {Call}};
  SaveFile("Program.KQS", WriteKqs({.routines = {{"main", slice}}}));
  ASSERT_TRUE(Start());
  const platform::Message close = {MessageId::Close};
  // The close arrives during the first tick of the pass below, while that tick's picture fails to
  // load.
  log.PostWhenLogged("gone.bmp", {close});
  EXPECT_EQ(TicksOver(1, 50ms), 1) << "of three or more";
  // The pass left the close in the queue. Taking it out here also empties the queue, which the
  // next check relies on.
  EXPECT_EQ(platform::PeekMessage(), close);
  EXPECT_GE(TicksOver(1, 50ms), 3) << "once nobody waits";
}

TEST_F(Shell, TheFadeStopsAtItsEnds) {
  ASSERT_TRUE(Start());
  // The fade gains 0.03 a frame: 33 frames give 0.99, and the next would give 1.02, so the level
  // is held at 1 and the speed becomes 0.
  RunFrames(33);
  EXPECT_NEAR(LightParams.fadeLevel, 0.99, 1e-4);
  RunFrames(1);
  EXPECT_THAT(KQ.FadeLevel, testing::FieldsAre(1, 0));
  SetFadeSpeed(-0.03f);
  RunFrames(34);
  EXPECT_THAT(KQ.FadeLevel, testing::FieldsAre(0, 0));
}

TEST_F(Shell, ALostDeviceIsAwaitedThenResetWithItsCamera) {
  ASSERT_TRUE(Start());
  KQ.device->SetCooperativeLevel(Result::DeviceLost);
  // This frame finds out that the device is lost, so it is kept out of the measurement.
  RunFrames(1);
  const auto start = clock.Now();
  RunFrames(2);
  // Two passes of 101 ms each: a player with a lost device waits between its tries instead of
  // spinning.
  EXPECT_EQ(clock.Now() - start, 202ms);
  // Direct3D's way of saying that the device is back and can be reset. While it reports
  // DeviceLost, a reset cannot succeed.
  KQ.device->SetCooperativeLevel(Result::DeviceNotReset);
  RunFrames(1);
  // A reset returns the device's transforms to their defaults, so the camera's has to be set
  // again.
  EXPECT_EQ(KQ.device->GetTransform(platform::Transform::View), CameraViewMatrix());
  RunFrames(40);
  EXPECT_FALSE(Framework.deviceLost);
  EXPECT_TRUE(PixelIs(Picture(), {9, 9}, 0xFF808080));
}

TEST_F(Shell, AResetThatFailsAfterAResizeIsFatalOnce) {
  ASSERT_TRUE(Start());
  KQ.device->SetCooperativeLevel(Result::DeviceLost);
  // The new size calls for a reset, which fails because the device is still lost.
  KQ.window->MoveWindow({0, 0, 976, 598});
  MessageLoop();
  EXPECT_FALSE(KQ.window);
  // A second fatal error puts up no box, since the player is already ending; the list below still
  // holds one text.
  ShowFrameworkError(Result::OutOfMemory, ErrorKind::Fatal);
  EXPECT_THAT(dialogs.texts, ElementsAre("Could not reset the Direct3D device."));
}

TEST_F(Shell, AResetThatFailsUnderABoxEndsThePlayerOnlyOnceTheBoxHasGone) {
  ASSERT_TRUE(Start());
  BoxOverAResize box;
  // The user declines to quit, so only the failed reset can be what ends the player.
  box.answer = platform::Answer::No;
  KQ.device->SetCooperativeLevel(Result::DeviceLost);
  SendCommand(kCommandQuit);
  EXPECT_TRUE(box.ownerOutlivedTheLoop);
  EXPECT_THAT(box.texts, ElementsAre("Could not reset the Direct3D device.", "終了しても、よろしいですか？"));
  MessageLoop();
  EXPECT_FALSE(KQ.window);
}

TEST_F(Shell, FallsBackToTheReferenceDevice) {
  FakeGraphics graphics;
  graphics.deviceTypes = {DeviceType::Hal, DeviceType::Ref};
  // The HAL device is still listed and chosen; only making it fails, and that is when the fallback
  // has to step in.
  graphics.failures = {{DeviceType::Hal, Result::OutOfVideoMemory}};
  ASSERT_TRUE(StartOn(graphics));
  EXPECT_THAT(dialogs.texts,
              ElementsAre(HasSubstr("Not enough video memory.\n\nSwitching to the reference")));
  EXPECT_EQ(Framework.deviceDescription, "REF (simulated hw vp)");
  EXPECT_EQ(KQ.GpuLevel, 0);
}

TEST_F(Shell, SaysWhyItCannotStart) {
  FakeGraphics graphics;
  graphics.deviceTypes = {};
  EXPECT_FALSE(StartOn(graphics));
  // The reason comes first, then the notice that the initialisation failed.
  EXPECT_THAT(dialogs.texts, ElementsAre(HasSubstr("見つかりませんでした。"), "初期化に失敗しました。"));
  EXPECT_FALSE(KQ.window);
}

TEST_F(Shell, ABoxInTheMiddleOfAFrameLetsTheWindowSnapButNothingDrawsOrResetsUntilTheFrameIsDone) {
  SaveFile("future.kqp", ByteWriter().Text("KQP").Int32(3000000).bytes);
  // The program loads the model as part of a frame, and this file makes that load put up a box, so
  // the box comes up in the middle of the frame.
  SaveFile("Program.KQS", WriteKqs({.routines = {{"main", {{Opcode::ModelLoad, {0, 1}, "future.kqp"}}}}}));
  ASSERT_TRUE(Start());
  BoxInAFrame box;
  RunFrames(1);
  ASSERT_EQ(box.texts.size(), 1);
  EXPECT_EQ(box.clientMeanwhile, (platform::Size{700, 394}));
  EXPECT_FALSE(box.drewOrResetMeanwhile);
  EXPECT_EQ(box.commandsMeanwhile, 0);
  // The next frame carries out what was held back: the command opens its page, and the back buffer
  // takes the window's snapped size.
  RunFrames(1);
  EXPECT_EQ(box.webPages.size(), 1);
  EXPECT_EQ(Framework.backBuffer.size, (platform::Size{700, 394}));
  EXPECT_TRUE(IsAppActive());
}

// The start's first frame can upload for long enough to let waiting messages in, and a size change among
// them resets the device only once that frame is done.
TEST_F(Shell, ASizeChangeDuringTheStartsFirstFrameWaitsForIt) {
  // Posted before Start, so that it is already waiting when the first frame is drawn.
  platform::PostMessage({MessageId::Size, platform::kSizeRestored});
  {
    // Slows the start by 60 ms a line, and goes at the end of the block, so the usual list is back
    // before its lines are read.
    const SlowLog slow(clock, 60ms, log);
    ASSERT_TRUE(Start());
  }
  EXPECT_EQ(KQ.device->ShownFrameCount(), 1);
  const std::vector<std::string> lines = log.Lines();
  const auto end = std::ranges::find(lines, "KQ.LibInit() 初期化 終了");
  // A reset logs the window's size again. A single such line before the end of the start shows
  // that no reset came in between.
  EXPECT_EQ(std::count(lines.begin(), end, "WindowSize 1280×720"), 1) << testing::PrintToString(lines);
}

// The first upload of large pictures can hold up a frame for seconds. A close that comes meanwhile is taken
// after the frame, which is given up rather than shown in part; with nobody waiting, the next frame shows it
// all.
TEST_F(Shell, AUserWhoWaitsGoesBeforeTheUploadsThatAreLeft) {
  constexpr Argb kRed = 0xFFFF0000, kBlue = 0xFF0000FF;
  constexpr platform::Point kLeft = {320, 360}, kRight = {960, 360};
  SaveFile("red.bmp", WriteBmp(SolidBitmap({64, 64}, kRed)));
  SaveFile("blue.bmp", WriteBmp(SolidBitmap({64, 64}, kBlue)));
  const auto at = [](platform::Point point) {
    // A single key, so the picture stays at this point for the whole movie.
    return std::vector<MovieKey>{{.position = {static_cast<float>(point.x), static_cast<float>(point.y)}}};
  };
  SaveFile("Movie.KQV", WriteKqv({.tracks = {{.keys = at(kLeft), .file = "red.bmp"},
                                             {.keys = at(kRight), .file = "blue.bmp"}}}));
  ASSERT_TRUE(Start());
  KQ.FadeLevel = {1, 0};
  const platform::Message close = {MessageId::Close};
  // The pass gives way only if somebody is waiting and time has gone by, so the close is posted
  // first and the clock then moved on.
  platform::PostMessage(close);
  clock.Sleep(60ms);
  const uint64_t shown = KQ.device->ShownFrameCount();
  RunIdlePass();
  EXPECT_EQ(KQ.device->ShownFrameCount(), shown);
  // The second picture has not reached the device yet, so the pass stopped before its uploads were
  // done.
  EXPECT_TRUE(GetImageSlot(KQ.ImageHandle[1])->texture->NeedsUpload());
  EXPECT_TRUE(KQ.window);
  // Takes the close out of the queue, so that nobody waits during the next pass.
  EXPECT_EQ(platform::PeekMessage(), close);

  // The same delay as before, so the empty queue is the only difference between the two passes.
  clock.Sleep(60ms);
  RunIdlePass();
  EXPECT_EQ(KQ.device->ShownFrameCount(), shown + 1);
  const platform::Bitmap picture = Picture();
  EXPECT_TRUE(PixelIs(picture, kLeft, kRed));
  EXPECT_TRUE(PixelIs(picture, kRight, kBlue));
}

TEST_F(Shell, KeepsTheKeyTablePausesForTheMenuAndOpensTheDownloadPage) {
  ASSERT_TRUE(Start());
  // 256 and -1 lie outside the table's range and must be ignored, not written. Once 0x42 is
  // released, 0x41 is the only key still down.
  for (const int key : {0x41, 0x42, 256, -1}) platform::SendMessage({MessageId::KeyDown, key});
  platform::SendMessage({MessageId::KeyUp, 0x42});
  EXPECT_EQ(std::ranges::count(KQ.KeyTable, true), 1);
  EXPECT_TRUE(KQ.KeyTable[0x41]);

  const double before = Framework.timer(TimerCommand::ApplicationTime);
  platform::SendMessage({MessageId::EnterMenuLoop});
  EXPECT_FALSE(IsAppActive());
  // These two seconds pass while the menu is open, so the application's time must not include
  // them.
  clock.Sleep(2s);
  platform::SendMessage({MessageId::ExitMenuLoop});
  EXPECT_TRUE(IsAppActive());
  EXPECT_EQ(Framework.timer(TimerCommand::ApplicationTime), before);

  SendCommand(kCommandDownloadPage);
  EXPECT_EQ(dialogs.webPages.size(), 1);
}

TEST_F(Shell, AMouseMoveTellsTheDeviceWhereThePointerIs) {
  ASSERT_TRUE(Start());
  const platform::Point pointer = platform::GetCursorPos();
  constexpr platform::Point kElsewhere = {-7, -7};
  // A place where the pointer is not, so that any update from the player shows.
  KQ.device->SetCursorPosition(kElsewhere);
  platform::SendMessage({MessageId::EnterMenuLoop});
  platform::SendMessage({MessageId::MouseMove});
  EXPECT_EQ(KQ.device->CursorPosition(), kElsewhere) << "not while paused";
  platform::SendMessage({MessageId::ExitMenuLoop});
  platform::SendMessage({MessageId::MouseMove});
  EXPECT_EQ(KQ.device->CursorPosition(), pointer) << "in a window, on the desktop";

  SendCommand(kCommandToggleFullscreen);
  ASSERT_FALSE(Framework.windowed);
  platform::SendMessage({MessageId::MouseMove});
  const platform::Rect screen = KQ.window->GetWindowRect();
  EXPECT_EQ(KQ.device->CursorPosition(), (platform::Point{pointer.x - screen.left, pointer.y - screen.top}))
      << "in fullscreen, in the client area";
}

TEST_F(Shell, LayoutViewsChooseWhatIsPresented) {
  ASSERT_TRUE(Start());
  Layout& layout =
      KQ.layout = {.LayoutMode = true, .ScreenLayoutMode = kMovieLayout, .viewSubMode = 1, .viewIndex = 2};
  EXPECT_FALSE(layout.Presents());
  // Sub-mode 1 and index 2 lead to entry 10. Until it is enabled nothing is presented.
  layout.views[10] = {.enabled = true, .kind = 1, .size = {641, 360}, .window = KQ.window.get()};
  EXPECT_TRUE(layout.Presents());
  // Centred in 1280 by 720, a width of 641 runs from 319.5 to 960.5, which is widened to the whole
  // pixels 319 and 961. The even height gives 180 and 540 exactly.
  EXPECT_THAT(*layout.PresentedRegion(), testing::FieldsAre(platform::Rect{319, 180, 961, 540},
                                                            platform::Rect{0, 0, 641, 360}, KQ.window.get()));
  // The layout has its own snap: the same width gives 611 in the snap test below, where no layout
  // is set.
  EXPECT_EQ(SnappedWindowHeight(1000, 6), 798);
  RunFrames(1);
}

TEST_F(Shell, TheDebugFontShrinksToTheLargestTexture) {
  BitmapFont font({.face = "Arial", .points = 30, .bold = true});
  ASSERT_EQ(font.InitFontObjects(2048), Result::Ok);
  // The atlas is only as large as the glyphs need, not the 2048 that is allowed.
  EXPECT_EQ(font.Atlas()->Desc().size.width, 512);
  ASSERT_EQ(font.InitFontObjects(256), Result::Ok);
  EXPECT_EQ(font.Atlas()->Desc().size.width, 256);
  // With half the side to fit into, the glyphs have to be drawn at half their size or less.
  EXPECT_LE(font.TextScale(), 0.5f);
  // The last printable ASCII character; if it ends inside the texture, those before it fit as
  // well.
  EXPECT_LE(font.TexCoords('~').bottom, 1);
  {
    // The lock goes before the next init replaces the atlas that it holds.
    const auto texels = font.Atlas()->Lock<const uint16_t>();
    EXPECT_GT(std::ranges::count(texels, 0xFFFF), 1000);
  }
  EXPECT_EQ(font.InitFontObjects(4), Result::MoreData) << "no size fits, and it gives up";
}

TEST_F(Shell, TheSnapDependsOnTheSystemsGeneration) {
  EXPECT_EQ(SnappedWindowHeight(1000, OsVersionCode()), 611);
  EXPECT_EQ(SnappedWindowHeight(1000, OsVersionCode({.major = 5, .minor = 1})), 612);
  EXPECT_EQ(SnappedWindowHeight(1000, OsVersionCode({.major = 5})), 603);
}

TEST(DeviceCursor, TakesItsColoursFromTheLowerHalfOfALoneMask) {
  // An icon without a colour bitmap stacks two masks in one, so 3 by 2 is a cursor of 3 by 1. The
  // upper row 1, 1, 0 makes the first two pixels transparent, and the lower row gives the third
  // its colour.
  const platform::Icon icon = {.maskSize = {3, 2}, .mask = {1, 1, 0, 0, 0, 0x123456}};
  EXPECT_THAT(MakeDeviceCursor(icon, false).pixels, ElementsAre(0, 0, 0xFF123456));
  // With true, the transparent pixels become solid grey and the coloured one stays as it is.
  EXPECT_THAT(MakeDeviceCursor(icon, true).pixels, ElementsAre(0xFF808080, 0xFF808080, 0xFF123456));
}

}  // namespace
}  // namespace kq::test
