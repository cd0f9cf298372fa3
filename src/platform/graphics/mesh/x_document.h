// The objects of a .x file that make up its shape, as the file has them. References are still names, and no
// index has been checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/graphics/mesh/x_mesh.h"
#include "platform/graphics/mesh/x_tokens.h"

namespace platform {

// An object that is written in place, or the name of one that is written elsewhere.
struct XLink {
  std::optional<size_t> index;
  std::string_view name;
};

template <class Object>
struct XTable {
  XLink Add(std::string_view name, Object object) {
    if (!name.empty()) byName.emplace(name, objects.size());
    objects.push_back(std::move(object));
    return {objects.size() - 1};
  }

  std::optional<size_t> Find(const XLink& link) const {
    if (link.index) return link.index;
    const auto found = byName.find(link.name);
    return found == byName.end() ? std::nullopt : std::optional(found->second);
  }

  std::vector<Object> objects;
  std::unordered_map<std::string_view, size_t> byName;
};

// A polygon past the limit of triangles is left out, and one that would pass it keeps the corners of the
// triangles within it.
struct XPolygons {
  std::vector<uint32_t> cornerCounts;
  std::vector<uint32_t> corners;  // of all polygons, one after another
  size_t fileTriangles = 0;       // of all polygons of the file, kept or not
};

struct XMeshObject {
  std::vector<XVertex> vertices;  // without normals; the first `vertexCount`, or as many as the limits keep
  size_t vertexCount = 0;
  XPolygons polygons;
  std::vector<Vector3> normals;
  XPolygons normalPolygons;
  std::vector<uint32_t> polygonMaterials;  // the last one holds for all further polygons
  std::vector<XLink> materials;
};

struct XFrame {
  size_t parent = 0;  // comes before its children
  Matrix transform;
};

struct XPlacement {
  XLink mesh;
  size_t frame = 0;
};

struct XDocument {
  static constexpr size_t kRootFrame = 0;  // stands for the top level of the file

  std::vector<XFrame> frames{XFrame{}};
  std::vector<XPlacement> placements;
  XTable<XMeshObject> meshes;
  XTable<XMaterial> materials;
};

// The names in the result point into the body that `tokens` reads. Nothing for a damaged file. Each list
// keeps what `limits` allow of it and reads over the rest.
std::optional<XDocument> ParseXDocument(XTokens tokens, XMeshLimits limits);

}  // namespace platform
