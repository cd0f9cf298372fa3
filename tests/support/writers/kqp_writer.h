// Writes KQP model files.
#pragma once

#include "model/formats/kqp.h"
#include "support/writers/byte_writer.h"

namespace kq::test {

// Writes whatever the model holds and the version has room for, valid or not. Missing skins and tracks are
// written as empty ones.
FileBytes WriteKqp(const Model3& model, int version = kKqpWithSubMeshes);

}  // namespace kq::test
