/*
 * Sets up scene, light and camera so that a test can name a pixel by its place in the world. Place
 * puts models into the scene, Frame updates and draws them, and At and Area turn units into the
 * pixels to check. The scale in ResetDevice and the arithmetic in At share kPixelsPerUnit and must
 * change together.
 */
#include "support/render_test.h"

#include "core/camera.h"
#include "core/light.h"
#include "core/scene.h"
#include "model/model_update.h"
#include "render/curved_triangles.h"
#include "render/effect_slots.h"
#include "render/frame.h"

namespace kq::test {
namespace {

constexpr platform::Size kSize = {640, 360};
// At this scale the picture shows 32 by 18 units.
constexpr float kPixelsPerUnit = 20;

}  // namespace

RenderTest::RenderTest() : DeviceTest(kSize) {
  InstallSystemFiles();
  KQ.GlobalLightSwitch = true;
  KQ.textSize = 1;
  SetBackgroundColor(0, 0, 128);
  SetLightPosition({0, 0, -60000});
  SetAmbientColor(0.2f, 0.2f, 0.2f);
  SetFadeLevel(1);
  BuildCurvedTriangleTables();
  Scene.eye = {0, 0, -50};
  ResetDevice();
}

KQL::OBJECT& RenderTest::Place(Model3 model, Vector3 position) {
  KQL::OBJECT& object = *ObjectGet(ObjectCreate());
  object.modelId = AddModel3(std::move(model));
  object.position = position;
  return object;
}

void RenderTest::RemoveObjects() {
  for (int index = 0; index < ObjectCount(); ++index) ObjectDelete(index);
}

void RenderTest::LookFromAbove() {
  // The eye now looks along y, so the up vector has to be another axis; one parallel to the line
  // of sight gives no orientation.
  Scene.up = {0, 0, 1};
  SetCameraEye({0, 50, 0});
  SetLightPosition({0, 60000, 0});
}

void RenderTest::ResetDevice() {
  ReleaseShaderTargets();
  device().Reset(parameters);
  // Maps the visible units to -1 to 1: x is scaled by 40 / 640 = 0.0625, so 16 units reach the
  // right edge. A depth of 50, the eye's distance from the origin, becomes 0.5.
  device().SetTransform(
      platform::Transform::Projection,
      MatrixScaling({2 * kPixelsPerUnit / kSize.width, 2 * kPixelsPerUnit / kSize.height, 0.01f}));
  UpdateViewMatrix();
}

platform::Bitmap RenderTest::Frame() {
  UpdateModelsPerFrame();
  RenderFrame();
  return Picture();
}

platform::Point RenderTest::At(float x, float y) {
  // The origin is the centre (320, 180) and y is turned over, as rows count downwards: At(1, 2) is
  // (340, 140).
  return {kSize.width / 2 + static_cast<int>(std::lround(x * kPixelsPerUnit)),
          kSize.height / 2 - static_cast<int>(std::lround(y * kPixelsPerUnit))};
}

platform::Rect RenderTest::Area(float left, float top, float right, float bottom) {
  return {At(left, top).x, At(left, top).y, At(right, bottom).x, At(right, bottom).y};
}

}  // namespace kq::test
