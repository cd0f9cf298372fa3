// Small picture files that claim a large size: what a decoder must not pay for before the memory budget
// allows it.
#pragma once

#include <string>
#include <vector>

#include "anim/movie_record.h"
#include "platform/graphics/formats.h"
#include "program/program.h"
#include "support/writers/byte_writer.h"

namespace kq::test {

struct ClaimingFile {
  std::string extension;
  FileBytes bytes;
};

// One file of each kind, each claiming `size`, each of a few dozen bytes: kqi, PSD, RLE8 BMP, RLE TGA, PNG
// and DXT1 DDS.
std::vector<ClaimingFile> WriteClaimingPictures(platform::Size size);

// Saves `count` different files in "claims" below the current directory, of every kind in turn, and gives
// their names.
std::vector<std::string> SaveClaimingPictures(int count, platform::Size size);

// Content that names such files, and `shown`, a picture drawn in the middle of the window on top. Saved where
// it needs files of its own.
MovieContent ImageTracksMovie(const std::vector<std::string>& pictures, const std::string& shown);
// Loads them all, then prints "■" at the top left on every frame.
Program PictureLoadingProgram(const std::vector<std::string>& pictures);
// Saves a 2D bone model for each picture in "figures", which names it as its texture.
MovieContent FiguresMovie(const std::vector<std::string>& pictures, const std::string& shown);

}  // namespace kq::test
