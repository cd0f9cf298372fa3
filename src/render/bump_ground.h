// Render mode 7: in the place of a model, the ground of the data folder under a circling light, through the
// effect `BumpGround`.
#pragma once

#include "platform/graphics/resources.h"

namespace kq {

// Of `MeshVertex`. Its subsets would all be drawn alike, so they are one.
struct BumpGroundMesh {
  platform::VertexBufferPtr vertices;
  platform::IndexBufferPtr indexes;
};

struct BUMP_GROUND {
  bool ready = false;  // from then on for the rest of the run
  platform::TexturePtr decal;
  platform::TexturePtr normals;
  BumpGroundMesh mesh;
  float time = 0;
};

// Loads the ground's files. A failure is only logged, and leaves the ground not ready.
void InitBumpGround();
// The ground, which must be ready, under the device's world transform. Each call moves the light on.
void DrawBumpGround();

}  // namespace kq
