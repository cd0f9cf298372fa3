// The vertices of the render modes' meshes, laid out as the device reads them.
#pragma once

#include <array>
#include <cstdint>

#include "core/math.h"
#include "platform/graphics/vertex_format.h"

namespace kq {

struct MeshVertex {
  static constexpr uint32_t kFvf =
      platform::fvf::kXyz | platform::fvf::kNormal | platform::fvf::kDiffuse | platform::fvf::kTex1;

  Vector3 position;
  Vector3 normal;
  Argb diffuse = 0;
  Vector2 uv;
};

// The device reads its `MeshVertex`; the rest says where in the model that came from.
struct ListVertex : MeshVertex {
  int32_t face = 0;
  uint8_t corner = 0;
};

struct BlendVertex {
  static constexpr uint32_t kFvf =
      platform::fvf::kXyzB2 | platform::fvf::kLastBetaUByte4 | platform::fvf::kDiffuse | platform::fvf::kTex1;

  Vector3 position;
  float weight = 0;
  std::array<uint8_t, 4> bones{};
  Argb diffuse = 0;
  Vector2 uv;
};

static_assert(sizeof(MeshVertex) == 36 && sizeof(ListVertex) == 44 && sizeof(BlendVertex) == 32);

}  // namespace kq
