// A start movie in which nothing moves, and which uses every kind of resource that a device draws from: a
// model's buffers and texture, a picture, and a font.
#pragma once

#include "support/pictures.h"

namespace kq::test {

void SaveStillMovie();

// Whether the model, the picture and the caption are in their places, in a picture of 16:9.
testing::AssertionResult ShowsStillMovie(const platform::Bitmap& picture);

}  // namespace kq::test
