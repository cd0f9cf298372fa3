// The vertices of drawing from memory, laid out as the device reads them.
#pragma once

#include "core/math.h"
#include "platform/graphics/vertex_format.h"

namespace kq {

struct SceneVertex {
  static constexpr uint32_t kFvf = platform::fvf::kXyz | platform::fvf::kNormal | platform::fvf::kDiffuse |
                                   platform::fvf::kSpecular | platform::fvf::kTex1;

  Vector3 position;
  Vector3 normal;
  Argb diffuse = 0;
  Argb specular = 0;
  Vector2 uv;
};

// A pre-transformed vertex, whose position is given in pixels.
struct ScreenVertex {
  static constexpr uint32_t kFvf = platform::fvf::kXyzRhw | platform::fvf::kDiffuse | platform::fvf::kTex1;

  Vector2 position;
  float z = 0;
  float rhw = 1;
  Argb color = 0;
  Vector2 uv;
};

static_assert(sizeof(SceneVertex) == 40 && sizeof(ScreenVertex) == 28);

inline constexpr Argb kOpaqueBlack = 0xFF000000;
inline constexpr Argb kOpaqueWhite = 0xFFFFFFFF;

}  // namespace kq
