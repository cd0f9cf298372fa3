// KQP, the library's own model file, in its five versions.
#pragma once

#include "core/byte_reader.h"
#include "core/format_header.h"
#include "model/model3.h"

namespace kq {

// Each is named after what it brought.
enum KqpVersion {
  kKqpFirst = 2004002,
  kKqpWithMotions = 2005000,
  kKqpWithDisplacement = 2006000,
  kKqpWithMaterialSwitches = 2008000,
  kKqpWithSubMeshes = kSubMeshVersion,
};

inline constexpr FileFormat kKqpFormat = {"KQP", kKqpFirst, kKqpWithSubMeshes};

// Reads a file over a new model, which is then still to be sanitised. Where the file ends early, the rest of
// the model stays as it is; what exceeds a capacity is passed over. The tag is not looked at. Of a version
// that is none of the five nothing is read, and only one outside their range is a fault.
HeaderFault ReadKqp(Bytes file, Model3& model);

}  // namespace kq
