// Builds the mesh of each render mode from a loaded model at rest, in place of an earlier one of that mode.
// Main thread only; none of it needs the device.
#pragma once

#include "model/render_data.h"

namespace kq {

// Mode 1.
void BuildTriangleListMesh(const Model3& model, Model3RenderData& data);
// From the skinned arrays of an animated model, else from its own; both go by the corner's position index.
void RefreshTriangleListPositions(const Model3& model, TriangleListMesh& mesh);
void RefreshTriangleListNormals(const Model3& model, TriangleListMesh& mesh);

// Modes 2, 3, 4 and 5.
void BuildGroupVertexBuffers(const Model3& model, Model3RenderData& data);
void BuildIndexedBufferMesh(const Model3& model, Model3RenderData& data);
void BuildGroupMeshBuffers(const Model3& model, Model3RenderData& data);
void BuildBoneEffectMesh(const Model3& model, Model3RenderData& data);

// Mode 8: a subdivided and welded copy, raised along its normals by the blue of the displacement texture.
// False when the model has no such texture.
bool ApplyDisplacementMap(const Model3& model, Model3RenderData& data);

// Mode 9.
void BuildIndexedArrayMesh(const Model3& model, Model3RenderData& data);

}  // namespace kq
