/*
 * Sizes, fills and empties what a model needs for drawing. `AllocateRenderData` fits the arrays to
 * the model and must run before bones are indexed; `ReleaseRenderObjects` lets the meshes and
 * textures go but keeps the array lengths.
 */
#include "model/render_data.h"

#include "core/library_state.h"
#include "core/numeric.h"
#include "model/model_table.h"

namespace kq {
namespace {

void DropMeshes(Model3RenderData& data) {
  for (GroupBuffers& buffers : data.groupBuffers) buffers = {};
  data.TriangleListMesh.reset();
  data.IndexedBufferMesh.reset();
  data.IndexedArrayMesh.reset();
  data.DisplacedModel.reset();
  data.meshMemory = {};
}

}  // namespace

const LoadedTexture& Model3RenderData::Texture(int index) const {
  static const LoadedTexture kNone;
  return HasIndex(textures, index) ? textures[index] : kNone;
}

void ResetRenderData(Model3RenderData& data) { data = {.modelId = data.modelId}; }

void AllocateRenderData(Model3RenderData& data) {
  DropMeshes(data);
  if (const Model3* model = GetModel3(data.modelId)) {
    // Layout mode takes the maximum sizes, so that a model can gain bones, groups or textures
    // without another resize.
    const bool editable = KQ.layout.LayoutMode;
    data.bones.resize(editable ? kMaxBones : model->bones.size());
    data.groupBuffers.resize(editable ? kMaxGroups : model->groups.size());
    // Resizing keeps the entries that still fit, so textures loaded before this call survive it.
    data.textures.resize(editable ? kMaxModelTextures : model->textures.size());
  } else {
    ResetRenderData(data);
  }
  data.prepared = true;
}

void ReleaseRenderObjects(Model3RenderData& data) {
  data.prepared = false;
  DropMeshes(data);
  for (LoadedTexture& loaded : data.textures) loaded.texture.reset();
  data.modelMemory = {};
}

void LoadModel3Texture(int id, int index, const std::string& name) {
  Model3RenderData* data = GetModel3RenderData(id);
  if (!data || index < 0 || index >= kMaxModelTextures) return;
  // During a load, textures arrive before `AllocateRenderData` has sized the array for the file's
  // model.
  if (!HasIndex(data->textures, index)) data->textures.resize(index + 1);
  const ImageInfo& info = (data->textures[index] = ImageLoad(name)).info;
  if (Model3* model = GetModel3(id); model && HasIndex(model->textures, index)) {
    model->textures[index].width = info.width;
    model->textures[index].height = info.height;
  }
}

}  // namespace kq
