#include "platform/video/ffmpeg.h"

#include "platform/graphics/resources.h"

extern "C" {
#include <libavutil/imgutils.h>
}

namespace platform::ffmpeg {
namespace {

// A 16-bit picture with alpha is decoded at eight bytes a pixel; its rows and sides are aligned.
constexpr size_t kMostBytesAtOnce = size_t{kMaxTexturePixels} * 8 + (size_t{16} << 20);

// The decoder's own buffer, and what it holds of the budget.
struct ReservedBuffer {
  AVBufferRef* buffer;
  MemoryReservation reservation;
};

void FreeReservedBuffer(void* opaque, uint8_t*) {
  auto* reserved = static_cast<ReservedBuffer*>(opaque);
  av_buffer_unref(&reserved->buffer);
  delete reserved;
}

}  // namespace

void Prepare() {
  [[maybe_unused]] static const bool once =
      (av_log_set_level(AV_LOG_QUIET), av_max_alloc(kMostBytesAtOnce), true);
}

void ReservedPictures::Attach(AVCodecContext& codec) {
  codec.opaque = this;
  codec.get_buffer2 = GetBuffer;
}

// The planes of a picture lie in the buffers that the frame names, all of which die with the first.
int ReservedPictures::GetBuffer(AVCodecContext* codec, AVFrame* frame, int flags) {
  const int bytes =
      av_image_get_buffer_size(static_cast<AVPixelFormat>(frame->format), frame->width, frame->height, 1);
  if (bytes < 0) return bytes;
  const ReservedPictures& self = *static_cast<const ReservedPictures*>(codec->opaque);
  std::optional<MemoryReservation> reservation = MemoryReservation::TryWithHeadroom(
      static_cast<size_t>(bytes) * self.share_, self.headroom_({frame->width, frame->height}));
  if (!reservation) return AVERROR(ENOMEM);
  if (const int result = avcodec_default_get_buffer2(codec, frame, flags); result < 0) return result;

  auto* reserved = new ReservedBuffer{frame->buf[0], std::move(*reservation)};
  frame->buf[0] =
      av_buffer_create(reserved->buffer->data, reserved->buffer->size, FreeReservedBuffer, reserved, 0);
  if (!frame->buf[0]) {
    frame->buf[0] = reserved->buffer;
    delete reserved;
    return AVERROR(ENOMEM);
  }
  return 0;
}

std::optional<Bitmap> Scaler::ToBitmap(const AVFrame& frame, Size size) {
  context_.reset(sws_getCachedContext(context_.release(), frame.width, frame.height,
                                      static_cast<AVPixelFormat>(frame.format), size.width, size.height,
                                      AV_PIX_FMT_RGB32, flags_, nullptr, nullptr, nullptr));
  if (Size{scaled_->width, scaled_->height} != size) av_frame_unref(scaled_.get());
  if (!context_ || sws_scale_frame(context_.get(), scaled_.get(), &frame) < 0) return std::nullopt;

  Bitmap bitmap{size};
  bitmap.pixels.reserve(static_cast<size_t>(size.width) * size.height);
  for (ptrdiff_t y = 0; y < size.height; ++y) {
    const auto* row = reinterpret_cast<const Argb*>(scaled_->data[0] + y * scaled_->linesize[0]);
    bitmap.pixels.insert(bitmap.pixels.end(), row, row + size.width);
  }
  return bitmap;
}

}  // namespace platform::ffmpeg
