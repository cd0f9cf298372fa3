// Writers of the formats that models are imported from. Each undoes its format's scale and axes, so that the
// import puts the model's triangles and quads back in their places, facing as they did.
#pragma once

#include <vector>

#include "model/model3.h"
#include "support/writers/byte_writer.h"
#include "support/writers/x_writer.h"

namespace kq::test {

FileBytes WriteMqo(const Model3& model);
FileBytes WriteLwo(const Model3& model);
FileBytes WriteDxf(const Model3& model);
// A face's colour number is its group's number + 1, and the palette has the colours of the first 13 groups.
FileBytes WriteRok(const Model3& model);
// Textures are to be named "*.bmp", and their entries to have their size.
FileBytes WriteMx(const Model3& model);

struct ImportFormat {
  std::string name;  // ends in the format's extension
  FileBytes (*write)(const Model3& model);
};

// Every format, and .x in its three main forms.
std::vector<ImportFormat> ImportFormats();

}  // namespace kq::test
