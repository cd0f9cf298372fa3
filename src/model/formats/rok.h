// rok, a text of points, edges, faces made of edges, and a palette. Its faces share no positions.
#pragma once

#include "model/formats/import.h"

namespace kq {

// Any fault in the file's structure refuses it. What a line holds beyond 19 characters is another line.
bool ReadRok(Bytes file, Model3& model);

}  // namespace kq
