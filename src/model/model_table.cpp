/*
 * Hands out, copies and empties the slots in which models live. An id is valid below the count,
 * and its slot pairs the model with its render data, so creating or copying sets up both. A
 * release request only raises a flag, while freeing empties the slot at once and leaves the count
 * alone.
 */
#include "model/model_table.h"

#include "core/log.h"
#include "core/scene.h"
#include "model/loader.h"
#include "model/motions.h"
#include "model/sanitize.h"

namespace kq {
namespace {

Model3Table::Slot* FindSlot(int id) {
  return id >= 0 && id < Model3Count() ? &Scene.models->slots[id] : nullptr;
}

void PutNewModel(int id) {
  Model3Table::Slot& slot = *FindSlot(id);
  slot.model = NewModel3();
  slot.model->id = slot.renderData.modelId = id;
  ResetRenderData(slot.renderData);
  AllocateRenderData(slot.renderData);
}

}  // namespace

int Model3Count() { return Scene.models->count; }

Model3* GetModel3(int id) {
  Model3Table::Slot* slot = FindSlot(id);
  return slot ? slot->model.get() : nullptr;
}

Model3RenderData* GetModel3RenderData(int id) {
  Model3Table::Slot* slot = FindSlot(id);
  return slot ? &slot->renderData : nullptr;
}

int Model3_Create() {
  int id = 0;
  while (GetModel3(id)) ++id;
  if (id == kMaxModels) return kNoModel;
  // The count goes up first, since `FindSlot` gives null for an id that is not below it and
  // `PutNewModel` dereferences the result.
  if (id == Model3Count()) ++Scene.models->count;
  PutNewModel(id);
  DebugTrace("KQ.Model3_Create() ID:%d", id);
  return id;
}

bool Model3_CopyById(int sourceId, int destinationId) {
  const Model3* source = GetModel3(sourceId);
  Model3Table::Slot* slot = FindSlot(destinationId);
  if (!source || !slot) return false;
  if (!slot->model) PutNewModel(destinationId);
  Model3& copy = *slot->model;
  CopyModel3(*source, copy);
  // What the destination keeps was made for its former shape.
  SanitizeModel3(copy);
  // Sizes the bone matrices to the copied skeleton before `BuildBonePivots` writes them.
  AllocateRenderData(slot->renderData);
  BuildBonePivots(copy);
  copy.setupNeeded = true;
  return true;
}

void RequestModel3Release(int id) {
  if (Model3* model = GetModel3(id)) model->releaseRequested = true;
}

void FreeModel3(int id) {
  if (Model3Table::Slot* slot = FindSlot(id)) {
    ReleaseRenderObjects(slot->renderData);
    slot->model.reset();
  }
}

void ResetModel3Table() {
  Scene.loader->CancelLoadRequests();
  for (int id = 0; id < Model3Count(); ++id) *FindSlot(id) = {};
  // Cleared last, because the loop and `FindSlot` both depend on it.
  Scene.models->count = 0;
}

}  // namespace kq
