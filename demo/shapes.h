// What the sample's models need beyond the tests' own shapes.
#pragma once

#include <string>

#include "support/writers/model_builder.h"

namespace kq::demo {

// A cone, or a piece of one, with its axis from `top` to `bottom`.
void AddCone(Model3& model, Vector3 top, Vector3 bottom, float topRadius, float bottomRadius, int sides,
             const test::Surface& surface);

// Saves the picture and makes it the texture of a white group.
void SetPicture(Model3& model, int group, const std::string& name, const platform::Bitmap& picture);

// Puts a soft daylight into the vertex colours, which is kinder to scenery than the player's one lamp.
void BakeDaylight(Model3& model);

// Returns `name`.
std::string SaveModel(const std::string& name, const Model3& model);

}  // namespace kq::demo
