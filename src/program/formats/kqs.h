// The program file. It has no tag, and all its versions are read alike.
#pragma once

#include "core/byte_reader.h"
#include "program/program.h"

namespace kq {

Program ReadKqs(Bytes file);

}  // namespace kq
