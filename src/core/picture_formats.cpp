/*
 * Turns the bytes of a kqi or PSD file into a bitmap, and works out the size of the texture made
 * from it. Both readers check the claimed size, then reserve memory, and only then allocate
 * pixels. A kqi goes to its bitmap in one step; a PSD is first split into four planes, which
 * `ToBitmap` interleaves under a second reservation of its own. A bad header and a refused
 * reservation both give nullopt.
 */
#include "core/picture_formats.h"

#include <algorithm>
#include <bit>

#include "platform/graphics/resources.h"

namespace kq {
namespace {

constexpr uint32_t kPsdSignature = platform::FourCc("8BPS");
constexpr int kPsdMaxChannels = 16;
constexpr int kPsdRgbMode = 3;
constexpr int kAlphaPlane = 3;

enum PsdCompression { kRaw = 0, kPackBits = 1 };

// Widened before the multiplication, so that the product is not formed in int.
size_t PixelCount(platform::Size size) { return static_cast<size_t>(size.width) * size.height; }

size_t BitmapBytes(platform::Size size) { return PixelCount(size) * sizeof(platform::Argb); }

// Only when the texture could follow.
std::optional<ReservedBitmap> ReserveBitmap(platform::Size size) {
  std::optional<platform::MemoryReservation> reservation =
      platform::MemoryReservation::TryWithHeadroom(BitmapBytes(size), PictureTextureBytes(size));
  if (!reservation) return std::nullopt;
  // The vector starts as zeros, which is what a file that ends early leaves in the pixels it does
  // not reach.
  return ReservedBitmap{{size, std::vector<platform::Argb>(PixelCount(size))}, std::move(*reservation)};
}

// A header below 128 is followed by header + 1 bytes to copy; one above 128 repeats the next byte
// 257 - header times. So 2 copies three bytes, and 254 writes one byte three times. Decoding stops
// once the plane is full, which leaves `in` at the start of the next channel.
void UnpackBits(ByteReader& in, std::span<uint8_t> plane) {
  constexpr int kNoOperation = 128;
  while (!plane.empty() && in.Remaining() > 0) {
    const int header = in.Byte();
    if (header == kNoOperation) continue;
    const bool literal = header < kNoOperation;
    const Bytes data = in.Take(literal ? header + 1 : 1);
    if (data.empty()) return;
    // Limited twice: a literal run by the bytes the file still had, and either kind by the room
    // left in the plane.
    const size_t count = std::min(literal ? data.size() : 257 - header, plane.size());
    literal ? std::copy_n(data.begin(), count, plane.begin()) : std::fill_n(plane.begin(), count, data[0]);
    plane = plane.subspan(count);
  }
}

}  // namespace

platform::Size PictureTextureSize(platform::Size size) {
  constexpr int kLargestRounded = 1024;
  const auto side = [](int length) {
    return length < kLargestRounded ? static_cast<int>(std::bit_ceil<unsigned>(length)) : length;
  };
  return {side(size.width), side(size.height)};
}

size_t PictureTextureBytes(platform::Size size) {
  return platform::TextureBytes({.size = PictureTextureSize(size)});
}

std::optional<ReservedBitmap> ReadKqi(Bytes file) {
  ByteReader in(file);
  in.Skip(8);
  const platform::Size size = {in.Int32(), in.Int32()};
  if (!platform::IsTextureSize(size)) return std::nullopt;
  std::optional<ReservedBitmap> picture = ReserveBitmap(size);
  if (!picture) return std::nullopt;
  // The bytes are copied as they stand, so the file must hold its pixels in the memory layout of
  // Argb.
  std::ranges::copy(in.Take(PixelCount(size) * sizeof(platform::Argb)),
                    reinterpret_cast<uint8_t*>(picture->bitmap.pixels.data()));
  return picture;
}

std::optional<PsdImage> LoadPsdImage(Bytes file) {
  ByteReader in(file);
  if (in.UInt32() != kPsdSignature || in.ReadBigEndian16() != 1) return std::nullopt;
  in.Skip(6);
  PsdImage image{.channelCount = in.ReadBigEndian16()};
  image.size.height = static_cast<int>(in.ReadBigEndian32());
  image.size.width = static_cast<int>(in.ReadBigEndian32());
  if (image.channelCount > kPsdMaxChannels || !platform::IsTextureSize(image.size)) return std::nullopt;
  if (in.ReadBigEndian16() != 8 || in.ReadBigEndian16() != kPsdRgbMode) return std::nullopt;
  // Takes the four planes now, whatever the channel count, and asks for headroom for the bitmap
  // and texture that come later while the planes are still held.
  std::optional<platform::MemoryReservation> planes =
      platform::MemoryReservation::TryWithHeadroom(PixelCount(image.size) * image.planes.size(),
                                                   BitmapBytes(image.size) + PictureTextureBytes(image.size));
  if (!planes) return std::nullopt;
  image.reservation = std::move(*planes);

  // The colour mode data, the image resources and the layers.
  for (int section = 0; section < 3; ++section) in.Skip(in.ReadBigEndian32());
  const int compression = in.ReadBigEndian16();
  if (compression > kPackBits) return std::nullopt;
  // A 16-bit length for each row of each channel comes before the packed data: 100 rows of 3
  // channels skip 600 bytes. `UnpackBits` fills a whole plane at once and needs none of them.
  if (compression == kPackBits) in.Skip(image.size.height * image.channelCount * sizeof(uint16_t));

  for (int channel = 0; channel < std::ssize(image.planes); ++channel) {
    std::vector<uint8_t>& plane = image.planes[channel];
    const bool present = channel < image.channelCount;
    // An absent alpha plane is opaque, an absent colour plane 0. Channels after the fourth are
    // never read.
    plane.assign(PixelCount(image.size), !present && channel == kAlphaPlane ? 255 : 0);
    if (present && compression == kRaw) std::ranges::copy(in.Take(plane.size()), plane.begin());
    if (present && compression == kPackBits) UnpackBits(in, plane);
  }
  return image;
}

std::optional<ReservedBitmap> ToBitmap(const PsdImage& image) {
  const auto& [red, green, blue, alpha] = image.planes;
  std::optional<ReservedBitmap> picture = ReserveBitmap(image.size);
  if (!picture) return std::nullopt;
  for (size_t i = 0; i < red.size(); ++i) {
    // The OR is 0 only when all three are: (0, 0, 1) stays opaque. With a fourth channel, black
    // keeps the alpha stored for it.
    const bool keyedOut = image.channelCount == 3 && (red[i] | green[i] | blue[i]) == 0;
    picture->bitmap.pixels[i] = platform::MakeArgb(keyedOut ? 0 : alpha[i], red[i], green[i], blue[i]);
  }
  return picture;
}

}  // namespace kq
