// Imports from other programs' files into a new model of the table, on the thread that loads it: the reader
// of formats/, then the textures from the current directory, then normals where the file has none. A file
// that is refused leaves the model empty, without a message.
#pragma once

#include <string>

#include "core/byte_reader.h"
#include "model/model3.h"

namespace kq {

void ImportDxf(Model3& model, Bytes file, const std::string& path);
void ImportLwo(Model3& model, Bytes file, const std::string& path);
void ImportMqo(Model3& model, Bytes file, const std::string& path);
void ImportMx(Model3& model, Bytes file, const std::string& path);
void ImportRok(Model3& model, Bytes file, const std::string& path);
void ImportXMesh(Model3& model, Bytes file, const std::string& path);

}  // namespace kq
