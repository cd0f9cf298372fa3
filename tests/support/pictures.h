// Judging pictures. Tolerances are per channel, and alpha does not count.
#pragma once

#include <string>

#include <gmock/gmock.h>

#include "platform/graphics/formats.h"

namespace kq::test {

bool ColorsAgree(platform::Argb a, platform::Argb b, int tolerance = 2);
int CountPixels(const platform::Bitmap& picture, platform::Argb color, int tolerance = 2);
// The smallest rectangle around the pixels that are not `background`.
platform::Rect BoundsOfInk(const platform::Bitmap& picture, platform::Argb background, int tolerance = 2);

// Writes the picture to pictures/ in the build folder, named after the running test, and returns the path.
std::string KeepPicture(const platform::Bitmap& picture, const std::string& suffix = {});

// When these fail they keep the pictures.
testing::AssertionResult PixelIs(const platform::Bitmap& picture, platform::Point at, platform::Argb expected,
                                 int tolerance = 2);
testing::AssertionResult PicturesAgree(const platform::Bitmap& a, const platform::Bitmap& b,
                                       int tolerance = 2, int strayPixels = 0);

}  // namespace kq::test

namespace platform {

inline void PrintTo(const Rect& rect, std::ostream* out) {
  *out << "{" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << "}";
}

}  // namespace platform
