/*
 * Converts a mesh that the platform layer has loaded into groups, vertices and triangles. ReadX
 * leaves the model alone when loading fails; otherwise it makes the groups, copies the vertices
 * into four lists that grow in step, and lets each corner of a triangle use one number for all
 * four. That needs lists that were empty before.
 */
#include "model/formats/x.h"

#include <algorithm>

#include "core/files.h"
#include "core/library_state.h"
#include "platform/graphics/mesh/x_mesh.h"

namespace kq {
namespace {

constexpr int kKeysOfATrack = 16;

// A mesh without materials keeps the model's first group, or none of it would be drawn.
void ConvertMaterials(std::span<const platform::XMaterial> materials, Model3& model) {
  const int count = std::min<size_t>(materials.size(), kMaxGroups);
  SetGroupCount(model, std::max(count, 1));
  for (int i = 0; i < count; ++i) {
    const auto& [diffuse, textureFile] = materials[i];
    Model3Group& group = model.groups[i];
    group.kept.mark = KeptGroupValues::kConvertedMark;
    group.colour = {diffuse.x * 255, diffuse.y * 255, diffuse.z * 255, diffuse.w * 255};
    if (!textureFile.empty()) group.texture = AddTextureEntry(model, textureFile);
    // The name is taken from the texture's file, so a group without a texture keeps the name it
    // had.
    if (group.texture != 0) group.name = StripExtension(textureFile);
  }
}

void ConvertVertices(std::span<const platform::XVertex> vertices, Model3& model) {
  for (const platform::XVertex& vertex : vertices.first(std::min<size_t>(vertices.size(), VertexCapacity))) {
    // A colour whose top byte, the alpha, is 0 counts as not given: 0x00FF0000 yields kFullColour,
    // while 0xFFFF0000 is used.
    const bool hasColour = vertex.diffuse >> 24 != 0;
    model.positions.push_back(vertex.position);
    model.normals.push_back(vertex.normal);
    model.colours.push_back(hasColour ? OpaqueColour(vertex.diffuse) : kFullColour);
    model.uvs.push_back(vertex.uv);
  }
}

// The mesh has them sorted by material, and no more than the capacity.
void ConvertTriangles(const platform::XMesh& mesh, Model3& model) {
  model.faces.resize(mesh.faceMaterials.size());
  for (size_t f = 0; f < model.faces.size(); ++f) {
    Model3Face& face = model.faces[f];
    face.cornerCount = 3;
    face.group = mesh.faceMaterials[f];
    for (int k = 0; k < face.cornerCount; ++k) {
      // Each triangle has three indexes in a row: those of triangle 2 are at 6, 7 and 8.
      const int vertex = mesh.indexes[3 * f + k];
      face.corners[k] = {vertex, vertex, vertex, vertex};
    }
  }
}

}  // namespace

size_t ReadX(Bytes file, Model3& model) {
  const std::optional<platform::XMesh> mesh =
      platform::LoadXMesh(file, {.vertices = VertexCapacity, .triangles = PolygonCapacity});
  if (!mesh) return 0;
  ConvertMaterials(mesh->materials, model);
  ConvertVertices(mesh->vertices, model);
  ConvertTriangles(*mesh, model);
  for (Model3Bone& bone : model.bones) bone.tracks = {BoneTrack(kKeysOfATrack)};
  return mesh->fileTriangles;
}

}  // namespace kq
