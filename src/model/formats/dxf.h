// The 3DFACE entities of a DXF text file, as quads of one flat, double-sided group.
#pragma once

#include "model/formats/import.h"

namespace kq {

// Refuses a file without a 3DFACE, or with one whose twelve coordinates do not follow each other in order. A
// value of more than 19 characters, blanks included, breaks that order.
bool ReadDxf(Bytes file, Model3& model);

}  // namespace kq
