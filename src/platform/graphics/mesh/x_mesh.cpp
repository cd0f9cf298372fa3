#include "platform/graphics/mesh/x_mesh.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/graphics/mesh/fan.h"
#include "platform/graphics/mesh/mszip.h"
#include "platform/graphics/mesh/x_document.h"

namespace platform {
namespace {

// Frames can place one mesh many times, so the file's size does not bound the result.
constexpr size_t kMaxPlacedEntries = 1 << 23;

// The most text that a body can take to give what the limits keep: numbers of up to 16 characters, 13 for
// each vertex (position, normal, coordinates, and a colour behind its index) and 9 for each triangle (its
// corners and those of its normals, each behind their count, and its material), and room for the rest.
size_t MostInflatedBytes(XMeshLimits limits) {
  constexpr size_t kNumberBytes = 16, kVertexNumbers = 13, kTriangleNumbers = 9, kRest = 1 << 20;
  return kNumberBytes * (kVertexNumbers * limits.vertices + kTriangleNumbers * limits.triangles) + kRest;
}

struct FileHeader {
  char magic[4], version[4], form[4], floatBits[4];
};

std::string_view Field(const char (&field)[4]) { return {field, sizeof field}; }

// Gives each corner its normal and returns the corners' vertices. Normals whose polygons do not match those
// of the mesh are left out.
std::vector<uint32_t> AttachNormals(const XMeshObject& object, std::vector<XVertex>& vertices) {
  std::vector<uint32_t> corners = object.polygons.corners;
  if (object.normalPolygons.cornerCounts != object.polygons.cornerCounts) return corners;

  std::vector<bool> hasNormal(vertices.size());
  std::map<std::pair<uint32_t, uint32_t>, uint32_t> copies;
  for (size_t i = 0; i < corners.size(); ++i) {
    const uint32_t vertex = corners[i], normalIndex = object.normalPolygons.corners[i];
    if (normalIndex >= object.normals.size()) continue;
    const Vector3 normal = object.normals[normalIndex];
    if (!hasNormal[vertex]) {
      hasNormal[vertex] = true;
      vertices[vertex].normal = normal;
    } else if (vertices[vertex].normal != normal) {
      const auto [copy, isNew] = copies.try_emplace({vertex, normalIndex}, vertices.size());
      if (isNew) vertices.emplace_back(vertices[vertex]).normal = normal;
      corners[i] = copy->second;
    }
  }
  return corners;
}

void Transform(std::vector<XVertex>& vertices, const Matrix& world) {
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

// A mirror turns a mesh inside out. Some exporters wind their faces to allow for that and some do not, so the
// normals decide, for the mesh as a whole.
void WindTowardsNormals(std::span<uint32_t> indexes, const std::vector<XVertex>& vertices) {
  float agreement = 0;
  for (size_t i = 0; i < indexes.size(); i += 3) {
    const XVertex &a = vertices[indexes[i]], &b = vertices[indexes[i + 1]], &c = vertices[indexes[i + 2]];
    agreement += Dot(Cross(b.position - a.position, c.position - b.position), a.normal + b.normal + c.normal);
  }
  if (agreement >= 0) return;
  for (size_t i = 0; i < indexes.size(); i += 3) std::swap(indexes[i + 1], indexes[i + 2]);
}

bool UsesOnlyKeptVertices(std::span<const uint32_t> polygon, const XMeshObject& object) {
  return std::ranges::all_of(polygon, [&](uint32_t corner) { return corner < object.vertices.size(); });
}

// A mesh whose vertex list the limits cut short, without the polygons that use a vertex past the cut.
XMeshObject WithoutCutPolygons(const XMeshObject& object) {
  XMeshObject kept = {.vertices = object.vertices, .normals = object.normals, .materials = object.materials};
  kept.vertexCount = kept.vertices.size();
  const bool withNormals = object.normalPolygons.cornerCounts == object.polygons.cornerCounts;
  std::span<const uint32_t> corners = object.polygons.corners, normalCorners = object.normalPolygons.corners;
  uint32_t material = 0;
  for (size_t polygon = 0; polygon < object.polygons.cornerCounts.size(); ++polygon) {
    if (polygon < object.polygonMaterials.size()) material = object.polygonMaterials[polygon];
    const uint32_t count = object.polygons.cornerCounts[polygon];
    if (UsesOnlyKeptVertices(corners.first(count), object)) {
      kept.polygons.cornerCounts.push_back(count);
      kept.polygons.corners.insert(kept.polygons.corners.end(), corners.begin(), corners.begin() + count);
      kept.polygonMaterials.push_back(material);
      if (withNormals) {
        kept.normalPolygons.cornerCounts.push_back(count);
        kept.normalPolygons.corners.insert(kept.normalPolygons.corners.end(), normalCorners.begin(),
                                           normalCorners.begin() + count);
      }
    }
    corners = corners.subspan(count);
    if (withNormals) normalCorners = normalCorners.subspan(count);
  }
  return kept;
}

// Gathers the placed meshes of a document into one, until it holds what the limits allow.
class Collapser {
 public:
  Collapser(const XDocument& document, XMeshLimits limits) : document_(document), limits_(limits) {}

  std::optional<XMesh> Collapse() {
    std::vector<Matrix> worlds;
    for (const XFrame& frame : document_.frames) {
      worlds.push_back(worlds.empty() ? frame.transform : frame.transform * worlds[frame.parent]);
    }
    const std::vector<bool> framed = MeshesInFrames();
    std::vector<const XMeshObject*> placed;
    std::vector<const Matrix*> placedWorlds;
    size_t placedEntries = 0;
    for (const XPlacement& placement : document_.placements) {
      const std::optional<size_t> mesh = document_.meshes.Find(placement.mesh);
      if (!mesh || (placement.frame == XDocument::kRootFrame && framed[*mesh])) continue;
      const XMeshObject& object = document_.meshes.objects[*mesh];
      placedEntries += object.vertices.size() + object.polygons.cornerCounts.size() +
                       object.polygons.corners.size() + object.materials.size();
      if (placedEntries > kMaxPlacedEntries) return std::nullopt;
      result_.fileTriangles += object.polygons.fileTriangles;
      placed.push_back(&object);
      placedWorlds.push_back(&worlds[placement.frame]);
    }
    for (size_t i = 0; i < placed.size() && !IsFull(); ++i) {
      if (!Append(*placed[i], *placedWorlds[i])) return std::nullopt;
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

  std::vector<uint32_t> MaterialNumbers(const XMeshObject& object) {
    if (object.materials.empty()) return {MaterialNumber(std::nullopt)};
    anyMaterialListed_ = true;
    std::vector<uint32_t> numbers;
    numbers.reserve(object.materials.size());
    for (const XLink& link : object.materials)
      numbers.push_back(MaterialNumber(document_.materials.Find(link)));
    return numbers;
  }

  bool IsFull() const {
    return result_.vertices.size() >= limits_.vertices || result_.faceMaterials.size() >= limits_.triangles;
  }

  bool Append(const XMeshObject& object, const Matrix& world) {
    const XPolygons& polygons = object.polygons;
    const auto isVertex = [&](uint32_t corner) { return corner < object.vertexCount; };
    if (!std::ranges::all_of(polygons.corners, isVertex)) return false;
    if (object.vertices.size() < object.vertexCount) return Append(WithoutCutPolygons(object), world);

    std::vector<XVertex> vertices = object.vertices;
    const std::vector<uint32_t> corners = AttachNormals(object, vertices);
    Transform(vertices, world);
    const size_t firstIndex = result_.indexes.size();
    AppendTriangles(object, corners);
    result_.vertices.insert(result_.vertices.end(), vertices.begin(), vertices.end());
    if (Mirrors(world)) WindTowardsNormals(std::span(result_.indexes).subspan(firstIndex), result_.vertices);
    return true;
  }

  void AppendTriangles(const XMeshObject& object, std::span<const uint32_t> corners) {
    const std::vector<uint32_t> numbers = MaterialNumbers(object);
    const uint32_t base = result_.vertices.size();
    uint32_t material = 0;
    for (size_t polygon = 0; polygon < object.polygons.cornerCounts.size(); ++polygon) {
      if (polygon < object.polygonMaterials.size()) material = object.polygonMaterials[polygon];
      const uint32_t count = object.polygons.cornerCounts[polygon];
      ForEachFanCorner(static_cast<int>(count), [&](int k) { result_.indexes.push_back(base + corners[k]); });
      result_.faceMaterials.insert(result_.faceMaterials.end(), FanTriangleCount(static_cast<int>(count)),
                                   numbers[material < numbers.size() ? material : 0]);
      corners = corners.subspan(count);
    }
  }

  const XDocument& document_;
  XMeshLimits limits_;
  XMesh result_;
  std::map<std::optional<size_t>, uint32_t> materialNumbers_;
  bool anyMaterialListed_ = false;
};

std::optional<XMesh> LoadBody(std::string_view body, XEncoding encoding, XMeshLimits limits) {
  const std::optional<XDocument> document = ParseXDocument({body, encoding}, limits);
  return document ? Collapser(*document, limits).Collapse() : std::nullopt;
}

// The blocks follow the length of the whole, which is not needed to inflate them.
std::optional<XMesh> LoadCompressedBody(std::string_view body, XEncoding encoding, XMeshLimits limits) {
  if (body.size() < sizeof(uint32_t)) return std::nullopt;
  const std::optional<std::string> inflated =
      InflateMszip(body.substr(sizeof(uint32_t)), MostInflatedBytes(limits));
  return inflated ? LoadBody(*inflated, encoding, limits) : std::nullopt;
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
  if (form == "txt ") return LoadBody(body, XEncoding::Text, limits);
  if (form == "bin ") return LoadBody(body, binary, limits);
  if (form == "tzip") return LoadCompressedBody(body, XEncoding::Text, limits);
  if (form == "bzip") return LoadCompressedBody(body, binary, limits);
  return std::nullopt;
}

}  // namespace platform
