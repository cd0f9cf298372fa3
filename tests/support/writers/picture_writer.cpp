/*
 * Encodes bitmaps as picture files, byte by byte, with zlib only for PNG. A pixel has blue in its
 * lowest byte, then green, red and alpha. KQI, TGA and DDS take pixels in that form through
 * WithPixels, while the other writers pick the channels out by shifts or by halves of the number.
 * Rows go from the top down except in BMP.
 */
#include "support/writers/picture_writer.h"

#include <string>

#include <zlib.h>

namespace kq::test {

using platform::Argb;
using platform::Bitmap;

namespace {

// The header may be a temporary at the end of a chain of calls, so the finished bytes are returned
// as a copy.
FileBytes WithPixels(ByteWriter& header, const Bitmap& picture) {
  for (const Argb pixel : picture.pixels) header.Write(pixel);
  return header.bytes;
}

// Runs of equal bytes are packed, single ones are literals.
void PackBits(ByteWriter& out, const FileBytes& plane) {
  for (size_t at = 0; at < plane.size();) {
    int run = 1;
    while (run < 128 && at + run < plane.size() && plane[at + run] == plane[at]) ++run;
    // A 0 announces one literal byte, and 257 - n a run of n: A A A B becomes 254 A 0 B. The limit
    // of 128 keeps the code at 129 or more, clear of 128, which PackBits reserves.
    out.Byte(run == 1 ? 0 : 257 - run).Byte(plane[at]);
    at += run;
  }
}

}  // namespace

Bitmap PaintBitmap(platform::Size size, const std::function<Argb(int x, int y)>& paint) {
  Bitmap picture{size};
  // Paints row by row from the top: at a width of 3, i = 4 is the point (1, 1).
  for (int i = 0; i < size.width * size.height; ++i)
    picture.pixels.push_back(paint(i % size.width, i / size.width));
  return picture;
}

Bitmap SolidBitmap(platform::Size size, Argb color) {
  return PaintBitmap(size, [color](int, int) { return color; });
}

FileBytes WriteKqi(const Bitmap& picture) {
  return WithPixels(ByteWriter().Zeros(8).Write(picture.size), picture);
}

FileBytes WritePsd(const Bitmap& picture, int channels, bool packed) {
  ByteWriter out;
  out.Text("8BPS").BigEndian16(1).Zeros(6).BigEndian16(channels);
  out.BigEndian32(picture.size.height).BigEndian32(picture.size.width).BigEndian16(8).BigEndian16(3);
  // Three sections by length: no colour table, two filler bytes of resources and no layers. Then
  // comes the compression, 0 for raw and 1 for PackBits.
  out.BigEndian32(0).BigEndian32(2).Zeros(2).BigEndian32(0).BigEndian16(packed);
  if (packed) out.Zeros(picture.size.height * channels * 2);
  constexpr int kShifts[] = {16, 8, 0, 24};
  // PSD stores a whole plane for each channel in the order red, green, blue, alpha. A fifth
  // channel repeats red.
  for (int channel = 0; channel < channels; ++channel) {
    FileBytes plane;
    for (const Argb pixel : picture.pixels) plane.push_back(pixel >> kShifts[channel % 4]);
    // PackBits returns nothing, so the other branch is cast to void to give both the same type.
    packed ? PackBits(out, plane) : static_cast<void>(out.Raw(plane));
  }
  return out.bytes;
}

FileBytes WriteBmp(const Bitmap& picture) {
  constexpr int kHeaderBytes = 54;
  const auto [width, height] = picture.size;
  // Fills each row up to a multiple of 4 bytes, as BMP demands: 3 * width + width % 4 is always
  // one. A width of 5 gives 15 + 1 = 16.
  const int padding = width % 4;
  ByteWriter out;
  out.Text("BM").Int32(kHeaderBytes + (3 * width + padding) * height).Int32(0).Int32(kHeaderBytes);
  out.Int32(40).Write(picture.size).Int16(1).Int16(24).Zeros(24);
  // A positive height in a BMP header means that the bottom row comes first.
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x)
      out.Int16(picture.At(x, y)).Byte(static_cast<int>(picture.At(x, y) >> 16));
    out.Zeros(padding);
  }
  return out.bytes;
}

FileBytes WritePpm(const Bitmap& picture) {
  ByteWriter out;
  out.Text("P6\n" + std::to_string(picture.size.width) + " " + std::to_string(picture.size.height) +
           "\n255\n");
  // The low 16 bits are green and blue, and big-endian order puts green first, after the red byte.
  for (const Argb pixel : picture.pixels) out.Byte(static_cast<int>(pixel >> 16)).BigEndian16(pixel);
  return out.bytes;
}

FileBytes WriteTga(const Bitmap& picture) {
  constexpr int kTrueColor = 2;
  // 0x20 says that the first row is the top one, and the 8 is the number of alpha bits.
  constexpr int kTopFirstWithAlpha = 0x28;
  ByteWriter out;
  out.Zeros(2).Byte(kTrueColor).Zeros(9).Int16(picture.size.width).Int16(picture.size.height);
  return WithPixels(out.Byte(32).Byte(kTopFirstWithAlpha), picture);
}

FileBytes WriteDds(const Bitmap& picture) {
  ByteWriter out;
  out.Text("DDS ").Int32(124).Int32(0x1007).Int32(picture.size.height).Int32(picture.size.width).Zeros(56);
  // The four masks tell where red, green, blue and alpha lie in a pixel, so pixels can be written
  // unchanged.
  out.Int32(32).Int32(0x41).Int32(0).Int32(32).Int32(0xFF0000).Int32(0xFF00).Int32(0xFF).Int32(0xFF000000);
  return WithPixels(out.Int32(0x1000).Zeros(16), picture);
}

FileBytes WritePng(const Bitmap& picture) {
  FileBytes rows;
  for (int y = 0; y < picture.size.height; ++y) {
    rows.push_back(0);  // no filter
    for (int x = 0; x < picture.size.width; ++x) {
      const Argb pixel = picture.At(x, y);
      for (const int shift : {16, 8, 0, 24}) rows.push_back(static_cast<uint8_t>(pixel >> shift));
    }
  }
  // Only an upper bound, to make the buffer large enough. compress replaces it with the real size,
  // to which the buffer is then cut.
  uLongf packedSize = compressBound(rows.size());
  FileBytes packed(packedSize);
  compress(packed.data(), &packedSize, rows.data(), rows.size());
  packed.resize(packedSize);

  ByteWriter out;
  out.Raw(FileBytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
  const auto chunk = [&out](const char(&type)[5], const FileBytes& data) {
    // The checksum covers the type and the data, but the length counts the data alone.
    const FileBytes typed = ByteWriter().Text(type).Raw(data).bytes;
    out.BigEndian32(std::ssize(data)).Raw(typed).BigEndian32(crc32(0, typed.data(), typed.size()));
  };
  // 8 bits a channel, red, green, blue and alpha.
  chunk("IHDR", ByteWriter()
                    .BigEndian32(picture.size.width)
                    .BigEndian32(picture.size.height)
                    .Byte(8)
                    .Byte(6)
                    .Zeros(3)
                    .bytes);
  chunk("IDAT", packed);
  chunk("IEND", {});
  return out.bytes;
}

}  // namespace kq::test
