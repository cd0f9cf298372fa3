// What a model and its meshes hold in memory, for the memory budget: the bytes of their lists, as allocated.
#pragma once

#include <cstddef>

#include "model/model3.h"
#include "model/render_data.h"

namespace kq {

size_t HeldBytes(const Model3& model);
// The meshes in memory; the device's buffers reserve for themselves.
size_t MeshBytes(const Model3RenderData& data);

}  // namespace kq
