// FFmpeg's headers, with owning pointers to its objects. For the platform layer's own sources.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>

#include "platform/graphics/formats.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace platform::ffmpeg {

struct Deleter {
  void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
  void operator()(AVFormatContext* input) const { avformat_close_input(&input); }
  void operator()(AVIOContext* io) const {
    av_free(io->buffer);
    avio_context_free(&io);
  }
  void operator()(std::FILE* file) const { std::fclose(file); }
  void operator()(SwrContext* resampler) const { swr_free(&resampler); }
  void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};

template <class T>
using Ptr = std::unique_ptr<T, Deleter>;

// Turns decoded pictures of any format into bitmaps.
class Scaler {
 public:
  // `flags` are the SWS_ ones.
  explicit Scaler(int flags) : flags_(flags) {}

  std::optional<Bitmap> ToBitmap(const AVFrame& frame, Size size);

 private:
  int flags_;
  Ptr<SwsContext> context_;
  // The scaler writes past the end of a row, which only a frame of FFmpeg's own has room for.
  Ptr<AVFrame> scaled_{av_frame_alloc()};
};

// Damaged content is no reason to write to the terminal.
inline void Silence() { [[maybe_unused]] static const bool once = (av_log_set_level(AV_LOG_QUIET), true); }

}  // namespace platform::ffmpeg
