// A `DeviceTest` ready to draw whole frames whose pixels are easy to work out: half the design size, a view
// without perspective of 20 pixels to the unit, a white light far behind the eye, an ambient of 0.2, a blue
// background and no fade.
#pragma once

#include "model/model_load.h"
#include "model/model_table.h"
#include "model/objects.h"
#include "support/device_test.h"
#include "support/writers/model_builder.h"
#include "support/writers/picture_writer.h"

namespace kq::test {

inline constexpr Argb kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kGreen = 0xFF00FF00;

class RenderTest : public DeviceTest {
 protected:
  static constexpr Argb kBackground = 0xFF000080;

  RenderTest();

  // Adds the model and an object that shows it.
  static KQL::OBJECT& Place(Model3 model, Vector3 position = {});
  static Model3& ModelOf(const KQL::OBJECT& object) { return *GetModel3(object.modelId); }
  static void RemoveObjects();

  // Looks straight down, with z upwards in the picture.
  static void LookFromAbove();
  void ResetDevice();
  // Updates the models and draws, without moving any clock on.
  platform::Bitmap Frame();

  // The pixel that shows a point of the plane that faces the eye.
  static platform::Point At(float x, float y);
  // In units, with y upwards.
  static platform::Rect Area(float left, float top, float right, float bottom);
};

}  // namespace kq::test
