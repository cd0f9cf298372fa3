#include "platform/graphics/mesh/x_document.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/graphics/mesh/fan.h"
#include "platform/system/text_encoding.h"

namespace platform {
namespace {

using Kind = XToken::Kind;

constexpr int kMaxFrameDepth = 256;
constexpr size_t kMaxObjects = 1 << 18;
constexpr size_t kMaxFileNameBytes = 255;

// What stands before an opening brace. A reference has no type, and its name comes from between its braces.
struct Child {
  std::string type;
  std::string name;

  bool IsReference() const { return type.empty(); }
  // Exporters disagree on the case of "TextureFilename".
  bool Is(std::string_view wanted) const {
    constexpr char kCaseBit = 'a' - 'A';
    return std::ranges::equal(type, wanted, [](char a, char b) { return (a | kCaseBit) == (b | kCaseBit); });
  }
};

uint32_t PackArgb(Vector4 colour) {
  constexpr float kFull = 255, kRounding = 0.5F;
  uint32_t argb = 0;
  for (const float channel : {colour.w, colour.x, colour.y, colour.z}) {
    const float level = channel > 0 ? std::min(channel, 1.0F) * kFull + kRounding : 0;
    argb = argb << 8 | static_cast<uint32_t>(level);
  }
  return argb;
}

// Each `Read` function starts behind an object's opening brace and ends behind its closing one. After a
// failure every value is 0 and every loop ends. No count sizes an array: each entry has to be in the file,
// and an entry past the limits is read but not kept. The limits hold for the document as a whole, so that
// many meshes together keep no more than one could.
class Parser {
 public:
  Parser(XTokens& tokens, XMeshLimits limits) : tokens_(tokens), limits_(limits) {}

  std::optional<XDocument> Parse() {
    ReadFrame(XDocument::kRootFrame, 0);
    if (failed_) return std::nullopt;
    return std::move(document_);
  }

 private:
  double Number() {
    const XToken token = tokens_.Next();
    failed_ |= token.kind != Kind::Number;
    return failed_ ? 0 : token.number;
  }

  float Float() {
    const double value = Number();
    return std::abs(value) <= std::numeric_limits<float>::max() ? static_cast<float>(value) : 0;
  }

  uint32_t Integer() {
    const double value = Number();
    failed_ |= !(value >= 0 && value <= std::numeric_limits<uint32_t>::max());
    return failed_ ? 0 : static_cast<uint32_t>(value);
  }

  Vector3 Vector() { return {Float(), Float(), Float()}; }
  Vector4 Colour() { return {Float(), Float(), Float(), Float()}; }

  // Reads a count, and calls `readEntry(index)` that often.
  template <class ReadEntry>
  uint32_t List(ReadEntry&& readEntry) {
    const uint32_t count = Integer();
    listEntries_ += count;
    failed_ |= listEntries_ > kMaxXListEntries;
    for (uint32_t i = 0; i < count && !failed_; ++i) readEntry(i);
    return count;
  }

  // Like `List`, but past the first `kept` entries of `numbers` numbers each it only passes over them.
  template <class ReadEntry>
  uint32_t ListKeeping(size_t kept, size_t numbers, ReadEntry&& readEntry) {
    const uint32_t count = Integer();
    listEntries_ += count;
    failed_ |= listEntries_ > kMaxXListEntries;
    const uint32_t read = std::min<size_t>(count, kept);
    for (uint32_t i = 0; i < read && !failed_; ++i) readEntry(i);
    if (!failed_) failed_ = !tokens_.SkipNumbers(size_t{count - read} * numbers);
    return count;
  }

  XPolygons Polygons() {
    XPolygons polygons;
    List([&](uint32_t) {
      const uint32_t count = List([&](uint32_t) { polygons.corners.push_back(Integer()); });
      polygons.cornerCounts.push_back(count);
      polygons.triangles += FanTriangleCount(static_cast<int>(std::min<uint32_t>(count, INT32_MAX)));
    });
    return polygons;
  }

  // Skips to the end of the current object and returns the first word or string on the way.
  std::string Close() {
    std::string first;
    for (size_t open = 1; open > 0 && !failed_;) {
      const XToken token = tokens_.Next();
      if (first.empty()) first = token.text;
      if (token.kind == Kind::Open) ++open;
      if (token.kind == Kind::Close) --open;
      failed_ = token.kind == Kind::End;
    }
    return first;
  }

  // Enters the next object or passes the next reference. Nothing at the token that ends the parent.
  std::optional<Child> NextChild(Kind last = Kind::Close) {
    Child child;
    while (!failed_) {
      const XToken token = tokens_.Next();
      if (token.kind == last) break;
      if (token.kind == Kind::Open) {
        if (child.IsReference()) child.name = Close();
        failed_ |= ++objects_ > kMaxObjects;
        return child;
      }
      if (!child.type.empty()) {
        if (child.name.empty()) child.name = token.text;
      } else if (token.kind == Kind::Name) {
        child.type = token.text;
      }
      failed_ = token.kind == Kind::End;
    }
    return std::nullopt;
  }

  void Skip(const Child& child) {
    if (!child.IsReference()) Close();
  }

  void ReadFrame(size_t frame, int depth) {
    failed_ |= depth > kMaxFrameDepth;
    const bool isRoot = frame == XDocument::kRootFrame;
    while (const std::optional<Child> child = NextChild(isRoot ? Kind::End : Kind::Close)) {
      if (child->IsReference()) {
        document_.placements.push_back({{.name = NameOf(child->name)}, frame});
      } else if (child->Is("Frame")) {
        document_.frames.push_back({frame});
        ReadFrame(document_.frames.size() - 1, depth + 1);
      } else if (child->Is("FrameTransformMatrix") && !isRoot) {
        document_.frames[frame].transform = ReadMatrix();
      } else if (child->Is("Mesh")) {
        document_.placements.push_back({document_.meshes.Add(child->name, ReadMesh()), frame});
      } else if (child->Is("Material")) {
        document_.materials.Add(child->name, ReadMaterial());
      } else {
        Close();
      }
    }
  }

  Matrix ReadMatrix() {
    Matrix matrix;
    for (auto& row : matrix.m) {
      for (float& cell : row) cell = Float();
    }
    Close();
    return matrix;
  }

  XMeshObject ReadMesh() {
    XMeshObject mesh;
    mesh.vertexCount = ListKeeping(vertexRoom_, 3, [&](uint32_t) { mesh.vertices.push_back({Vector()}); });
    vertexRoom_ -= mesh.vertices.size();
    mesh.polygons = Polygons();
    while (const std::optional<Child> child = NextChild()) {
      if (child->Is("MeshNormals")) {
        ReadNormals(mesh);
      } else if (child->Is("MeshTextureCoords")) {
        ReadTextureCoords(mesh.vertices);
      } else if (child->Is("MeshVertexColors")) {
        ReadVertexColours(mesh.vertices);
      } else if (child->Is("MeshMaterialList")) {
        ReadMaterialList(mesh);
      } else {
        Skip(*child);
      }
    }
    return mesh;
  }

  void ReadNormals(XMeshObject& mesh) {
    mesh.normals.clear();
    ListKeeping(normalRoom_, 3, [&](uint32_t) { mesh.normals.push_back(Vector()); });
    normalRoom_ -= mesh.normals.size();
    mesh.normalPolygons = Polygons();
    Close();
  }

  void ReadTextureCoords(std::vector<XVertex>& vertices) {
    ListKeeping(vertices.size(), 2, [&](uint32_t i) { vertices[i].uv = {Float(), Float()}; });
    Close();
  }

  void ReadVertexColours(std::vector<XVertex>& vertices) {
    // A file gives at most one colour for each vertex, in any order.
    ListKeeping(limits_.vertices, 5, [&](uint32_t) {
      const uint32_t vertex = Integer();
      const uint32_t diffuse = PackArgb(Colour());
      if (vertex < vertices.size()) vertices[vertex].diffuse = diffuse;
    });
    Close();
  }

  void ReadMaterialList(XMeshObject& mesh) {
    mesh.polygonMaterials.clear();
    mesh.materials.clear();
    Integer();  // the number of materials, which the children tell better
    List([&](uint32_t) { mesh.polygonMaterials.push_back(Integer()); });
    while (const std::optional<Child> child = NextChild()) {
      if (child->IsReference()) {
        mesh.materials.push_back({.name = NameOf(child->name)});
      } else if (child->Is("Material")) {
        mesh.materials.push_back(document_.materials.Add(child->name, ReadMaterial()));
      } else {
        Close();
      }
    }
  }

  XMaterial ReadMaterial() {
    XMaterial material{Colour()};
    while (const std::optional<Child> child = NextChild()) {
      if (child->Is("TextureFilename")) {
        const std::string text = Close();
        const std::string_view name = std::string_view(text).substr(0, kMaxFileNameBytes);
        material.textureFile = ShiftJisToUtf8(name.substr(0, name.find('\0')));
      } else {
        Skip(*child);
      }
    }
    return material;
  }

  XTokens& tokens_;
  XMeshLimits limits_;
  // What the document may still keep.
  size_t vertexRoom_ = limits_.vertices, normalRoom_ = limits_.vertices;
  XDocument document_;
  size_t objects_ = 0;
  size_t listEntries_ = 0;
  bool failed_ = false;
};

}  // namespace

XName NameOf(std::string_view text) {
  constexpr XName kBasis = 14695981039346656037ULL, kPrime = 1099511628211ULL;
  XName hash = kBasis;
  for (const char c : text) hash = (hash ^ static_cast<uint8_t>(c)) * kPrime;
  return hash;
}

std::optional<XDocument> ParseXDocument(XTokens& tokens, XMeshLimits limits) {
  return Parser(tokens, limits).Parse();
}

}  // namespace platform
