// Writers of the animation formats. Each writes the record in the layout of its `version`, without checking a
// capacity or an index. A version that no reader knows gets the layout of the nearest one before it.
#pragma once

#include "anim/formats/kqa.h"
#include "anim/formats/kqb.h"
#include "anim/formats/kqv.h"
#include "support/writers/byte_writer.h"

namespace kq::test {

FileBytes WriteKqv(const MovieContent& movie);

// A part with fewer motions than the object gets no keys for the others.
FileBytes WriteKqa(const Obj2& object);

// The same goes for bones, and vertices without a skin follow the root. The version is given apart, since
// that of a new model is not one that can be read.
FileBytes WriteKqb(const KQBModel& model, int version = kKqb2004020);

}  // namespace kq::test
