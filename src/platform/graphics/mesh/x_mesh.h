// Loads the geometry of a .x file: text or binary, plain or compressed, with 32- or 64-bit floats. All the
// meshes of the file become one triangle list, each moved by the frames around it, and its triangles are
// sorted by material. Animation, skin weights and other objects are passed over. Any thread; time is linear
// in the size of the file, once inflated.
//
// Memory: a compressed body is inflated as it is read, a few blocks at a time, so that it costs what its
// text would. The file's vertices, normals and colours are kept up to the limits below. Its polygons and
// their materials are kept whole, 4 bytes an entry, as the file lists them: all the lists of a file together
// hold at most 8,388,608 entries (`kMaxXListEntries`), and a file past that is refused, so they take at most
// 32 MB, and as much again while a list grows. That bound suffices because it is the file's own: every
// triangle of a file that loads is at hand when the triangles that the limit keeps are chosen, so they are
// chosen from all of them. The choice itself holds no more triangles than it keeps.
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
  // Sorted by material, and in the file's order within each material.
  std::vector<uint32_t> indexes;        // three for each triangle, all below the vertex count
  std::vector<uint32_t> faceMaterials;  // one for each triangle; 0 when there are no materials
  std::vector<XMaterial> materials;     // of every placed mesh, whether or not a triangle of it is kept
  size_t fileTriangles = 0;             // that the placed meshes of the file hold, kept or not
  bool operator==(const XMesh&) const = default;
};

// What the caller can use. A file may hold more. The result keeps the first `vertices` vertices of the file's
// placed meshes, and the triangles whose corners are all among them are sorted by material, the file's order
// holding within each material; the first `triangles` of those are kept.
struct XMeshLimits {
  size_t vertices = size_t{1} << 18;
  size_t triangles = size_t{1} << 16;
};

// Nothing for a file that is damaged, holds no triangle, or nests or unfolds beyond all reason, and for a
// compressed one that would inflate past the largest file that is read, as its text would be refused.
std::optional<XMesh> LoadXMesh(std::span<const uint8_t> file, XMeshLimits limits = {});

}  // namespace platform
