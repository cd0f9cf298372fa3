/*
 * Tells a picture's kind from its first bytes, decodes it with FFmpeg and converts it to a bitmap
 * of ARGB pixels, along with a description of the format it had in the file. DecodeImage runs the
 * steps in order, and a failure in any of them gives nothing. Memory is reserved ahead of each
 * large allocation, and just the bitmap's reservation leaves with the result.
 */
#include "platform/graphics/image_decoder.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/graphics/resources.h"
#include "platform/video/ffmpeg.h"

namespace platform {
namespace {

struct FileKind {
  std::string_view magic;
  ImageFileFormat format;
  AVCodecID codec;
};

// A file is of the first kind whose magic it starts with. TGA has no magic: it takes whatever the others
// leave, and so must stay last. A new format is a row here and a value of `ImageFileFormat`.
constexpr FileKind kFileKinds[] = {{"BM", ImageFileFormat::Bmp, AV_CODEC_ID_BMP},
                                   {"DDS ", ImageFileFormat::Dds, AV_CODEC_ID_DDS},
                                   {"\x89PNG", ImageFileFormat::Png, AV_CODEC_ID_PNG},
                                   {"\xFF\xD8", ImageFileFormat::Jpeg, AV_CODEC_ID_MJPEG},
                                   {"P3", ImageFileFormat::Ppm, AV_CODEC_ID_PPM},
                                   {"P6", ImageFileFormat::Ppm, AV_CODEC_ID_PPM},
                                   {"", ImageFileFormat::Tga, AV_CODEC_ID_TARGA}};

const FileKind& KindOf(std::span<const uint8_t> file) {
  const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
  // The search cannot fail, since the empty magic of the last row matches everything. A file that
  // starts with "P6" passes five rows and stops at the sixth.
  return *std::ranges::find_if(kFileKinds,
                               [&](const FileKind& kind) { return text.starts_with(kind.magic); });
}

// The cast comes first so that the product is formed in size_t. At four bytes a pixel, 1024x1024
// gives 4,194,304.
size_t PixelBytes(Size size) { return static_cast<size_t>(size.width) * size.height * sizeof(Argb); }

// A progressive JPEG keeps two bytes of coefficients beside every byte of its picture, allocated once the
// picture is. The scaler's picture and the bitmap follow the decoding.
ffmpeg::ReservedPictures ReservationsFor(AVCodecID id, size_t (*following)(Size)) {
  // The 3 is the picture itself and twice its size in coefficients. The doubled pixel bytes are
  // the scaler's picture and the bitmap, and a null `following` adds nothing.
  return {id == AV_CODEC_ID_MJPEG ? size_t{3} : size_t{1},
          [following](Size size) { return 2 * PixelBytes(size) + (following ? following(size) : 0); }};
}

// Hands the whole file to the decoder as one packet. Null on failure.
ffmpeg::Ptr<AVFrame> DecodeFrame(AVCodecID id, std::span<const uint8_t> file,
                                 ffmpeg::ReservedPictures& pictures) {
  const ffmpeg::Ptr<AVCodecContext> codec(avcodec_alloc_context3(avcodec_find_decoder(id)));
  const ffmpeg::Ptr<AVPacket> packet(av_packet_alloc());
  ffmpeg::Ptr<AVFrame> frame(av_frame_alloc());
  // Both the pixel limit and the reservations must be in place before the codec is opened, as they
  // have to act before a picture is allocated.
  codec->max_pixels = kMaxTexturePixels;
  pictures.Attach(*codec);
  if (avcodec_open2(codec.get(), nullptr, nullptr) < 0) return nullptr;
  // The copy is needed because FFmpeg's decoders may read past the end of the data, and a packet
  // made here has the padding for that.
  if (av_new_packet(packet.get(), static_cast<int>(file.size())) < 0) return nullptr;
  std::ranges::copy(file, packet->data);
  if (avcodec_send_packet(codec.get(), packet.get()) < 0) return nullptr;
  if (avcodec_receive_frame(codec.get(), frame.get()) < 0) return nullptr;
  return frame;
}

// The decoder gives out plain pixels, so the compression can be learned only from the file's
// header. The enumerators have the header's codes as their values, which lets the bytes be
// compared directly.
std::optional<PixelFormat> CompressionOfDds(std::span<const uint8_t> file) {
  constexpr size_t kFourCcOffset = 84;
  PixelFormat format{};
  if (file.size() < kFourCcOffset + sizeof format) return std::nullopt;
  // Copied because the bytes need not be aligned for the enum.
  std::memcpy(&format, &file[kFourCcOffset], sizeof format);
  using enum PixelFormat;
  if (format == Dxt1 || format == Dxt2 || format == Dxt3 || format == Dxt4 || format == Dxt5) return format;
  return std::nullopt;
}

PixelFormat FormatOf(const AVFrame& frame, const Bitmap& bitmap) {
  const AVPixFmtDescriptor& layout = *av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame.format));
  if (layout.flags & AV_PIX_FMT_FLAG_PAL) {
    // A palette can hold alpha whether or not the picture uses it, so the converted pixels decide:
    // a single one that is not opaque makes it A8R8G8B8.
    const bool opaque = std::ranges::all_of(bitmap.pixels, [](Argb pixel) { return pixel >> 24 == 0xFF; });
    return opaque ? PixelFormat::P8 : PixelFormat::A8R8G8B8;
  }
  if (layout.flags & AV_PIX_FMT_FLAG_ALPHA) return PixelFormat::A8R8G8B8;
  // Grey with alpha has already returned above, so one component means plain grey.
  return layout.nb_components == 1 ? PixelFormat::L8 : PixelFormat::X8R8G8B8;
}

}  // namespace

std::optional<DecodedImage> DecodeImage(std::span<const uint8_t> file, size_t (*following)(Size)) {
  if (file.empty()) return std::nullopt;
  ffmpeg::Prepare();
  const FileKind& kind = KindOf(file);
  ffmpeg::ReservedPictures pictures = ReservationsFor(kind.codec, following);
  const ffmpeg::Ptr<AVFrame> frame = DecodeFrame(kind.codec, file, pictures);
  const Size size = frame ? Size{frame->width, frame->height} : Size{};
  if (!frame || !IsTextureSize(size)) return std::nullopt;
  // The scaler's own picture, and the bitmap.
  std::optional<MemoryReservation> scaled = MemoryReservation::Try(PixelBytes(size));
  std::optional<MemoryReservation> pixels = MemoryReservation::Try(PixelBytes(size));
  if (!scaled || !pixels) return std::nullopt;
  // The size stays the same, so this only converts pixels, and point sampling blends no
  // neighbours.
  ffmpeg::Scaler scaler(SWS_POINT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT);
  std::optional<Bitmap> bitmap = scaler.ToBitmap(*frame, size);
  if (!bitmap) return std::nullopt;

  PixelFormat format = FormatOf(*frame, *bitmap);
  // A DDS without one of the five compressions keeps the format found from its frame.
  if (kind.format == ImageFileFormat::Dds) format = CompressionOfDds(file).value_or(format);
  // Depth and mip levels are given as 1, since one flat picture is decoded. The reservation moves
  // along so that the budget stays charged while the bitmap exists.
  return DecodedImage{
      std::move(*bitmap), {size.width, size.height, 1, 1, format, kind.format}, std::move(*pixels)};
}

}  // namespace platform
