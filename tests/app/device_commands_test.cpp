/*
 * Changes the running player's device through the settings dialog and the menu commands, and
 * checks what survives: the picture, the camera, the window and the clock. A test describes the
 * machine in adapters before Start, and the player is handed a copy, to which graphics then
 * points. ChangeDeviceBy gives the fake dialogs a function that fills in the form, then sends the
 * command that opens it. Where no device can be made, the player has to say so and close.
 */
#include "app/device_commands.h"

#include "anim/movie_record.h"
#include "app/framework.h"
#include "app/settings_dialog.h"
#include "platform/window/form.h"
#include "render/scene_renderer.h"
#include "support/fake_graphics.h"
#include "support/player_test.h"
#include "support/still_movie.h"

namespace kq::test {
namespace {

using platform::DeviceType;
using platform::Form;
using platform::PixelFormat;
using platform::Result;
using testing::ElementsAre;

class DeviceCommands : public PlayerTest {
 protected:
  DeviceCommands() {
    instance.createGraphics = [this] {
      // The copy is made when the player asks for its graphics, so later changes to adapters do
      // not reach it. A test that wants the running player to fail sets that through graphics,
      // which does not own the object.
      auto made = std::make_unique<FakeGraphics>(adapters);
      graphics = made.get();
      return made;
    };
  }

  void ChangeDeviceBy(const std::function<void(Form&)>& choose, bool ok = true) {
    // Holds choose and ok by reference, so it may be called only while this function runs. With ok
    // false the form is filled in and then cancelled.
    dialogs.fillInForm = [&](Form& form) { return choose(form), ok; };
    SendCommand(kCommandChangeDevice);
  }

  FakeGraphics adapters;             // as they will be at the start
  FakeGraphics* graphics = nullptr;  // the running player's
};

TEST_F(DeviceCommands, AMovieLooksTheSameOnANewDeviceWithAndWithoutTheShaderPipeline) {
  SaveStillMovie();
  ASSERT_TRUE(Start());
  // Fully faded in and with no fade under way, so that pictures taken at different times can be
  // compared.
  KQ.FadeLevel = {1, 0};
  // A target with a size is made again on the new device, but it comes back empty, so the ready
  // flag set below must not survive.
  Renderer.renderTargets[2].size = {8, 8};
  for (const bool shaded : {false, true}) {
    KQ.LibrarySettings.ShaderMode = shaded;
    RunFrames(3);
    const platform::Bitmap before = Picture();
    EXPECT_TRUE(ShowsStillMovie(before));
    Renderer.renderTargets[2].ready = true;
    const Matrix view = KQ.device->GetTransform(platform::Transform::View);

    // Row 0 is hardware and row 1 software. The player starts in hardware, so the first round goes
    // to software and the second goes back, and each round really changes the device.
    ChangeDeviceBy([&](Form& form) { form.Select(kVertexProcessingList, shaded ? 0 : 1); });
    EXPECT_EQ(Framework.deviceDescription, shaded ? "HAL (hw vp): Adapter 0" : "HAL (sw vp): Adapter 0");
    EXPECT_EQ(KQ.device->GetTransform(platform::Transform::View), view);
    EXPECT_TRUE(Renderer.renderTargets[2].texture);
    EXPECT_FALSE(Renderer.renderTargets[2].ready) << "its picture went with the old device";
    RunFrames(3);
    EXPECT_TRUE(PicturesAgree(Picture(), before)) << shaded;
  }
  EXPECT_TRUE(IsAppActive());
  EXPECT_THAT(dialogs.texts, ElementsAre());
}

TEST_F(DeviceCommands, TheDialogsListsFollowTheChoicesAboveThemAndCancelChangesNothing) {
  // The two modes of 800 by 600 are to show as one resolution with two rates, where a rate of 0
  // reads as Default Rate. 1024 by 768 exists in R5G6B5 only, so it is listed only under that
  // format.
  adapters.adapterModes.push_back({{{800, 600}, 75, PixelFormat::X8R8G8B8},
                                   {{800, 600}, 0, PixelFormat::X8R8G8B8},
                                   {{640, 480}, 60, PixelFormat::X8R8G8B8},
                                   {{1024, 768}, 60, PixelFormat::R5G6B5}});
  adapters.adapterModes.push_back({{{640, 480}, 60, PixelFormat::R5G6B5}});
  adapters.deviceTypes = {DeviceType::Hal, DeviceType::Ref};
  adapters.multisampledFormats = {PixelFormat::X8R8G8B8, PixelFormat::D24X8};
  ASSERT_TRUE(Start());
  RunFrames(1);

  const auto browse = [](Form& form) {
    EXPECT_THAT(form.Texts(kAdapterList), ElementsAre("Adapter 0", "Adapter 1", "Adapter 2"));
    EXPECT_THAT(form.Texts(kDeviceList), ElementsAre("D3DDEVTYPE_HAL", "D3DDEVTYPE_REF"));
    EXPECT_TRUE(form.IsChecked(kWindowedButton));
    EXPECT_FALSE(form.IsEnabled(kResolutionList));
    EXPECT_THAT(form.Texts(kResolutionList), ElementsAre("1600 by 900"));
    EXPECT_THAT(form.Texts(kBackBufferFormatList), ElementsAre("D3DFMT_A8R8G8B8", "D3DFMT_X8R8G8B8"));
    EXPECT_THAT(form.Texts(kDepthStencilList), ElementsAre("D3DFMT_D24X8", "D3DFMT_D24S8"));
    EXPECT_THAT(form.Texts(kMultisampleTypeList),
                ElementsAre("D3DMULTISAMPLE_NONE", "D3DMULTISAMPLE_4_SAMPLES"));
    EXPECT_EQ(form.SelectedValue(kMultisampleTypeList), 4);
    EXPECT_THAT(form.Texts(kMultisampleQualityList), ElementsAre("0"));
    EXPECT_THAT(form.Texts(kVertexProcessingList), ElementsAre("HARDWARE_VP", "SOFTWARE_VP"));
    EXPECT_THAT(form.Texts(kPresentIntervalList),
                ElementsAre("D3DPRESENT_INTERVAL_IMMEDIATE", "D3DPRESENT_INTERVAL_DEFAULT",
                            "D3DPRESENT_INTERVAL_ONE"));
    // Row 1 is D24S8, which is not among the multisampled formats above, so the samples drop out
    // of the list.
    form.Select(kDepthStencilList, 1);
    EXPECT_THAT(form.Texts(kMultisampleTypeList), ElementsAre("D3DMULTISAMPLE_NONE"));

    form.Select(kAdapterList, 2);
    EXPECT_FALSE(form.IsEnabled(platform::kOkButton)) << "it lacks the desktop's format";
    form.Select(kAdapterList, 1);
    form.Check(kFullscreenButton);
    EXPECT_TRUE(form.IsEnabled(platform::kOkButton) && form.IsEnabled(kResolutionList));
    EXPECT_THAT(form.Texts(kAdapterFormatList), ElementsAre("D3DFMT_X8R8G8B8", "D3DFMT_R5G6B5"));
    EXPECT_THAT(form.Texts(kResolutionList), ElementsAre("640 by 480", "800 by 600"));
    form.Select(kResolutionList, 1);
    EXPECT_THAT(form.Texts(kRefreshRateList), ElementsAre("Default Rate", "75 Hz"));
    EXPECT_EQ(form.Texts(kPresentIntervalList).back(), "D3DPRESENT_INTERVAL_TWO");
    form.Select(kAdapterFormatList, 1);
    EXPECT_THAT(form.Texts(kResolutionList), ElementsAre("1024 by 768"));
  };
  ChangeDeviceBy(browse, false);
  EXPECT_TRUE(Framework.settings.windowed);
  EXPECT_EQ(Framework.settings.window.adapter->ordinal, 0);
  EXPECT_GT(KQ.device->DrawCallCount(), 0) << "a new device has drawn nothing";
}

TEST_F(DeviceCommands, SwitchingToAHalfOnAnotherDeviceMakesThatDevice) {
  adapters.deviceTypes = {DeviceType::Hal, DeviceType::Ref};
  ASSERT_TRUE(Start());
  // Only the settings for the window move to REF. Those for fullscreen stay on HAL, so the switch
  // below cannot be a mere reset and has to make another device.
  ChangeDeviceBy([](Form& form) { form.Select(kDeviceList, 1); });
  EXPECT_EQ(Framework.deviceDescription, "REF (simulated hw vp)");
  SendCommand(kCommandToggleFullscreen);
  EXPECT_EQ(Framework.deviceDescription, "HAL (hw vp): Adapter 0");
  EXPECT_EQ(GetWindowWidth(), 1600);
}

TEST_F(DeviceCommands, ADeviceThatCannotBeMadeIsFatal) {
  ASSERT_TRUE(Start());
  graphics->failures = {{DeviceType::Hal, Result::OutOfVideoMemory}};
  ChangeDeviceBy([](Form& form) { form.Check(kFullscreenButton); });
  EXPECT_THAT(dialogs.texts, ElementsAre("Not enough video memory."));
  EXPECT_TRUE(Framework.windowed);
  EXPECT_FALSE(KQ.window);
}

TEST_F(DeviceCommands, ASwitchToAModeThatNoDeviceHasIsFatal) {
  adapters.allowsWindows = false;
  ASSERT_TRUE(Start());
  SendCommand(kCommandChangeDevice);
  EXPECT_THAT(dialogs.texts, ElementsAre("Could not reset the Direct3D device."));
  EXPECT_FALSE(KQ.window);
}

TEST_F(DeviceCommands, StopSingleStepAndExit) {
  SaveStillMovie();
  ASSERT_TRUE(Start());
  // Counts how far the movie moves, which differs from the number of passes while the player is
  // stopped.
  const auto movieFramesOver = [](int passes) {
    const int before = KQ.Movie->frame;
    RunFrames(passes);
    return KQ.Movie->frame - before;
  };
  const auto time = [] { return Framework.timer(TimerCommand::ApplicationTime); };

  SendCommand(kCommandToggleStop);
  const double stoppedAt = time();
  EXPECT_EQ(movieFramesOver(5), 0);
  EXPECT_EQ(time(), stoppedAt);

  // One step is worth one movie frame, however many passes follow it, and moves the application's
  // time on by a tenth of a second.
  SendCommand(kCommandSingleStep);
  EXPECT_EQ(movieFramesOver(5), 1);
  EXPECT_EQ(KQ.TickFactor, 1);
  EXPECT_NEAR(time(), stoppedAt + 0.1, 1e-9);

  SendCommand(kCommandToggleStop);
  EXPECT_EQ(movieFramesOver(5), 5);
  // A step taken while the movie plays also stops it: five passes give one frame, not five.
  SendCommand(kCommandSingleStep);
  EXPECT_EQ(movieFramesOver(5), 1);

  // The high word is set, as Windows sets it for a command from an accelerator key. The command
  // itself is in the low word, so the rest must be masked off.
  SendCommand(0x10000 | kCommandExit);
  EXPECT_FALSE(KQ.window);
}

}  // namespace
}  // namespace kq::test
