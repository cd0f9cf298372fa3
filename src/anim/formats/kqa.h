// The cut-out object file.
#pragma once

#include "anim/obj2.h"
#include "core/format_header.h"

namespace kq {

inline constexpr int kKqa2003000 = 2003000;  // one part that only changes its image
inline constexpr int kKqa2004000 = 2004000;
inline constexpr int kKqa2004050 = 2004050;  // adds the parts' names; the first whose pivots count
inline constexpr FileFormat kKqaFormat = {"KQA", kKqa2003000, kKqa2004050};

// Reads over a new `object`, and does not look at the tag. Any version but those three leaves it as it is.
Obj2 ReadKqa(Bytes file, Obj2 object = {});

}  // namespace kq
