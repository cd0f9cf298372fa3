/*
 * Checks which device the framework settles on for a machine that the test describes. A test fills
 * in a fake graphics; Choose enumerates a copy of it and picks the initial settings, which Chosen
 * then reads. A test may change the description and call Choose again.
 */
#include "app/framework.h"
#include "app/framework_error.h"
#include "support/fake_graphics.h"
#include "support/library_test.h"

namespace kq::test {
namespace {

using platform::DeviceType;
using platform::DisplayMode;
using platform::PresentInterval;
using testing::ElementsAre;
using enum platform::PixelFormat;

class DeviceChoosing : public LibraryTest {
 protected:
  platform::Result Choose() {
    // A new copy each time, so a change to graphics counts only from the next Choose.
    Framework.graphics = std::make_unique<FakeGraphics>(graphics);
    // The enumeration keeps a bare pointer, so it has to be set again whenever the copy is
    // replaced.
    Framework.enumeration.graphics = Framework.graphics.get();
    Framework.enumeration.confirm = ConfirmDeviceCallback;
    Framework.enumeration.usesDepthBuffer = true;
    Framework.enumeration.Enumerate();
    return ChooseInitialSettings();
  }

  static const DeviceChoice& Chosen() { return Framework.settings.Current(); }

  FakeGraphics graphics;
};

TEST_F(DeviceChoosing, PrefersAHardwareWindowWhoseBackBufferMatchesTheDesktop) {
  graphics.deviceTypes = {DeviceType::Hal, DeviceType::Ref};
  graphics.multisampledFormats = {X8R8G8B8, D24S8};
  ASSERT_EQ(Choose(), platform::Result::Ok);
  EXPECT_TRUE(Framework.settings.windowed);
  const DeviceFormatCombo& combo = *Chosen().combo;
  EXPECT_EQ(combo.id.type, DeviceType::Hal);
  EXPECT_EQ(combo.backBufferFormat, X8R8G8B8);
  EXPECT_THAT(combo.vertexProcessingTypes,
              ElementsAre(VertexProcessing::Hardware, VertexProcessing::Software));
  EXPECT_THAT(combo.presentIntervals,
              ElementsAre(PresentInterval::Immediate, PresentInterval::Default, PresentInterval::One));
  EXPECT_THAT(combo.conflicts, ElementsAre(std::pair(D24X8, platform::MultisampleType::Samples4)));
  // The interval of two is offered in fullscreen only; the window's list above ends with One.
  EXPECT_EQ(Framework.settings.fullscreen.combo->presentIntervals.back(), PresentInterval::Two);

  // The format that matched the desktop is no longer offered, so the remaining one is taken.
  graphics.backBufferFormats = {A8R8G8B8};
  graphics.caps.hardwareTransformAndLight = false;
  Choose();
  EXPECT_EQ(Chosen().combo->backBufferFormat, A8R8G8B8);
  EXPECT_EQ(Chosen().vertexProcessing, VertexProcessing::Software);
}

TEST_F(DeviceChoosing, TakesADepthFormatWithStencilWhenAskedAndD16WhenNonePasses) {
  Choose();
  EXPECT_EQ(Chosen().depthStencilFormat, D24X8);
  // D24X8 has no stencil bits, so a minimum of 4 leaves D24S8 with its 8.
  Framework.enumeration.minStencilBits = 4;
  Choose();
  EXPECT_EQ(Chosen().depthStencilFormat, D24S8);
  // D32 has no stencil either, and the minimum of 4 still holds, so nothing passes.
  graphics.depthFormats = {D32};
  Choose();
  EXPECT_THAT(Chosen().combo->depthStencilFormats, ElementsAre(D16));
}

TEST_F(DeviceChoosing, GoesFullscreenInTheLastModeOfTheDesktopsWidthWhenNoWindowIsPossible) {
  graphics.allowsWindows = false;
  const DisplayMode small = {{640, 480}, 60, X8R8G8B8}, slow = {{1600, 900}, 50, X8R8G8B8},
                    fast = {{1600, 900}, 75, X8R8G8B8}, wide = {{1920, 1080}, 60, X8R8G8B8};
  // Given out of order, to show that the modes are sorted by size and then by rate. Two are 1600
  // wide, and the later one, at 75 Hz, wins.
  graphics.adapterModes = {{wide, fast, small, slow}};
  ASSERT_EQ(Choose(), platform::Result::Ok);
  EXPECT_FALSE(Framework.settings.windowed);
  EXPECT_THAT(Chosen().adapter->displayModes, ElementsAre(small, slow, fast, wide));
  EXPECT_EQ(Chosen().displayMode, fast);
}

TEST_F(DeviceChoosing, DropsAnAdapterWhoseModesAreAllTooSmall) {
  const std::vector<DisplayMode> tiny = {{{320, 240}, 60, X8R8G8B8}};
  graphics.adapterModes = {tiny, {graphics.desktop}};
  Choose();
  // The ordinal is still the machine's own, although the adapter before it was dropped.
  EXPECT_EQ(Chosen().adapter->ordinal, 1);
  graphics.adapterModes = {tiny};
  EXPECT_EQ(Choose(), kNoCompatibleDevices);
}

}  // namespace
}  // namespace kq::test
