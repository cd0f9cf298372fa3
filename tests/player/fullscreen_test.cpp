// Nothing outside the player can send it the framework's commands. So here it runs inside the test's process,
// which connects to a desktop with a real window manager.
#include <future>

#include <unistd.h>

#include "app/device_commands.h"
#include "app/framework.h"
#include "app/settings_dialog.h"
#include "media/media_window.h"
#include "platform/window/form.h"
#include "platform/window/window.h"
#include "support/clip_writer.h"
#include "support/player_test.h"
#include "support/still_movie.h"
#include "support/writers/desktop.h"

namespace kq::test {
namespace {

using platform::Bitmap;
using platform::Rect;

constexpr Argb kGrey = 0xFF808080;
constexpr Rect kScreen = {0, 0, 1600, 900};

// A process connects once, so these tests share a desktop. This is a base class in order to enter it first.
struct OwnDesktop {
  // `desktop` is bound by its initialiser before this body runs. Moving the pointer here gives
  // each test the same start, wherever the one before left it.
  OwnDesktop() {
    desktop.Enter();
    desktop.Run({"xdotool", "mousemove", "1500", "860"});  // beside the window
  }

  // The static is built at the first call and lives until the process ends, so the fixtures hold
  // references to one desktop.
  static const Desktop& Shared() {
    static const Desktop shared(kScreen.Extent(), Desktop::Pointer::Seen);
    return shared;
  }

  const Desktop& desktop = Shared();
};

// Bases are built in the order listed, so OwnDesktop has to stay in front of PlayerTest.
class Fullscreen : protected OwnDesktop, public PlayerTest {
 protected:
  void SetUp() override {
    SaveStillMovie();
    ASSERT_TRUE(Start());
    KQ.FadeLevel = {1, 0};
    // The window can be looked up once Start has succeeded; at(0) throws if the desktop lists none
    // for this process.
    window = desktop.WindowsOf(getpid()).at(0);
  }

  // The player runs on the test's own thread and moves on only while frames are run. So each try
  // runs one frame first and then looks at the condition.
  static bool PlayUntil(const std::function<bool()>& condition) {
    return Eventually([&] { return RunFrames(1), condition(); });
  }

  // Asks the desktop and not the player, so a test sees where the window really is.
  Rect ClientArea() const { return desktop.InnerBounds(window); }

  // The desktop and the player answer each other for a while.
  testing::AssertionResult SettlesAt(const Rect& area) const {
    // Ten looks in a row must find the area; a single miss sets the count back to 0. An area that
    // is merely passed through does not count.
    int steady = 0;
    if (PlayUntil([&] { return (steady = ClientArea() == area ? steady + 1 : 0) == 10; }))
      return testing::AssertionSuccess();
    return testing::AssertionFailure() << "it is at " << testing::PrintToString(ClientArea());
  }

  // The new place differs from the one where the window opened, so a return to it can be told from
  // a return to the start. The area is read again after three more frames, when the move has had
  // time to settle.
  Rect MoveWindowAside() const {
    const Rect before = ClientArea();
    desktop.Run({"xdotool", "windowmove", window, "40", "50"});
    EXPECT_TRUE(PlayUntil([&] { return ClientArea() != before; }));
    RunFrames(3);
    return ClientArea();
  }

  std::string window;
};

TEST_F(Fullscreen, AndBackLeavesTheWindowAndTheMovieAsTheyWere) {
  const Rect area = MoveWindowAside();
  const Bitmap before = Picture();
  // The second trip starts from what the first has restored, so a place or size that drifts on the
  // way back shows up.
  for (int trip = 0; trip < 2; ++trip) {
    SendCommand(kCommandToggleFullscreen);
    ASSERT_TRUE(SettlesAt(kScreen));
    EXPECT_EQ(GetWindowWidth(), kScreen.Width());
    EXPECT_TRUE(ShowsStillMovie(desktop.Screenshot(kScreen)));

    SendCommand(kCommandToggleFullscreen);
    ASSERT_TRUE(SettlesAt(area));
    EXPECT_TRUE(PicturesAgree(desktop.Screenshot(area), before));
  }
}

TEST_F(Fullscreen, ASmallModeIsStretchedAndAVideoCoversTheScreen) {
  const Rect area = MoveWindowAside();
  // Stands in for the user: it ticks fullscreen and picks the first resolution, which the check
  // below expects to be 640 by 480.
  dialogs.fillInForm = [](platform::Form& form) {
    form.Check(kFullscreenButton);
    form.Select(kResolutionList, 0);
    return true;
  };
  SendCommand(kCommandChangeDevice);
  ASSERT_TRUE(SettlesAt(kScreen));
  // The picture keeps the chosen mode's size while the window covers 1600 by 900, so the
  // screenshot shows it stretched.
  EXPECT_EQ(Picture().size, (platform::Size{640, 480}));
  EXPECT_TRUE(ShowsStillMovie(desktop.Screenshot(kScreen)));
  SendCommand(kCommandToggleFullscreen);
  ASSERT_TRUE(SettlesAt(area));

  constexpr Argb kBlue = 0xFF0000FF;
  SaveClip("blue.AVI", ClipKind::SilentAvi, {{2, kBlue}});
  ASSERT_TRUE(MediaPlay("blue.AVI", true));
  SendCommand(kCommandToggleFullscreen);
  EXPECT_TRUE(PlayUntil([&] {
    // The count must reach the full 1440000 pixels, so a border or a strip of the scene fails.
    return CountPixels(desktop.Screenshot(kScreen), kBlue, 8) == kScreen.Width() * kScreen.Height();
  }));
}

TEST_F(Fullscreen, AMaximisedWindowComesBackMaximised) {
  const Rect small = ClientArea();
  // A double click 8 pixels above the window's bounds lands on the title bar, which the window
  // manager answers by maximising.
  desktop.Run({"xdotool", "mousemove", "800", std::to_string(desktop.Bounds(window).top - 8), "click",
               "--repeat", "2", "1"});
  ASSERT_TRUE(PlayUntil([&] { return GetWindowWidth() > small.Width(); }));
  const Rect area = ClientArea();
  SendCommand(kCommandToggleFullscreen);
  ASSERT_TRUE(SettlesAt(kScreen));
  SendCommand(kCommandToggleFullscreen);
  EXPECT_TRUE(SettlesAt(area));
}

TEST_F(Fullscreen, HidesThePointerUnlessItsOwnIsSwitchedOn) {
  // Anything in the 60 by 60 cut-out that is not the movie's grey counts as the pointer. The
  // callers pass a new x each time, so the pointer really moves before a look.
  const auto pointerShows = [&](int x) {
    desktop.Run({"xdotool", "mousemove", std::to_string(x), "300"});
    return BoundsOfInk(desktop.Screenshot({1180, 280, 1240, 340}), kGrey) != Rect{};
  };
  const Rect area = ClientArea();
  SendCommand(kCommandToggleFullscreen);
  ASSERT_TRUE(SettlesAt(kScreen));
  EXPECT_FALSE(pointerShows(1200));
  Framework.showCursorWhenFullscreen = true;
  // The switch takes effect while frames run, so this waits where the look before it could ask at
  // once.
  EXPECT_TRUE(PlayUntil([&] { return pointerShows(1201); }));
  Framework.showCursorWhenFullscreen = false;
  EXPECT_TRUE(PlayUntil([&] { return !pointerShows(1202); }));
  SendCommand(kCommandToggleFullscreen);
  ASSERT_TRUE(SettlesAt(area));
  EXPECT_TRUE(pointerShows(1203));
}

TEST_F(Fullscreen, AClippedPointerIsBroughtBack) {
  const auto pointerIsAt = [&](int x, int y) {
    return desktop.Run({"xdotool", "getmouselocation"})
        .starts_with("x:" + std::to_string(x) + " y:" + std::to_string(y) + " ");
  };
  // With one screen there is nowhere else to go in fullscreen.
  KQ.window->ClipCursor(true);
  desktop.Run({"xdotool", "mousemove", "800", "400"});
  RunFrames(3);
  desktop.Run({"xdotool", "mousemove", "1599", "400"});
  // Column 1599 is the screen's last, outside the window. `right` is exclusive, so the nearest
  // column inside is right - 1.
  EXPECT_TRUE(PlayUntil([&] { return pointerIsAt(ClientArea().right - 1, 400); }));
}

TEST_F(Fullscreen, TheRealDialogIsShownInAWindowAndWorksFromTheKeyboard) {
  SendCommand(kCommandToggleFullscreen);
  ASSERT_TRUE(SettlesAt(kScreen));
  platform::SetDialogs(nullptr);
  // The dialog holds this thread until it is closed, so the typing has to come from another one,
  // started before the command is sent.
  auto user = std::async(std::launch::async, [&] {
    EXPECT_TRUE(Eventually([&] {
      // xdotool ends the name with a line break, which belongs to the comparison.
      return desktop.Run({"xdotool", "getactivewindow", "getwindowname"}) == "解像度変更\n";
    }));
    // Down to the last list but one, and on to its second item.
    desktop.Run({"xdotool", "key", "--delay", "40", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Down"});
    KeepPicture(desktop.Screenshot(kScreen));
    EXPECT_TRUE(PixelIs(desktop.Screenshot(kScreen), {300, 600}, kGrey)) << "the movie, behind the dialog";
    desktop.Run({"xdotool", "key", "Return"});
  });
  SendCommand(kCommandChangeDevice);
  // Waits for the other thread before the results are read, and passes on an exception thrown
  // there.
  user.get();
  // The dialog was opened from fullscreen, yet accepting it leaves the player in a window of the
  // design size.
  EXPECT_TRUE(Framework.windowed);
  EXPECT_THAT(Framework.deviceDescription, testing::StartsWith("HAL (sw vp)"));
  EXPECT_TRUE(PlayUntil([&] { return ClientArea().Extent() == kDesignSize; }));
  RunFrames(3);
  EXPECT_TRUE(ShowsStillMovie(desktop.Screenshot(ClientArea())));
}

}  // namespace
}  // namespace kq::test
