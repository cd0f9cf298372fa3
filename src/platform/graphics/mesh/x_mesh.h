// Loads the geometry of a .x file: text or binary, plain or compressed, with 32- or 64-bit floats. All the
// meshes of the file become one triangle list, each moved by the frames around it. Animation, skin weights
// and other objects are passed over. Any thread; time and memory are linear in the size of the result.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/graphics/vector_math.h"

namespace platform {

struct XVertex {
  Vector3 position;
  Vector3 normal;        // zero where the file has none
  uint32_t diffuse = 0;  // ARGB; zero where the file has none
  Vector2 uv;
  bool operator==(const XVertex&) const = default;
};

struct XMaterial {
  Vector4 diffuse{1, 1, 1, 1};  // red, green, blue and alpha in 0..1
  std::string textureFile;      // UTF-8; empty for none
  bool operator==(const XMaterial&) const = default;
};

struct XMesh {
  // In the file's order. A vertex that has several normals is repeated after the others of its mesh.
  std::vector<XVertex> vertices;
  std::vector<uint32_t> indexes;        // three for each triangle, all below the vertex count
  std::vector<uint32_t> faceMaterials;  // one for each triangle; 0 when there are no materials
  std::vector<XMaterial> materials;
  bool operator==(const XMesh&) const = default;
};

// Nothing for a file that is damaged, holds no triangle, or nests or unfolds beyond all reason.
std::optional<XMesh> LoadXMesh(std::span<const uint8_t> file);

}  // namespace platform
