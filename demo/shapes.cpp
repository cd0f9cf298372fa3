/*
 * Builds and saves model parts: cones as bent sheets, pictures as group textures, and daylight as
 * vertex colours. A model is filled first, then optionally baked, and saved last, because
 * BakeDaylight affects only the vertices present when it is called. Files go to the current
 * directory under the name given, which is also the name a model stores for its texture.
 */
#include "shapes.h"

#include "paint.h"
#include "support/writers/kqp_writer.h"
#include "support/writers/picture_writer.h"
#include "support/writers/temp_folder.h"

namespace kq::demo {

void AddCone(Model3& model, Vector3 top, Vector3 bottom, float topRadius, float bottomRadius, int sides,
             const test::Surface& surface) {
  const Vector3 down = Vec3Normalize(bottom - top);
  // The reference is slightly off the z axis, so a cone that points straight along z still gets a
  // sideways direction. `top` and `bottom` must differ.
  const Vector3 side = Vec3Normalize(Cross(down, {0.01f, 0, 1}));
  // How much the radius grows per unit of length. A cone that widens downwards has its normals
  // tilted up by this much.
  const float slope = (bottomRadius - topRadius) / Length(bottom - top);
  AddSheet(model, sides, 1, surface, [&](Vector2 uv) {
    const Vector2 around = test::OnCircle(uv.x);
    const Vector3 out = side * around.x + Cross(down, side) * around.y;
    return test::SheetVertex{top + (bottom - top) * uv.y + out * std::lerp(topRadius, bottomRadius, uv.y),
                             Vec3Normalize(out - down * slope), surface.skin};
  });
}

void SetPicture(Model3& model, int group, const std::string& name, const platform::Bitmap& picture) {
  test::SaveFile(name, test::WriteBmp(picture));
  model.groups[group].texture = test::AddTexture(model, name);
  // Resets any colour the group had, so that the picture shows untinted.
  model.groups[group].colour = kFullColour;
}

void BakeDaylight(Model3& model) {
  const Vector3 toSun = Vec3Normalize({-1, 1.4f, -1});
  // The builders give each vertex a normal and a colour of the same number.
  for (size_t i = 0; i < model.colours.size(); ++i) {
    // Brightness runs from 0.6 facing away from the sun to 1.04 facing it, so shadows stay soft.
    model.colours[i] = Shaded(model.colours[i], 0.82f + 0.22f * Dot(model.normals[i], toSun));
  }
  model.VertexColourSwitch = true;
  // The light is in the colours now; the lamp would shade them a second time.
  model.lighting = 0;
}

std::string SaveModel(const std::string& name, const Model3& model) {
  test::SaveFile(name, test::WriteKqp(model));
  return name;
}

}  // namespace kq::demo
