// Fills a model of the table and completes it, on the calling thread. The player goes through loader.h.
#pragma once

#include <string>

#include "model/model3.h"

namespace kq {

// Reads the file with the reader for its extension into the new model `id`, or creates one for `kNoModel`.
// The model ends up loaded with whatever could be read. Only a file that cannot be opened gives `kNoModel`,
// and flags the model for release.
int Model3_Load(int id, const std::string& path);

// Puts a model that was made in memory into the table as a load would, with the files that it names.
// Returns its id, or `kNoModel` when the table is full.
int AddModel3(Model3 model);

}  // namespace kq
