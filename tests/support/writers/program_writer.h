// The writer of program files. It checks no capacity.
#pragma once

#include "program/program.h"
#include "support/writers/byte_writer.h"

namespace kq::test {

FileBytes WriteKqs(const Program& program);

}  // namespace kq::test
