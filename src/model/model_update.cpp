/*
 * Brings objects and models up to date for one frame: object matrices first, then each loaded
 * model's mesh, pose and skin. A mesh is built only while `setupNeeded` is set. A mode that cannot
 * be built is replaced in the model itself, so the change lasts beyond the frame.
 */
#include "model/model_update.h"

#include "core/frame_clock.h"
#include "core/library_state.h"
#include "model/memory.h"
#include "model/meshes.h"
#include "model/model_table.h"
#include "model/motions.h"
#include "model/objects.h"
#include "model/skinning.h"
#include "platform/graphics/device.h"

namespace kq {
namespace {

bool LacksSubMeshesForItsMode(const Model3& model) {
  const bool needed =
      model.RenderMode == RenderMode::SubMeshBuffers || model.RenderMode == RenderMode::BoneEffect;
  return needed && model.version < kSubMeshVersion && !KQ.layout.LayoutMode;
}

}  // namespace

// A mesh that the memory budget cannot spare is a setup that failed.
void PrepareRenderMode(Model3& model) try {
  if (model.positions.empty() || !model.setupNeeded) return;
  // Cleared before the build, so that one that runs out of memory is not tried again on the next
  // frame.
  model.setupNeeded = false;
  Model3RenderData& data = *GetModel3RenderData(model.id);
  data.IndexedBufferMesh.reset();
  data.meshMemory = {};
  // Settled before the switch, so that the replacement mode gets its mesh in this same call.
  if (LacksSubMeshesForItsMode(model)) model.RenderMode = RenderMode::IndexedBuffers;
  switch (model.RenderMode) {
    case RenderMode::TriangleList: BuildTriangleListMesh(model, data); break;
    case RenderMode::VertexBuffers: BuildGroupVertexBuffers(model, data); break;
    case RenderMode::IndexedBuffers: BuildIndexedBufferMesh(model, data); break;
    case RenderMode::SubMeshBuffers: BuildGroupMeshBuffers(model, data); break;
    case RenderMode::BoneEffect: BuildBoneEffectMesh(model, data); break;
    case RenderMode::Displaced:
      // `Faces` has no case here and needs no mesh from this switch, so it can be set this late.
      if (!ApplyDisplacementMap(model, data)) model.RenderMode = RenderMode::Faces;
      break;
    case RenderMode::IndexedArrays: BuildIndexedArrayMesh(model, data); break;
    default: break;
  }
  data.meshMemory = platform::ReserveMemory(MeshBytes(data));
} catch (const std::bad_alloc&) {
  // The body's locals are out of scope in this handler, hence the second lookup. The exception can
  // come from a half-built mesh or from the reservation after it, so whatever was built is
  // dropped.
  Model3RenderData& data = *GetModel3RenderData(model.id);
  for (GroupBuffers& buffers : data.groupBuffers) buffers = {};
  data.TriangleListMesh.reset();
  data.IndexedBufferMesh.reset();
  data.IndexedArrayMesh.reset();
  data.DisplacedModel.reset();
  model.RenderMode = RenderMode::Faces;
}

void UpdateModelsPerFrame() {
  if (KQ.frozen || !FrameUpdatesAllowed()) return;
  for (int index = 0; index < ObjectCount(); ++index) UpdateObjectMatrix(index);
  for (int id = 0; id < Model3Count(); ++id) {
    // What is left of a frame that the device has given up would be posed for nothing.
    if (KQ.device) {
      KQ.device->AskFrameBreak();
      // Models with lower ids are already posed for this frame; the rest keep their last pose.
      if (KQ.device->FrameGivenUp()) return;
    }
    Model3* model = GetModel3(id);
    if (!IsModel3Drawable(model)) continue;
    PrepareRenderMode(*model);
    if (BuildBonePose(*model)) UpdateSkinnedMesh(*model);
  }
}

}  // namespace kq
