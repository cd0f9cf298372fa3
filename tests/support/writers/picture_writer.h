// Writers of picture files.
#pragma once

#include <functional>

#include "platform/graphics/formats.h"
#include "support/writers/byte_writer.h"

namespace kq::test {

platform::Bitmap PaintBitmap(platform::Size size, const std::function<platform::Argb(int x, int y)>& paint);
platform::Bitmap SolidBitmap(platform::Size size, platform::Argb color);

FileBytes WriteKqi(const platform::Bitmap& picture);
FileBytes WritePsd(const platform::Bitmap& picture, int channels, bool packed);
// 24 bits, without alpha.
FileBytes WriteBmp(const platform::Bitmap& picture);
FileBytes WritePpm(const platform::Bitmap& picture);
// 32 bits, with alpha.
FileBytes WriteTga(const platform::Bitmap& picture);
FileBytes WriteDds(const platform::Bitmap& picture);
// 32 bits, with alpha.
FileBytes WritePng(const platform::Bitmap& picture);

}  // namespace kq::test
