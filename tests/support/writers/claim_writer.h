// Small picture files that claim a large size: what a decoder must not pay for before the memory budget
// allows it.
#pragma once

#include <string>
#include <vector>

#include "platform/graphics/formats.h"
#include "support/writers/byte_writer.h"

namespace kq::test {

struct ClaimingFile {
  std::string extension;
  FileBytes bytes;
};

// One file of each kind, each claiming `size`, each of a few dozen bytes: kqi, PSD, RLE8 BMP, RLE TGA, PNG
// and DXT1 DDS.
std::vector<ClaimingFile> WriteClaimingPictures(platform::Size size);

}  // namespace kq::test
