// The 2D bone model file.
#pragma once

#include "anim/kqb_model.h"
#include "core/format_header.h"

namespace kq {

// The two have the same layout.
inline constexpr int kKqb2004000 = 2004000;
inline constexpr int kKqb2004020 = 2004020;
inline constexpr FileFormat kKqbFormat = {"KQB", kKqb2004000, kKqb2004020};

bool HasKnownKqbVersion(Bytes file);

// Looks at neither tag nor version. Polygons with a vertex that does not exist are left out.
KQBModel ReadKqb(Bytes file);

}  // namespace kq
