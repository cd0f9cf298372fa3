// The one place where a model's indexes are checked.
#pragma once

#include "model/model3.h"

namespace kq {

// Makes any record safe to pose and draw, as model3.h defines it. A face with a position or a group that does
// not exist is dropped. A normal, colour or uv that does not exist becomes a default one (zero, opaque white,
// zero), and a texture, bone or parent becomes number 0. A sound model keeps its content.
void SanitizeModel3(Model3& model);

}  // namespace kq
