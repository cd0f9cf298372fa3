#include "support/writers/claim_writer.h"

namespace kq::test {
namespace {

FileBytes Kqi(platform::Size size) { return ByteWriter().Zeros(8).Int32(size.width).Int32(size.height).bytes; }

FileBytes Psd(platform::Size size) {
  ByteWriter out;
  out.Raw(FileBytes{'8', 'B', 'P', 'S'}).BigEndian16(1).Zeros(6).BigEndian16(4);
  out.BigEndian32(size.height).BigEndian32(size.width).BigEndian16(8).BigEndian16(3);
  return out.BigEndian32(0).BigEndian32(0).BigEndian32(0).BigEndian16(0).bytes;
}

// One colour, and a picture that ends at once.
FileBytes Rle8Bmp(platform::Size size) {
  constexpr int kHeaders = 14 + 40 + 4;
  ByteWriter out;
  out.Raw(FileBytes{'B', 'M'}).Int32(kHeaders + 2).Int32(0).Int32(kHeaders);
  out.Int32(40).Int32(size.width).Int32(size.height).Int16(1).Int16(8).Int32(1).Int32(2);
  out.Int32(2835).Int32(2835).Int32(1).Int32(0).Int32(0xFF808080);
  return out.Byte(0).Byte(1).bytes;
}

// One run of 128 pixels of the many it claims.
FileBytes RleTga(platform::Size size) {
  ByteWriter out;
  out.Byte(0).Byte(0).Byte(10).Zeros(5).Int16(0).Int16(0).Int16(size.width).Int16(size.height).Byte(32);
  return out.Byte(0x28).Byte(0xFF).Int32(0xFF808080).bytes;
}

FileBytes Png(platform::Size size) {
  ByteWriter out;
  out.Raw(FileBytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
  out.BigEndian32(13).Raw(FileBytes{'I', 'H', 'D', 'R'}).BigEndian32(size.width).BigEndian32(size.height);
  out.Byte(8).Byte(6).Byte(0).Byte(0).Byte(0).BigEndian32(0);
  // The start of a zlib stream that never ends.
  out.BigEndian32(4).Raw(FileBytes{'I', 'D', 'A', 'T'}).Raw(FileBytes{0x78, 0x9C, 0x63, 0x00}).BigEndian32(0);
  return out.BigEndian32(0).Raw(FileBytes{'I', 'E', 'N', 'D'}).BigEndian32(0).bytes;
}

FileBytes Dxt1Dds(platform::Size size) {
  constexpr int kCaps = 0x1007, kFourCc = 4;
  ByteWriter out;
  out.Raw(FileBytes{'D', 'D', 'S', ' '}).Int32(124).Int32(kCaps).Int32(size.height).Int32(size.width);
  out.Int32(size.width * size.height / 2).Int32(0).Int32(1).Zeros(44);
  out.Int32(32).Int32(kFourCc).Raw(FileBytes{'D', 'X', 'T', '1'}).Zeros(20);
  return out.Int32(0x1000).Zeros(16).Zeros(8).bytes;
}

}  // namespace

std::vector<ClaimingFile> WriteClaimingPictures(platform::Size size) {
  return {{"kqi", Kqi(size)},       {"psd", Psd(size)}, {"bmp", Rle8Bmp(size)},
          {"tga", RleTga(size)},    {"png", Png(size)}, {"dds", Dxt1Dds(size)}};
}

}  // namespace kq::test
