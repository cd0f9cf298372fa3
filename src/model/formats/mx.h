// mx, a binary list of quads with vertices of their own, and of names that are both groups and textures.
// The file counts uvs in texels, so the import has a second step for when the pictures' sizes are known.
#pragma once

#include "model/formats/import.h"

namespace kq {

// Refuses nothing: what the file lacks is zero. Returns the texture that the uvs of each face are measured
// in.
std::vector<int> ReadMx(Bytes file, Model3& model);

// Call it before sanitising. A texture without a size counts as a missing picture.
void ScaleMxUvs(Model3& model, std::span<const int> faceTextures);

}  // namespace kq
