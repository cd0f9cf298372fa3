// The table of models in `Scene`; a model's id is its slot. It belongs to the main thread, except that the
// loader thread looks up and fills the slot of the request that it serves. Slots never move.
#pragma once

#include <array>
#include <atomic>
#include <memory>

#include "model/model3.h"
#include "model/render_data.h"

namespace kq {

inline constexpr int kNoModel = -1;
// Two for each track of the longest movie.
inline constexpr int kMaxModels = 512;

struct Model3Table {
  struct Slot {
    std::unique_ptr<Model3> model;  // null once it is freed
    Model3RenderData renderData;
  };

  std::array<Slot, kMaxModels> slots;
  std::atomic<int> count = 0;
};

// The slots in the table, empty ones included.
int Model3Count();
// Null for an id outside the table, and the first also for an empty slot.
Model3* GetModel3(int id);
Model3RenderData* GetModel3RenderData(int id);

inline bool IsModel3Drawable(const Model3* model) { return model && model->loaded; }
inline bool IsModel3Loaded(int id) { return IsModel3Drawable(GetModel3(id)); }

// A new model, not loaded, in the first empty slot; `kNoModel` when the table is full.
int Model3_Create();
// False unless the source exists and the destination is a slot of the table.
bool Model3_CopyById(int sourceId, int destinationId);

// The model goes at the next `ReleasePendingModel3` that finds no load queued.
void RequestModel3Release(int id);
// Empties the slot at once. No load of it may be queued.
void FreeModel3(int id);
// Frees every model, so that ids start at 0 again. Queued loads are dropped; one in progress ends first.
void ResetModel3Table();

}  // namespace kq
