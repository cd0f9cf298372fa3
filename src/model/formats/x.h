// The mesh of a .x file: a group for each material, and triangles in the order of their groups.
#pragma once

#include "model/formats/import.h"

namespace kq {

// Returns the number of triangles in the file, which may be more than the model took, or 0 to refuse it.
size_t ReadX(Bytes file, Model3& model);

}  // namespace kq
