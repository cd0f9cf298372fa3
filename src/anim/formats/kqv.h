// The movie file.
#pragma once

#include "anim/movie_record.h"
#include "core/format_header.h"

namespace kq {

inline constexpr int kKqv2004050 = 2004050;
inline constexpr int kKqv2006000 = 2006000;  // adds a reserved block to the keys of figures
inline constexpr int kKqv2006060 = 2006060;  // adds the keys' visible flag
inline constexpr FileFormat kKqvFormat = {"KQV", kKqv2004050, kKqv2006060};

// Does not look at the tag. Any version but those three gives the default movie, and so does a file that ends
// early for whatever it lacks.
MovieContent ReadKqv(Bytes file);

}  // namespace kq
