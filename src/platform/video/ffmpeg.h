// FFmpeg's headers, with owning pointers to its objects. For the platform layer's own sources.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#include "platform/graphics/formats.h"
#include "platform/system/memory_budget.h"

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
  void operator()(AVCodecParserContext* parser) const { av_parser_close(parser); }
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

// Has a decoder reserve each picture that it makes from the memory budget, for the size that the stream
// claims, before the picture is allocated; the reservation goes back with the picture. A picture that the
// budget cannot spare fails to decode. Must outlive the decoder, though not its pictures.
class ReservedPictures {
 public:
  // A picture holds `share` times its own bytes while it lives, and is made only when the budget could spare
  // `headroom` (of its size) more: what its user will need next. Called on the decoder's threads.
  ReservedPictures(size_t share, std::function<size_t(Size)> headroom)
      : share_(share), headroom_(std::move(headroom)) {}

  void Attach(AVCodecContext& codec);

 private:
  static int GetBuffer(AVCodecContext* codec, AVFrame* frame, int flags);

  size_t share_;
  std::function<size_t(Size)> headroom_;
};

// Sets FFmpeg up for the player, once, before anything else is asked of it. Damaged content is no reason to
// write to the terminal. And no one allocation may be larger than the largest picture that the player
// decodes, at eight bytes a pixel: whatever a file claims that FFmpeg allocates before it reads, past the
// player's own checks, is bounded.
void Prepare();

}  // namespace platform::ffmpeg
