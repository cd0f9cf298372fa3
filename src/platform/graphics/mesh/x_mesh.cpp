#include "platform/graphics/mesh/x_mesh.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/graphics/mesh/fan.h"
#include "platform/graphics/mesh/mszip.h"
#include "platform/graphics/mesh/x_document.h"

namespace platform {
namespace {

constexpr size_t kMaxInflatedBytes = 64 << 20;
// Frames can place one mesh many times, so the file's size does not bound the result.
constexpr size_t kMaxPlacedEntries = 1 << 23;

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

// Gathers the placed meshes of a document into one.
class Collapser {
 public:
  explicit Collapser(const XDocument& document) : document_(document) {}

  std::optional<XMesh> Collapse() {
    std::vector<Matrix> worlds;
    for (const XFrame& frame : document_.frames) {
      worlds.push_back(worlds.empty() ? frame.transform : frame.transform * worlds[frame.parent]);
    }
    const std::vector<bool> framed = MeshesInFrames();
    for (const XPlacement& placement : document_.placements) {
      const std::optional<size_t> mesh = document_.meshes.Find(placement.mesh);
      if (!mesh || (placement.frame == XDocument::kRootFrame && framed[*mesh])) continue;
      if (!Append(document_.meshes.objects[*mesh], worlds[placement.frame])) return std::nullopt;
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

  bool Append(const XMeshObject& object, const Matrix& world) {
    const XPolygons& polygons = object.polygons;
    placedEntries_ += object.vertices.size() + polygons.cornerCounts.size() + polygons.corners.size() +
                      object.materials.size();
    const auto isVertex = [&](uint32_t corner) { return corner < object.vertices.size(); };
    if (placedEntries_ > kMaxPlacedEntries || !std::ranges::all_of(polygons.corners, isVertex)) return false;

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
  XMesh result_;
  std::map<std::optional<size_t>, uint32_t> materialNumbers_;
  bool anyMaterialListed_ = false;
  size_t placedEntries_ = 0;
};

std::optional<XMesh> LoadBody(std::string_view body, XEncoding encoding) {
  const std::optional<XDocument> document = ParseXDocument({body, encoding});
  return document ? Collapser(*document).Collapse() : std::nullopt;
}

// The blocks follow the length of the whole, which is not needed to inflate them.
std::optional<XMesh> LoadCompressedBody(std::string_view body, XEncoding encoding) {
  if (body.size() < sizeof(uint32_t)) return std::nullopt;
  const std::optional<std::string> inflated = InflateMszip(body.substr(sizeof(uint32_t)), kMaxInflatedBytes);
  return inflated ? LoadBody(*inflated, encoding) : std::nullopt;
}

}  // namespace

std::optional<XMesh> LoadXMesh(std::span<const uint8_t> file) {
  FileHeader header;
  if (file.size() < sizeof header) return std::nullopt;
  std::memcpy(&header, file.data(), sizeof header);
  if (Field(header.magic) != "xof ") return std::nullopt;

  const std::string_view body(reinterpret_cast<const char*>(file.data()) + sizeof header,
                              file.size() - sizeof header);
  const XEncoding binary = Field(header.floatBits) == "0064" ? XEncoding::Binary64 : XEncoding::Binary32;
  const std::string_view form = Field(header.form);
  if (form == "txt ") return LoadBody(body, XEncoding::Text);
  if (form == "bin ") return LoadBody(body, binary);
  if (form == "tzip") return LoadCompressedBody(body, XEncoding::Text);
  if (form == "bzip") return LoadCompressedBody(body, binary);
  return std::nullopt;
}

}  // namespace platform
