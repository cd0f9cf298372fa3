// `Model3RenderData`, what drawing a model needs beside the model: its bones' matrices, its textures and the
// mesh of its render mode. Each slot of the model table has one; what it holds goes with the slot's model.
//
// For a loaded model `bones` and `groupBuffers` cover its bones and groups, and a mesh that is present has an
// entry for each group. Meshes are built by the per-frame update, so a frame may find none yet: while
// the model's `setupNeeded` is set, `groupBuffers` are empty or still those of its former mode.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/textures.h"
#include "model/mesh_vertex.h"
#include "model/model3.h"

namespace kq {

struct BoneMatrixSet {
  Matrix pose;   // moves an offset from the rest pivot to its place in this frame
  Matrix pivot;  // the translation to the rest pivot, in model space

  // Moves a rest position to its place in this frame.
  Matrix SkinningMatrix() const { return MatrixTranslation(-pivot.Translation()) * pose; }
};

// Modes 2 to 5.
struct GroupBuffers {
  platform::VertexBufferPtr vertices;
  platform::IndexBufferPtr indexes;
  int count = 0;  // of vertices in mode 2, else of indexes; at 0 the group is not drawn
};

// Mode 1.
struct TriangleListGroup {
  std::vector<ListVertex> vertices;
};
struct TriangleListMesh {
  std::vector<TriangleListGroup> groups;
};

struct WeldedPolygon {
  int cornerCount = 0;
  std::array<int, kMaxCorners> vertices{};
};

// Mode 3: a group whose corners of equal position and uv are one vertex.
struct IndexedBufferGroup {
  std::vector<Vector3> positions;
  std::vector<VertexSkin> skins;
  std::vector<Vector3> skinnedPositions;
  std::vector<WeldedPolygon> polygons;
  int primitiveCount = 0;
};
struct IndexedBufferMesh {
  std::vector<IndexedBufferGroup> groups;
};

// Mode 9: the same, with the vertices and the triangles' indexes in memory.
struct IndexedArrayGroup : IndexedBufferGroup {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indexes;
};
struct IndexedArrayMesh {
  std::vector<IndexedArrayGroup> groups;
};

// Mode 8. The copy is in no table, and is as safe to draw as a loaded model.
struct DisplacedModel {
  Model3 copy;
};

struct Model3RenderData {
  int modelId = 0;
  bool prepared = false;
  std::vector<BoneMatrixSet> bones;
  std::vector<GroupBuffers> groupBuffers;
  std::vector<LoadedTexture> textures;  // by texture entry

  std::optional<kq::TriangleListMesh> TriangleListMesh;
  std::optional<kq::IndexedBufferMesh> IndexedBufferMesh;
  std::optional<kq::IndexedArrayMesh> IndexedArrayMesh;
  std::unique_ptr<kq::DisplacedModel> DisplacedModel;

  // The memory budget's share for the loaded model and for the meshes in memory.
  platform::MemoryReservation modelMemory;
  platform::MemoryReservation meshMemory;

  // For any index; where nothing is loaded, the texture is null and the format unknown.
  const LoadedTexture& Texture(int index) const;
};

// Drops everything but the id.
void ResetRenderData(Model3RenderData& data);
// Sizes the lists for the model of the id; in layout mode, for the largest model that it could become. Meshes
// of its former shape are dropped.
void AllocateRenderData(Model3RenderData& data);
// Drops the buffers, the textures and the meshes, and gives the model's memory back to the budget. The lists
// keep their lengths.
void ReleaseRenderObjects(Model3RenderData& data);

// Loads a picture as texture `index` of a model, and notes its size in the model's entry. Does nothing for an
// id or an index that cannot be.
void LoadModel3Texture(int id, int index, const std::string& name);

}  // namespace kq
