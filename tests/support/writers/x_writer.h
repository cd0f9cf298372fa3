// Writers of .x files.
#pragma once

#include "model/model3.h"
#include "support/writers/byte_writer.h"

namespace kq::test {

struct XForm {
  bool binary = false;
  bool compressed = false;
  bool wideFloats = false;
};

// The model as one mesh in a frame, behind a template declaration. Normals are written when it has some, and
// vertex colours under its `VertexColourSwitch`. A position gets the uv and colour of its last corner.
FileBytes WriteX(const Model3& model, XForm form = {});

// A text mesh of `vertices` vertices and `triangles` triangles in two materials by turns, red and green. Each
// triangle has three vertices of its own at the start, a corner of a unit square in a row of 300; the
// vertices past those are all alike.
FileBytes WriteLargeX(size_t vertices, size_t triangles, XForm form = {});

// Puts the header in front of a body that is already in the form's encoding, and compresses it if asked to.
FileBytes WrapXBody(std::span<const uint8_t> body, XForm form = {});

}  // namespace kq::test
