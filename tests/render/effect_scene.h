// A stage for the effects: the system's own files, a camera, a light, and a device that can be reset.
#pragma once

#include <numbers>

#include "core/camera.h"
#include "core/light.h"
#include "core/scene.h"
#include "model/model_load.h"
#include "model/model_table.h"
#include "model/model_update.h"
#include "model/objects.h"
#include "render/frame.h"
#include "render/scene_renderer.h"
#include "support/device_test.h"
#include "support/writers/model_builder.h"

namespace kq::test {

class EffectScene : public DeviceTest {
 protected:
  static constexpr int kSide = 256;
  static constexpr Argb kBackground = 0xFF000060;

  EffectScene() : DeviceTest({kSide, kSide}) {
    InstallSystemFiles();
    LoadBlankTexture();
    KQ.GlobalLightSwitch = true;
    SetBackgroundColor(0, 0, 0x60);
    SetFadeLevel(1);
    SetLightPosition({-500, 500, -500});
    SetAmbientColor(0.15f, 0.15f, 0.15f);
    parameters.autoDepthStencilFormat = platform::PixelFormat::D24S8;
    ResetDevice();
  }

  void ResetDevice() {
    ReleaseShaderTargets();
    device().Reset(parameters);
    device().SetTransform(platform::Transform::Projection,
                          platform::MatrixPerspectiveFovLH(std::numbers::pi_v<float> / 4, 1, 0.1f, 65000));
    UpdateViewMatrix();
  }

  static Model3& Place(Model3 model, RenderMode mode, Vector3 position = {}) {
    model.RenderMode = mode;
    OBJECT& object = *ObjectGet(ObjectCreate());
    object.modelId = AddModel3(std::move(model));
    object.position = position;
    return *GetModel3(object.modelId);
  }

  // White, level and facing up.
  static Model3 Floor(float half) {
    Model3 floor;
    floor.groups[0].colour = kFullColour;
    AddFace(floor, {{-half, 0, half}, {half, 0, half}, {half, 0, -half}, {-half, 0, -half}});
    return floor;
  }

  platform::Bitmap Frame() {
    UpdateModelsPerFrame();
    RenderFrame();
    return Picture();
  }

  // Some modes spend their first frame on loading.
  platform::Bitmap SecondFrame() {
    Frame();
    return Frame();
  }

  testing::AssertionResult LooksTheSameAfterAReset() {
    const platform::Bitmap before = SecondFrame();
    KeepPicture(before);
    ResetDevice();
    return PicturesAgree(SecondFrame(), before);
  }

  static platform::Point PixelOf(Vector3 point) {
    const Vector3 pixel = ProjectToScreen(point);
    return {static_cast<int>(pixel.x), static_cast<int>(pixel.y)};
  }

  static int GreenAt(const platform::Bitmap& picture, Vector3 point) {
    const auto [x, y] = PixelOf(point);
    return static_cast<int>(picture.At(x, y) >> 8 & 0xFF);
  }
};

}  // namespace kq::test
