// The objects of a .x file that make up its shape, as the file has them. References are still names, and no
// index has been checked. Names are kept as a 64-bit hash of their text, so that a document of many long
// names holds little; two names that differ are told apart but for odds that no exporter meets.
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

using XName = uint64_t;

XName NameOf(std::string_view text);

// An object that is written in place, or the name of one that is written elsewhere.
struct XLink {
  std::optional<size_t> index;
  XName name = 0;
};

template <class Object>
struct XTable {
  XLink Add(std::string_view name, Object object) {
    if (!name.empty()) byName.emplace(NameOf(name), objects.size());
    objects.push_back(std::move(object));
    return {objects.size() - 1};
  }

  std::optional<size_t> Find(const XLink& link) const {
    if (link.index) return link.index;
    const auto found = byName.find(link.name);
    return found == byName.end() ? std::nullopt : std::optional(found->second);
  }

  std::vector<Object> objects;
  std::unordered_map<XName, size_t> byName;
};

// Every polygon of the file is kept, however many the limits allow of the whole: which of them the result
// keeps follows from their materials, which come after them, and from the frames that place their mesh.
struct XPolygons {
  std::vector<uint32_t> cornerCounts;
  std::vector<uint32_t> corners;  // of all polygons, one after another
  size_t triangles = 0;
};

struct XMeshObject {
  std::vector<XVertex> vertices;  // without normals; the first `vertexCount`, or as many as the limits keep
  size_t vertexCount = 0;
  XPolygons polygons;
  std::vector<Vector3> normals;  // as many as the limits keep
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

// Nothing for a damaged file. The lists of vertices, normals and colours keep what `limits` allow of them,
// for the document as a whole, and read over the rest. All lists together hold at most `kMaxXListEntries`
// entries, past which a file unfolds beyond all reason: that bounds the polygons and materials that are
// kept whole.
inline constexpr size_t kMaxXListEntries = size_t{1} << 23;
std::optional<XDocument> ParseXDocument(XTokens& tokens, XMeshLimits limits);

}  // namespace platform
