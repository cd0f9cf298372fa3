// What the readers of other programs' formats have in common.
//
// Each reads a file over a new model, which is then still to be sanitised, and leaves the model alone when it
// refuses the file. Textures are named but not loaded. What exceeds a capacity is passed over. Where a model
// has normals at all, it has one for each position: see `SupplyMissingNormals`.
#pragma once

#include <string_view>

#include "core/byte_reader.h"
#include "model/model3.h"

namespace kq {

// The colour of a word 0x??RRGGBB.
constexpr Color OpaqueColour(uint32_t word) {
  const auto channel = [&](int shift) { return static_cast<float>((word >> shift) & 0xFF); };
  return {channel(16), channel(8), channel(0), kFullColour.a};
}

// The number of a new texture entry for the file, or 0 when the list is full.
int AddTextureEntry(Model3& model, std::string_view fileName);

// Has the load bind every position to its nearest bone.
void RequestAutoSkin(Model3& model);

}  // namespace kq
