#include "platform/video/ffmpeg.h"

namespace platform::ffmpeg {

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
