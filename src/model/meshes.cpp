/*
 * Turns a model's groups into the vertices and indexes of each render mode. There are three
 * sources: `ListTriangles` writes out every corner of every triangle, `WeldGroup` shares vertices
 * between polygons and indexes them, and `BuildSubMeshBuffers` takes the groups' sub-meshes as
 * they are. The results stay in memory, go into buffers, or both. Indexes into the model are
 * followed unchecked, so it must be sanitised, and `data.groupBuffers` must already have an entry
 * for each group that is written.
 */
#include "model/meshes.h"

#include <algorithm>

#include "core/fan.h"
#include "core/numeric.h"
#include "model/numbering.h"
#include "model/vertex_colour.h"

namespace kq {
namespace {

using platform::IndexFormat;

// The number of values of a 16-bit index, 0 to 65535.
constexpr size_t kShortIndexRange = 65536;
// A polygon has at most four corners, so 10000 of them weld to at most 40000 vertices, and each
// vertex number fits in 16 bits.
constexpr size_t kMostPolygonsWithShortIndexes = 10000;

MeshVertex CornerVertex(const Model3& model, const Model3Group& group, const FaceCorner& corner) {
  return {model.positions[corner.position], CornerNormal(model, corner), CornerDiffuse(model, group, corner),
          model.uvs[corner.uv]};
}

std::vector<ListVertex> ListTriangles(const Model3& model, const Model3Group& group) {
  std::vector<ListVertex> vertices;
  for (const int number : group.polygons) {
    const Model3Face& face = model.faces[number];
    ForEachFanCorner(face.cornerCount, [&](int corner) {
      // The face and corner are kept with the vertex so that `RefreshTriangleList` can find its
      // position index again later. They hold only as long as the model's faces keep their
      // numbers.
      vertices.push_back(
          {CornerVertex(model, group, face.corners[corner]), number, static_cast<uint8_t>(corner)});
    });
  }
  return vertices;
}

// Overwrites one member of each vertex in place, chosen by `member`, and leaves colour, uv and
// order alone.
void RefreshTriangleList(const Model3& model, TriangleListMesh& mesh, Vector3 MeshVertex::*member,
                         const std::vector<Vector3>& byPosition) {
  for (TriangleListGroup& group : mesh.groups) {
    for (ListVertex& vertex : group.vertices) {
      const int position = model.faces[vertex.face].corners[vertex.corner].position;
      // The list may be empty or shorter than the positions, as normals can be. A vertex without
      // an entry keeps its earlier value.
      if (HasIndex(byPosition, position)) vertex.*member = byPosition[position];
    }
  }
}

// Corners are one vertex when both position and uv agree. Where two uvs meet at one position,
// there are two vertices.
struct WeldKey {
  Vector3 position;
  Vector2 uv;
  bool operator==(const WeldKey&) const = default;
};

// The first corner of a vertex decides its normal, its colour and its skin.
IndexedArrayGroup WeldGroup(const Model3& model, const Model3Group& group) {
  IndexedArrayGroup welded;
  // Numbers are per group, so each group's indexes start again from its own first vertex.
  Numbering<WeldKey> numbering;
  welded.polygons.reserve(group.polygons.size());
  for (const int number : group.polygons) {
    const Model3Face& face = model.faces[number];
    WeldedPolygon& polygon = welded.polygons.emplace_back(WeldedPolygon{face.cornerCount});
    for (int k = 0; k < face.cornerCount; ++k) {
      const FaceCorner& corner = face.corners[k];
      // Two triangles that share an edge, with the same uvs along it, have six corners but give
      // four vertices and six indexes.
      const auto vertex = numbering.Add({model.positions[corner.position], model.uvs[corner.uv]});
      polygon.vertices[k] = vertex.number;
      // The three lists below grow together, once per new key, so a vertex number is an index into
      // each of them.
      if (!vertex.isNew) continue;
      welded.vertices.push_back(CornerVertex(model, group, corner));
      welded.positions.push_back(model.positions[corner.position]);
      welded.skins.push_back(model.skins[corner.position]);
    }
    ForEachFanCorner(face.cornerCount, [&](int k) { welded.indexes.push_back(polygon.vertices[k]); });
    welded.primitiveCount += FanTriangleCount(face.cornerCount);
  }
  // Starts at rest and equally long, one entry per welded vertex.
  welded.skinnedPositions = welded.positions;
  return welded;
}

template <class Vertex, class Source>
platform::VertexBufferPtr MakeVertexBuffer(const std::vector<Source>& vertices) {
  // A group without vertices gets no buffer, and its entry holds null.
  if (vertices.empty()) return nullptr;
  const size_t bytes = vertices.size() * sizeof(Vertex);
  auto buffer = std::make_shared<platform::VertexBuffer>(bytes, platform::ReserveMemory(bytes));
  // Copies as `Vertex`, which may be a base of `Source`: of a `ListVertex` of 44 bytes, the 36 of
  // its `MeshVertex` go into the buffer.
  std::ranges::copy(vertices, buffer->template Lock<Vertex>().begin());
  return buffer;
}

template <class Vertex>
GroupBuffers MakeIndexedBuffers(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indexes,
                                bool shortIndexes) {
  // Without indexes there is no vertex buffer either, even if there are vertices.
  if (indexes.empty()) return {};
  const IndexFormat format = shortIndexes ? IndexFormat::Index16 : IndexFormat::Index32;
  // The value of the format serves as the number of bytes per index.
  const auto buffer = std::make_shared<platform::IndexBuffer>(
      indexes.size(), format, platform::ReserveMemory(indexes.size() * static_cast<size_t>(format)));
  if (shortIndexes) {
    // Narrows each index without a check. The caller vouches through `shortIndexes` that they all
    // fit.
    std::ranges::copy(indexes, buffer->Lock<uint16_t>().begin());
  } else {
    std::ranges::copy(indexes, buffer->Lock<uint32_t>().begin());
  }
  return {MakeVertexBuffer<Vertex>(vertices), buffer, static_cast<int>(indexes.size())};
}

// `makeVertex(subMesh, index, diffuse)` decides the kind of vertex.
template <class MakeVertex>
void BuildSubMeshBuffers(const Model3& model, Model3RenderData& data, MakeVertex makeVertex) {
  for (size_t g = 0; g < model.groups.size(); ++g) {
    const Model3Group& group = model.groups[g];
    const GroupSubMesh& mesh = group.subMesh;
    std::vector<decltype(makeVertex(mesh, 0, 0))> vertices;
    vertices.reserve(mesh.positions.size());
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
      // One vertex per sub-mesh entry, in the same order, so the faces' indexes hold unchanged.
      // This relies on the sub-mesh's arrays being equally long.
      vertices.push_back(makeVertex(mesh, i, PackColour(VertexColour(model, group, mesh.colours[i]))));
    }
    std::vector<uint32_t> indexes;
    for (const Model3Face& face : mesh.faces) {
      // Sub-mesh faces are triangles, so the first triangle of the fan is the whole face.
      for (const int corner : FanTriangle(0)) indexes.push_back(face.corners[corner].position);
    }
    // With 21845 triangles there are 65535 indexes and short ones will do; one more triangle makes
    // 65538, and the indexes become 32-bit. 65536 vertices still fit, the last being number 65535.
    const bool shortIndexes = indexes.size() < kShortIndexRange && vertices.size() <= kShortIndexRange;
    data.groupBuffers[g] = MakeIndexedBuffers(vertices, indexes, shortIndexes);
  }
}

}  // namespace

void BuildTriangleListMesh(const Model3& model, Model3RenderData& data) {
  TriangleListMesh& mesh = data.TriangleListMesh.emplace();
  for (const Model3Group& group : model.groups) mesh.groups.push_back({ListTriangles(model, group)});
}

void RefreshTriangleListPositions(const Model3& model, TriangleListMesh& mesh) {
  RefreshTriangleList(model, mesh, &MeshVertex::position,
                      model.animate ? model.skinnedPositions : model.positions);
}

void RefreshTriangleListNormals(const Model3& model, TriangleListMesh& mesh) {
  RefreshTriangleList(model, mesh, &MeshVertex::normal, model.animate ? model.skinnedNormals : model.normals);
}

void BuildGroupVertexBuffers(const Model3& model, Model3RenderData& data) {
  for (size_t g = 0; g < model.groups.size(); ++g) {
    const std::vector<ListVertex> vertices = ListTriangles(model, model.groups[g]);
    // No index buffer: the vertices are already in drawing order, so the count is of vertices,
    // where indexed groups count indexes.
    data.groupBuffers[g] = {MakeVertexBuffer<MeshVertex>(vertices), nullptr,
                            static_cast<int>(vertices.size())};
  }
}

void BuildIndexedBufferMesh(const Model3& model, Model3RenderData& data) {
  IndexedBufferMesh& mesh = data.IndexedBufferMesh.emplace();
  for (size_t g = 0; g < model.groups.size(); ++g) {
    IndexedArrayGroup welded = WeldGroup(model, model.groups[g]);
    data.groupBuffers[g] = MakeIndexedBuffers(welded.vertices, welded.indexes,
                                              welded.polygons.size() <= kMostPolygonsWithShortIndexes);
    // The vertices and the indexes are in the buffers now, so only the base of `welded` is kept.
    mesh.groups.push_back(std::move(welded));
  }
}

void BuildGroupMeshBuffers(const Model3& model, Model3RenderData& data) {
  BuildSubMeshBuffers(model, data, [](const GroupSubMesh& mesh, size_t i, Argb diffuse) {
    return MeshVertex{mesh.positions[i], mesh.normals[i], diffuse, mesh.uvs[i]};
  });
}

void BuildBoneEffectMesh(const Model3& model, Model3RenderData& data) {
  BuildSubMeshBuffers(model, data, [](const GroupSubMesh& mesh, size_t i, Argb diffuse) {
    // `BlendVertex` has no normal, so the sub-mesh's normals are not passed on.
    return BlendVertex{mesh.positions[i], mesh.skins[i].weight, {mesh.skins[i].bone0}, diffuse, mesh.uvs[i]};
  });
}

void BuildIndexedArrayMesh(const Model3& model, Model3RenderData& data) {
  IndexedArrayMesh& mesh = data.IndexedArrayMesh.emplace();
  // Keeps the whole welded group, with its vertices and indexes, since no buffer receives them.
  for (const Model3Group& group : model.groups) mesh.groups.push_back(WeldGroup(model, group));
}

}  // namespace kq
