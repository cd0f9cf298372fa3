/*
 * Starts the player as a process of its own and checks its window from outside: xdotool sends
 * sizes, keys and clicks, and the tests read back pixels, the client area, dialogs, output and the
 * exit code. Where a window is expected, a test waits for the stage to show before it sends input.
 * The later fixtures repeat this on smaller screens. The desktop and the player act in their own
 * time, so new sizes are waited for, not read once.
 */
#include <thread>

#include "support/player_process.h"
#include "support/writers/animation_writer.h"
#include "support/writers/picture_writer.h"

namespace kq::test {
namespace {

constexpr platform::Argb kGrey = 0xFF808080, kRed = 0xFFFF0000;

class Window : public PlayerProcessTest {
 protected:
  using PlayerProcessTest::PlayerProcessTest;

  bool ClientBecomes(platform::Size size) const {
    return Eventually([&] { return ClientArea().Extent() == size; });
  }

  // Gives paths, not contents, and includes subfolders. A directory walk has no fixed order, so
  // compare two lists without regard to order.
  std::vector<std::filesystem::path> Files() const {
    std::vector<std::filesystem::path> files;
    for (const TempFolder* folder : {&exeFolder, &home}) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(folder->Path()))
        files.push_back(entry);
    }
    return files;
  }
};

TEST_F(Window, OpensGreyKeepsItsShapeAsksBeforeQuittingAndWritesNothing) {
  const auto filesBefore = Files();
  Launch();
  EXPECT_TRUE(Shows({1279, 719}, kGrey, 0));
  EXPECT_EQ(Title(), " VE Zudaza 2010");
  EXPECT_EQ(ClientArea().Extent(), (platform::Size{1280, 720}));

  // The width is kept and the height follows at 16:9: 960 * 9 / 16 = 540, so the 700 is given up.
  Xdotool({"windowsize", window, "960", "700"});
  EXPECT_TRUE(ClientBecomes({960, 540}));
  EXPECT_TRUE(Shows({959, 539}, kGrey));

  Choose(FileMenuItem::Quit);
  AnswerDialog("Escape");
  Choose(FileMenuItem::Quit);
  AnswerDialog("Return");
  EXPECT_EQ(ExitCode(), 0);
  EXPECT_THAT(Files(), testing::UnorderedElementsAreArray(filesBefore));
}

TEST_F(Window, EscapeClosesOnlyWhenReleased) {
  Launch();
  ASSERT_TRUE(Shows({9, 9}, kGrey));
  // X11 by default reports a repeating key as pairs of release and press, so a held Escape can
  // look released long before it is.
  Xdotool({"keydown", "Escape"});
  // Long enough for the key to repeat.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_FALSE(player->ExitCode());
  Xdotool({"keyup", "Escape"});
  EXPECT_EQ(ExitCode(), 0);
}

TEST_F(Window, ASizeThatCameJustBeforeAMinimiseIsSnappedOnTheRestore) {
  Launch();
  ASSERT_TRUE(Shows({9, 9}, kGrey));
  // One xdotool call carries both commands, which leaves hardly any time between them. 700 * 9 /
  // 16 is 393.75, rounded to 394.
  Xdotool({"windowsize", window, "700", "281", "windowminimize", "--sync", window});
  Xdotool({"sleep", "0.3", "windowactivate", "--sync", window});
  EXPECT_TRUE(ClientBecomes({700, 394})) << testing::PrintToString(ClientArea());
  EXPECT_TRUE(Shows({699, 393}, kGrey));
  Xdotool({"key", "Escape"});
  EXPECT_EQ(ExitCode(), 0);
}

// The second size is the one that the snap was asked from, and comes after the snap was granted.
TEST_F(Window, TheSameSizeGivenAgainJustAfterTheSnapIsSnappedAgain) {
  Launch();
  ASSERT_TRUE(Shows({9, 9}, kGrey));
  // After 0.2 seconds the window stands at 640 by 360, so the second request is a real change,
  // although the player has met this size before.
  Xdotool({"windowsize", "--sync", window, "640", "400", "sleep", "0.2", "windowsize", window, "640", "400"});
  EXPECT_TRUE(ClientBecomes({640, 360})) << testing::PrintToString(ClientArea());
  Xdotool({"key", "Escape"});
  EXPECT_EQ(ExitCode(), 0);
}

TEST_F(Window, AltAloneGivesTheKeysToTheMenuBarAndEscapeOnlyTakesThemBack) {
  Launch();
  ASSERT_TRUE(Shows({9, 9}, kGrey));
  // The last second of waiting gives a wrong exit time to happen before the check.
  Xdotool({"key", "alt", "sleep", "0.3", "key", "Escape", "sleep", "1"});
  EXPECT_FALSE(player->ExitCode());
  // The menu bar has the keys: down into the first menu, and its first item opens the file dialog.
  Xdotool({"key", "alt", "sleep", "0.3", "key", "Down", "sleep", "0.3", "key", "Return"});
  AnswerDialog("Escape");
  EXPECT_FALSE(player->ExitCode());
  // A click in the client area takes the keys back as well.
  const platform::Rect client = ClientArea();
  // The final Escape reaches the player only if the click has taken the keys from the menu bar.
  Xdotool({"windowactivate", "--sync", window, "key", "alt", "sleep", "0.3", "mousemove",
           std::to_string(client.left + 300), std::to_string(client.top + 300), "click", "1", "sleep", "0.3",
           "key", "Escape"});
  EXPECT_EQ(ExitCode(), 0);
}

// A desktop may destroy the window, or cut the connection to it.
TEST_F(Window, EndsWhenItsWindowIsDestroyedOrItsConnectionCut) {
  Launch();
  ASSERT_TRUE(Shows({9, 9}, kGrey));
  Xdotool({"windowclose", window});
  EXPECT_EQ(ExitCode(), 0);

  // The id of the destroyed window must not be carried into the second launch.
  window.clear();
  Launch();
  ASSERT_TRUE(Shows({9, 9}, kGrey));
  Xdotool({"windowkill", window});
  EXPECT_EQ(ExitCode(), EXIT_FAILURE) << "and no crash";
}

TEST_F(Window, AcceptsTheSizeOfAMaximisedWindowAndClosesByItsCloseBox) {
  Launch();
  ASSERT_TRUE(Shows({9, 9}, kGrey));
  const platform::Rect bounds = desktop.Bounds(window);
  Xdotool({"mousemove", std::to_string(bounds.left + 300), std::to_string(bounds.top - 10), "click",
           "--repeat", "2", "1"});
  EXPECT_TRUE(Eventually([&] { return ClientArea().Width() == 1600; }));
  // A snap would make this 1600 by 900. The height is read back because the desktop decides what a
  // maximised window gets.
  EXPECT_TRUE(Shows({1599, ClientArea().Height() - 1}, kGrey));
  desktop.RequestClose(window);
  EXPECT_EQ(ExitCode(), 0);
}

class SmallScreen : public Window {
 protected:
  SmallScreen() : Window({1024, 768}) {}
};

TEST_F(SmallScreen, TheWindowFitsItsWidthAndKeepsItsShape) {
  Launch();
  EXPECT_TRUE(ClientBecomes({1024, 576})) << testing::PrintToString(ClientArea());
  EXPECT_TRUE(Shows({1023, 575}, kGrey));
  EXPECT_GE(desktop.Bounds(window).left, 0);
  Xdotool({"key", "Escape"});
  EXPECT_EQ(ExitCode(), 0);
}

class TinyScreen : public Window {
 protected:
  TinyScreen() : Window({800, 450}) {}
};

TEST_F(TinyScreen, ThePlayerStartsOnAScreenBelowEveryDisplayModeAndPlaysThere) {
  SaveFile("red.bmp", WriteBmp(SolidBitmap({64, 64}, kRed)));
  // On an 800 pixel wide client area the 1280 by 720 stage shrinks by 0.625, which brings (640,
  // 360) to (400, 225) and the 64 pixel picture to 40.
  SaveFile("Movie.KQV", WriteKqv({.tracks = {{.keys = {{.position = {640, 360}}}, .file = "red.bmp"}}}));
  Launch();
  ASSERT_TRUE(Shows({400, 225}, kRed)) << player->Output();
  EXPECT_LE(ClientArea().Width(), 800);
  EXPECT_TRUE(Shows({4, 4}, kGrey));
  Xdotool({"key", "Escape"});
  EXPECT_EQ(ExitCode(), 0);
}

TEST_F(Window, SaysSoWhenThereIsNoDisplay) {
  Spawn({"DISPLAY="});
  EXPECT_EQ(ExitCode(), 1);
  EXPECT_THAT(player->Output(), testing::HasSubstr("Could not connect to a display."));
}

TEST_F(Window, SaysSoWhenThereIsNoOpenGl) {
  // The first setting makes Mesa report OpenGL 2.1, below the needed 3.3; the second names a
  // folder without drivers. The code 255 differs from the 1 of a missing display.
  for (const char* handicap : {"MESA_GL_VERSION_OVERRIDE=2.1", "LIBGL_DRIVERS_PATH=/nowhere"}) {
    Spawn({handicap});
    AnswerDialog("Return");
    AnswerDialog("Return");
    EXPECT_EQ(ExitCode(), 255) << handicap;
    EXPECT_THAT(player->Output(), testing::HasSubstr("OpenGL 3.3 is not available."));
  }
}

}  // namespace
}  // namespace kq::test
