#include "platform/graphics/mesh/x_mesh.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <unordered_map>

#include "platform/graphics/mesh/fan.h"
#include "platform/graphics/mesh/mszip.h"
#include "platform/graphics/mesh/x_document.h"
#include "platform/system/file_system.h"

namespace platform {
namespace {

// Frames can place one mesh many times, so the file's size does not bound the work of placing them.
constexpr size_t kMaxPlacedEntries = 1 << 23;
constexpr uint32_t kCutCorner = UINT32_MAX;  // on a vertex past the limit
constexpr uint32_t kNoNormal = UINT32_MAX;

struct FileHeader {
  char magic[4], version[4], form[4], floatBits[4];
};

std::string_view Field(const char (&field)[4]) { return {field, sizeof field}; }

void Transform(std::span<XVertex> vertices, const Matrix& world) {
  if (world == Matrix{}) return;
  const Matrix forNormals = Transpose(Inverse(world).value_or(Matrix{}));
  for (XVertex& vertex : vertices) {
    const Vector4 normal = Vector4{vertex.normal.x, vertex.normal.y, vertex.normal.z, 0} * forNormals;
    vertex.position = TransformCoord(vertex.position, world);
    vertex.normal = Normalize({normal.x, normal.y, normal.z});
  }
}

bool Mirrors(const Matrix& world) {
  const auto axis = [&](int row) { return Vector3{world.m[row][0], world.m[row][1], world.m[row][2]}; };
  return Dot(Cross(axis(0), axis(1)), axis(2)) < 0;
}

struct Triangle {
  uint32_t material = 0;
  uint32_t order = 0;  // among the triangles offered
  std::array<uint32_t, 3> corners{};
  bool operator<(const Triangle& other) const {
    return std::pair(material, order) < std::pair(other.material, other.order);
  }
};

// Of all the triangles offered in the file's order, keeps the first `limit` of them sorted by material, the
// file's order holding within each material. It holds no more than `limit` at any time.
class TriangleChoice {
 public:
  explicit TriangleChoice(size_t limit) : limit_(limit) {}

  void Offer(uint32_t material, std::array<uint32_t, 3> corners) {
    const Triangle triangle{material, order_++, corners};
    if (kept_.size() == limit_) {
      if (kept_.empty() || !(triangle < kept_.front())) return;
      std::pop_heap(kept_.begin(), kept_.end());
      kept_.pop_back();
    }
    kept_.push_back(triangle);
    std::push_heap(kept_.begin(), kept_.end());
  }

  std::vector<Triangle> Sorted() && {
    std::sort_heap(kept_.begin(), kept_.end());
    return std::move(kept_);
  }

 private:
  size_t limit_;
  uint32_t order_ = 0;
  std::vector<Triangle> kept_;  // a heap whose front is the last in the order
};

// One placement of a mesh: appends its vertices to the result's, up to the limit of vertices, and gives the
// corners of its triangles there. A vertex that has several normals is repeated after the others of its mesh
// while the limit leaves room; a corner on a vertex that does not fit is cut.
class PlacedMesh {
 public:
  PlacedMesh(const XMeshObject& object, std::vector<XVertex>& vertices, size_t limit)
      : object_(object),
        vertices_(vertices),
        base_(vertices.size()),
        kept_(std::min(object.vertices.size(), limit - base_)),
        withNormals_(object.normalPolygons.cornerCounts == object.polygons.cornerCounts) {
    vertices.insert(vertices.end(), object.vertices.begin(), object.vertices.begin() + kept_);
    if (withNormals_) AttachNormals(limit);
  }

  std::span<XVertex> Vertices() const { return std::span(vertices_).subspan(base_); }

  // Calls `visit(polygon, corners)` for each triangle of the mesh, in the file's order, with the corners in
  // the result.
  template <class Visit>
  void ForEachTriangle(Visit&& visit) const {
    const std::span<const uint32_t> counts = object_.polygons.cornerCounts;
    for (size_t polygon = 0, first = 0; polygon < counts.size(); first += counts[polygon++]) {
      for (int t = 0; t < FanTriangleCount(static_cast<int>(counts[polygon])); ++t) {
        const std::array<int, 3> fan = FanTriangle(t);
        visit(polygon, std::array{Corner(first + fan[0]), Corner(first + fan[1]), Corner(first + fan[2])});
      }
    }
  }

 private:
  // The first normal given to a vertex stays its own, and each other one gets a copy of the vertex.
  void AttachNormals(size_t limit) {
    const std::vector<uint32_t>& corners = object_.polygons.corners;
    normalOf_.assign(kept_, kNoNormal);
    for (size_t i = 0; i < corners.size(); ++i) {
      const uint32_t vertex = corners[i], normal = object_.normalPolygons.corners[i];
      if (vertex >= kept_ || normal >= object_.normals.size()) continue;
      if (normalOf_[vertex] == kNoNormal) {
        normalOf_[vertex] = normal;
        vertices_[base_ + vertex].normal = object_.normals[normal];
      } else if (object_.normals[normalOf_[vertex]] != object_.normals[normal] && vertices_.size() < limit &&
                 !copies_.contains(CopyKey(vertex, normal))) {
        copies_.emplace(CopyKey(vertex, normal), vertices_.size());
        XVertex copy = vertices_[base_ + vertex];
        copy.normal = object_.normals[normal];
        vertices_.push_back(copy);
      }
    }
  }

  static uint64_t CopyKey(uint32_t vertex, uint32_t normal) { return uint64_t{vertex} << 32 | normal; }

  uint32_t Corner(size_t i) const {
    const uint32_t vertex = object_.polygons.corners[i];
    if (vertex >= kept_) return kCutCorner;
    const uint32_t normal = withNormals_ ? object_.normalPolygons.corners[i] : kNoNormal;
    if (normal >= object_.normals.size() || object_.normals[normalOf_[vertex]] == object_.normals[normal]) {
      return base_ + vertex;
    }
    const auto copy = copies_.find(CopyKey(vertex, normal));
    return copy == copies_.end() ? kCutCorner : copy->second;
  }

  const XMeshObject& object_;
  std::vector<XVertex>& vertices_;
  uint32_t base_;
  uint32_t kept_;
  bool withNormals_;
  std::vector<uint32_t> normalOf_;  // the index of each kept vertex's own normal
  std::unordered_map<uint64_t, uint32_t> copies_;
};

bool IsKept(const std::array<uint32_t, 3>& corners) {
  return std::ranges::none_of(corners, [](uint32_t corner) { return corner == kCutCorner; });
}

// A mirror turns a mesh inside out. Some exporters wind their faces to allow for that and some do not, so the
// normals decide, for the mesh as a whole.
bool FacesAwayFromNormals(const PlacedMesh& mesh, std::span<const XVertex> vertices) {
  float agreement = 0;
  mesh.ForEachTriangle([&](size_t, const std::array<uint32_t, 3>& corners) {
    if (!IsKept(corners)) return;
    const XVertex &a = vertices[corners[0]], &b = vertices[corners[1]], &c = vertices[corners[2]];
    agreement += Dot(Cross(b.position - a.position, c.position - b.position), a.normal + b.normal + c.normal);
  });
  return agreement < 0;
}

// Gathers the placed meshes of a document into one, and chooses the triangles that the limits keep.
class Collapser {
 public:
  Collapser(const XDocument& document, XMeshLimits limits)
      : document_(document),
        limits_(limits),
        choice_(limits.triangles),
        meshMaterialNumbers_(document.meshes.objects.size()) {}

  std::optional<XMesh> Collapse() {
    std::vector<Matrix> worlds;
    for (const XFrame& frame : document_.frames) {
      worlds.push_back(worlds.empty() ? frame.transform : frame.transform * worlds[frame.parent]);
    }
    const std::vector<bool> framed = MeshesInFrames();
    size_t placedEntries = 0;
    for (const XPlacement& placement : document_.placements) {
      const std::optional<size_t> mesh = document_.meshes.Find(placement.mesh);
      if (!mesh || (placement.frame == XDocument::kRootFrame && framed[*mesh])) continue;
      const XMeshObject& object = document_.meshes.objects[*mesh];
      result_.fileTriangles += object.polygons.triangles;
      const std::vector<uint32_t>& numbers = MaterialNumbers(*mesh);
      // Past the limit of vertices, no corner of it would be kept.
      if (result_.vertices.size() >= limits_.vertices) continue;
      placedEntries += object.vertices.size() + object.polygons.cornerCounts.size() +
                       object.polygons.corners.size() + object.materials.size();
      if (placedEntries > kMaxPlacedEntries || !Append(object, worlds[placement.frame], numbers)) {
        return std::nullopt;
      }
    }
    for (const Triangle& triangle : std::move(choice_).Sorted()) {
      result_.indexes.insert(result_.indexes.end(), triangle.corners.begin(), triangle.corners.end());
      result_.faceMaterials.push_back(triangle.material);
    }
    if (result_.indexes.empty()) return std::nullopt;
    if (!anyMaterialListed_) result_.materials.clear();
    return std::move(result_);
  }

 private:
  // A mesh at the top level that frames refer to stands only where they put it.
  std::vector<bool> MeshesInFrames() const {
    std::vector<bool> framed(document_.meshes.objects.size());
    for (const XPlacement& placement : document_.placements) {
      const std::optional<size_t> mesh = document_.meshes.Find(placement.mesh);
      if (mesh && placement.frame != XDocument::kRootFrame) framed[*mesh] = true;
    }
    return framed;
  }

  // The result's number for a material of the document. Plain white stands in for none.
  uint32_t MaterialNumber(std::optional<size_t> index) {
    const auto [entry, isNew] = materialNumbers_.try_emplace(index, result_.materials.size());
    if (isNew) result_.materials.push_back(index ? document_.materials.objects[*index] : XMaterial{});
    return entry->second;
  }

  // Every material of a placed mesh is a material of the result, whether or not a triangle of it is kept.
  const std::vector<uint32_t>& MaterialNumbers(size_t mesh) {
    std::optional<std::vector<uint32_t>>& numbers = meshMaterialNumbers_[mesh];
    if (numbers) return *numbers;
    const XMeshObject& object = document_.meshes.objects[mesh];
    if (object.materials.empty()) return numbers.emplace(1, MaterialNumber(std::nullopt));
    anyMaterialListed_ = true;
    numbers.emplace();
    for (const XLink& link : object.materials)
      numbers->push_back(MaterialNumber(document_.materials.Find(link)));
    return *numbers;
  }

  bool Append(const XMeshObject& object, const Matrix& world, const std::vector<uint32_t>& numbers) {
    const auto isVertex = [&](uint32_t corner) { return corner < object.vertexCount; };
    if (!std::ranges::all_of(object.polygons.corners, isVertex)) return false;

    const PlacedMesh mesh(object, result_.vertices, limits_.vertices);
    Transform(mesh.Vertices(), world);
    const bool reversed = Mirrors(world) && FacesAwayFromNormals(mesh, result_.vertices);
    uint32_t material = 0;
    mesh.ForEachTriangle([&](size_t polygon, std::array<uint32_t, 3> corners) {
      if (polygon < object.polygonMaterials.size()) material = object.polygonMaterials[polygon];
      if (!IsKept(corners)) return;
      if (reversed) std::swap(corners[1], corners[2]);
      choice_.Offer(numbers[material < numbers.size() ? material : 0], corners);
    });
    return true;
  }

  const XDocument& document_;
  XMeshLimits limits_;
  XMesh result_;
  TriangleChoice choice_;
  std::map<std::optional<size_t>, uint32_t> materialNumbers_;
  std::vector<std::optional<std::vector<uint32_t>>> meshMaterialNumbers_;  // for each mesh, once placed
  bool anyMaterialListed_ = false;
};

std::optional<XMesh> LoadBody(XTokens& tokens, XMeshLimits limits) {
  const std::optional<XDocument> document = ParseXDocument(tokens, limits);
  return document ? Collapser(*document, limits).Collapse() : std::nullopt;
}

// The blocks follow the length of the whole, which is not needed to inflate them. A body that would inflate
// past the largest file that is read is refused, as that file would be.
std::optional<XMesh> LoadCompressedBody(std::string_view body, XEncoding encoding, XMeshLimits limits) {
  if (body.size() < sizeof(uint32_t)) return std::nullopt;
  MszipBlocks blocks(body.substr(sizeof(uint32_t)));
  const std::optional<size_t> inflated = blocks.InflatedBytes();
  if (!inflated || *inflated > kLargestFile - sizeof(FileHeader)) return std::nullopt;
  XTokens tokens(blocks, encoding);
  const std::optional<XDocument> document = ParseXDocument(tokens, limits);
  if (!document || blocks.Damaged()) return std::nullopt;
  return Collapser(*document, limits).Collapse();
}

}  // namespace

std::optional<XMesh> LoadXMesh(std::span<const uint8_t> file, XMeshLimits limits) {
  FileHeader header;
  if (file.size() < sizeof header) return std::nullopt;
  std::memcpy(&header, file.data(), sizeof header);
  if (Field(header.magic) != "xof ") return std::nullopt;

  const std::string_view body(reinterpret_cast<const char*>(file.data()) + sizeof header,
                              file.size() - sizeof header);
  const XEncoding binary = Field(header.floatBits) == "0064" ? XEncoding::Binary64 : XEncoding::Binary32;
  const std::string_view form = Field(header.form);
  if (form == "txt " || form == "bin ") {
    XTokens tokens(body, form == "txt " ? XEncoding::Text : binary);
    return LoadBody(tokens, limits);
  }
  if (form == "tzip") return LoadCompressedBody(body, XEncoding::Text, limits);
  if (form == "bzip") return LoadCompressedBody(body, binary, limits);
  return std::nullopt;
}

}  // namespace platform
