// A `RenderTest` seen in perspective, which the effects need for their depths, and lit as the player lights.
#pragma once

#include <numbers>

#include "core/camera.h"
#include "core/light.h"
#include "core/scene.h"
#include "render/scene_renderer.h"
#include "support/render_test.h"

namespace kq::test {

class EffectScene : public RenderTest {
 protected:
  static constexpr int kSide = 256;

  // The sizes and the eye are set before the reset at the end, which makes the square back buffer
  // that the projection's aspect of 1 needs.
  EffectScene() {
    LoadBlankTexture();
    SetLightPosition({-500, 500, -500});
    Scene.eye = {0, 0, -15};
    KQ.WindowWidth = KQ.WindowHeight = kSide;
    parameters.backBufferSize = {kSide, kSide};
    ResetInPerspective();
  }

  void ResetInPerspective() {
    ResetDevice();
    // A reset loses the projection, so it is set again each time. With 45 degrees and the eye 15
    // away, the picture is about 12.4 units high at z = 0, or 20.6 pixels a unit.
    device().SetTransform(platform::Transform::Projection,
                          platform::MatrixPerspectiveFovLH(std::numbers::pi_v<float> / 4, 1, 0.1f, 65000));
  }

  static Model3& PlaceInMode(Model3 model, RenderMode mode, Vector3 position = {}) {
    model.RenderMode = mode;
    // Returns the placed model, not the argument, so that a test can go on changing what is drawn.
    return ModelOf(Place(std::move(model), position));
  }

  // White, level and facing up.
  static Model3 Floor(float half) {
    Model3 floor;
    floor.groups[0].colour = kFullColour;
    AddFace(floor, {{-half, 0, half}, {half, 0, half}, {half, 0, -half}, {-half, 0, -half}});
    return floor;
  }

  // Some modes spend their first frame on loading.
  platform::Bitmap SecondFrame() {
    Frame();
    return Frame();
  }

  testing::AssertionResult LooksTheSameAfterAReset() {
    const platform::Bitmap before = SecondFrame();
    KeepPicture(before);
    // `SecondFrame` is used on both sides of the reset, because a mode may have to load again
    // after it.
    ResetInPerspective();
    return PicturesAgree(SecondFrame(), before);
  }

  static platform::Point PixelOf(Vector3 point) {
    // The fractions are cut off. The point has to be on the screen, as `GreenAt` reads the pixel
    // without a check.
    const Vector3 pixel = ProjectToScreen(point);
    return {static_cast<int>(pixel.x), static_cast<int>(pixel.y)};
  }

  static int GreenAt(const platform::Bitmap& picture, Vector3 point) {
    const auto [x, y] = PixelOf(point);
    // Pixels are 0xAARRGGBB, so 0xFF2680DA gives 0x80 = 128.
    return static_cast<int>(picture.At(x, y) >> 8 & 0xFF);
  }
};

}  // namespace kq::test
