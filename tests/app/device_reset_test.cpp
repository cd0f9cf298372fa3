/*
 * Checks that a device reset, brought about by V_SyncSet or WindowSize, drops the loaded effects
 * and makes the render targets and the shadow quad anew.
 */
#include "app/display_device.h"
#include "core/scene.h"
#include "render/scene_renderer.h"
#include "support/player_test.h"

namespace kq::test {
namespace {

using DeviceReset = PlayerTest;

TEST_F(DeviceReset, RenewsTheEffectsTheRenderTargetsAndTheShadowQuad) {
  KQ.LibrarySettings.StencilShadowMode = true;
  ASSERT_TRUE(Start());
  RunFrames(2);
  ASSERT_TRUE(RequireEffect(EffectId::Bone));
  EXPECT_TRUE(Renderer.renderTargets[0].used);
  EXPECT_FALSE(Renderer.renderTargets[0].texture);

  Renderer.renderTargets[3].size = {32, 16};
  V_SyncSet(false);
  EXPECT_FALSE(GetEffectSlot(EffectId::Bone).effect);
  ASSERT_TRUE(Renderer.renderTargets[3].texture);
  EXPECT_EQ(Renderer.renderTargets[3].texture->Desc().size, (platform::Size{32, 16}));

  Scene.shadowColor = {1, 0, 0, 1};
  WindowSize();
  // An index in 32-bit words, since the quad is locked as Argb; the first vertex's colour comes
  // after four other words.
  constexpr int kFirstColour = 4;
  EXPECT_EQ(Renderer.stencilShadows.quad->Lock<const Argb>()[kFirstColour], 0xFFFF0000);
}

}  // namespace
}  // namespace kq::test
