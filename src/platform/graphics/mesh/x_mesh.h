// Loads the geometry of a .x file: text or binary, plain or compressed, with 32- or 64-bit floats. All the
// meshes of the file become one triangle list, each moved by the frames around it. Animation, skin weights
// and other objects are passed over. Any thread; time is linear in the size of the file, once inflated, and
// memory in the size of the result.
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
  size_t fileTriangles = 0;  // that the placed meshes of the file hold, kept or not
  bool operator==(const XMesh&) const = default;
};

// What the caller can use. A file may hold more: the vertices and triangles of a mesh past these are read
// over without being kept, and meshes that follow once the result holds this many are left out.
struct XMeshLimits {
  size_t vertices = size_t{1} << 18;
  size_t triangles = size_t{1} << 16;
};

// Nothing for a file that is damaged, holds no triangle, or nests or unfolds beyond all reason, and for a
// compressed one that would inflate to more than text of the limits could fill.
std::optional<XMesh> LoadXMesh(std::span<const uint8_t> file, XMeshLimits limits = {});

}  // namespace platform
