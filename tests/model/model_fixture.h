#pragma once

#include <vector>

#include "model/model_load.h"
#include "model/model_table.h"
#include "model/model_update.h"
#include "support/library_test.h"
#include "support/model_matchers.h"
#include "support/writers/model_builder.h"

namespace kq::test {

using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

inline Model3& Add(Model3 model) { return *GetModel3(AddModel3(std::move(model))); }
inline Model3RenderData& DataOf(const Model3& model) { return *GetModel3RenderData(model.id); }

// In the table, with the mesh of `mode` built.
inline Model3& AddInMode(Model3 model, RenderMode mode) {
  model.RenderMode = mode;
  Model3& added = Add(std::move(model));
  UpdateModelsPerFrame();
  return added;
}

inline void ShowFrame(Model3& model, int frame) {
  model.animate = true;
  model.currentFrame = frame;
  UpdateModelsPerFrame();
}

template <class Entry, class Buffer>
std::vector<Entry> ContentOf(const Buffer& buffer) {
  const auto locked = buffer->template Lock<const Entry>();
  return {locked.begin(), locked.end()};
}

inline std::vector<MeshVertex> BufferVertices(const Model3& model, int group = 0) {
  return ContentOf<MeshVertex>(DataOf(model).groupBuffers[group].vertices);
}

}  // namespace kq::test
