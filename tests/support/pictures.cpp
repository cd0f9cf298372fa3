/*
 * Judges pixels within a tolerance and turns a mismatch into a googletest failure that says where
 * to look. ColorsAgree is the one measure of likeness; counting, bounds and both assertions go
 * through it. The assertions call KeepPicture only on the way to a failure, so a check that passes
 * writes no file.
 */
#include "support/pictures.h"

#include <algorithm>

#include "core/strings.h"
#include "support/library_test.h"
#include "support/writers/picture_writer.h"

namespace kq::test {

using platform::Argb;
using platform::Bitmap;

bool ColorsAgree(Argb a, Argb b, int tolerance) {
  // Channels become int before the subtraction, since unsigned values would wrap below zero: 0x10
  // against 0x12 gives -2, which a tolerance of 2 accepts.
  const auto agree = [&](int shift) {
    return std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) <= tolerance;
  };
  return agree(0) && agree(8) && agree(16);
}

int CountPixels(const Bitmap& picture, Argb color, int tolerance) {
  return static_cast<int>(std::ranges::count_if(
      picture.pixels, [&](Argb pixel) { return ColorsAgree(pixel, color, tolerance); }));
}

platform::Rect BoundsOfInk(const Bitmap& picture, Argb background, int tolerance) {
  // The box starts inside out, so the first inked pixel sets all four sides. Right and bottom are
  // exclusive: a lone pixel at (3, 5) gives {3, 5, 4, 6}. Any ink makes the bottom at least 1, so
  // 0 means there was none.
  platform::Rect box = {picture.size.width, picture.size.height, 0, 0};
  for (int y = 0; y < picture.size.height; ++y) {
    for (int x = 0; x < picture.size.width; ++x) {
      if (ColorsAgree(picture.At(x, y), background, tolerance)) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), y + 1};
    }
  }
  return box.bottom == 0 ? platform::Rect{} : box;
}

std::string KeepPicture(const Bitmap& picture, const std::string& suffix) {
  // Null outside a running test, so call this only from within one.
  const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test.test_suite_name()) + "." + test.name() + suffix + ".bmp";
  // Parameterized tests have slashes in their names, which would be taken for folders.
  std::ranges::replace(name, '/', '_');
  const std::filesystem::path path = BuildFolder() / "pictures" / name;
  SaveFile(path, WriteBmp(picture));
  return path;
}

testing::AssertionResult PixelIs(const Bitmap& picture, platform::Point at, Argb expected, int tolerance) {
  if (at.x < 0 || at.y < 0 || at.x >= picture.size.width || at.y >= picture.size.height) {
    return testing::AssertionFailure() << StringPrintf("pixel (%d, %d) lies outside the picture of %d by %d",
                                                       at.x, at.y, picture.size.width, picture.size.height);
  }
  const Argb actual = picture.At(at.x, at.y);
  if (ColorsAgree(actual, expected, tolerance)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << StringPrintf("pixel (%d, %d) is %06X, not %06X; see ", at.x, at.y,
                                                     actual & 0xFFFFFF, expected & 0xFFFFFF)
                                     << KeepPicture(picture);
}

testing::AssertionResult PicturesAgree(const Bitmap& a, const Bitmap& b, int tolerance, int strayPixels) {
  if (a.size != b.size) return testing::AssertionFailure() << "the sizes differ";
  int strays = 0;
  // One index serves both pictures, which is why the sizes are compared first.
  for (size_t i = 0; i < a.pixels.size(); ++i) strays += !ColorsAgree(a.pixels[i], b.pixels[i], tolerance);
  if (strays <= strayPixels) return testing::AssertionSuccess();
  return testing::AssertionFailure() << strays << " pixels differ; see " << KeepPicture(a, ".a") << " and "
                                     << KeepPicture(b, ".b");
}

}  // namespace kq::test
