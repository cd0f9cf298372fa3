/*
 * Adds up the memory of the lists that a model or its render meshes own. A list of records counts
 * the records themselves, and loops then add the lists inside them. `MeshBytes` falls back on
 * `HeldBytes` for the displaced copy, which is a whole model.
 */
#include "model/memory.h"

namespace kq {
namespace {

template <class T>
size_t ListBytes(const std::vector<T>& list) {
  // Capacity, not size: a list with room for 1000 `ListVertex` of 44 bytes takes 44000 bytes, even
  // if only 600 are in use.
  return list.capacity() * sizeof(T);
}

// Only what the lists point to. The sub-mesh record lies within its group and is counted with
// `model.groups`.
size_t SubMeshBytes(const GroupSubMesh& mesh) {
  return ListBytes(mesh.positions) + ListBytes(mesh.normals) + ListBytes(mesh.colours) + ListBytes(mesh.uvs) +
         ListBytes(mesh.skins) + ListBytes(mesh.faces) + ListBytes(mesh.skinnedPositions);
}

size_t WeldedBytes(const IndexedBufferGroup& group) {
  return ListBytes(group.positions) + ListBytes(group.skins) + ListBytes(group.skinnedPositions) +
         ListBytes(group.polygons);
}

}  // namespace

size_t HeldBytes(const Model3& model) {
  size_t bytes = sizeof(Model3) + ListBytes(model.positions) + ListBytes(model.normals) +
                 ListBytes(model.colours) + ListBytes(model.uvs) + ListBytes(model.skins) +
                 ListBytes(model.faces) + ListBytes(model.groups) + ListBytes(model.textures) +
                 ListBytes(model.bones) + ListBytes(model.motions) + ListBytes(model.sounds) +
                 ListBytes(model.skinnedPositions) + ListBytes(model.skinnedNormals);
  for (const Model3Group& group : model.groups) {
    bytes += SubMeshBytes(group.subMesh) + ListBytes(group.polygons) + ListBytes(group.pointsAndLines);
  }
  // Two levels deep: the list of tracks, then the keys of each track.
  for (const Model3Bone& bone : model.bones) {
    bytes += ListBytes(bone.tracks);
    for (const BoneTrack& track : bone.tracks) bytes += ListBytes(track);
  }
  for (const Model3Motion& motion : model.motions) {
    bytes += ListBytes(motion.groupTracks);
    for (const GroupTrack& track : motion.groupTracks) bytes += ListBytes(track.keys);
  }
  return bytes;
}

size_t MeshBytes(const Model3RenderData& data) {
  size_t bytes = 0;
  if (data.TriangleListMesh) {
    for (const TriangleListGroup& group : data.TriangleListMesh->groups) bytes += ListBytes(group.vertices);
  }
  if (data.IndexedBufferMesh) {
    // A mesh that was not built is skipped and adds nothing.
    for (const IndexedBufferGroup& group : data.IndexedBufferMesh->groups) bytes += WeldedBytes(group);
  }
  if (data.IndexedArrayMesh) {
    for (const IndexedArrayGroup& group : data.IndexedArrayMesh->groups) {
      // The shared part first, then the vertices and indexes, which this kind of mesh keeps in
      // memory.
      bytes += WeldedBytes(group) + ListBytes(group.vertices) + ListBytes(group.indexes);
    }
  }
  if (data.DisplacedModel) bytes += HeldBytes(data.DisplacedModel->copy);
  return bytes;
}

}  // namespace kq
