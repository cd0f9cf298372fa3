// FFmpeg's headers, with owning pointers to its objects. For the platform layer's own sources.
#pragma once

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace platform::ffmpeg {

struct Deleter {
  void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
  void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};

template <class T>
using Ptr = std::unique_ptr<T, Deleter>;

// Damaged content is no reason to write to the terminal.
inline void Silence() { [[maybe_unused]] static const bool once = (av_log_set_level(AV_LOG_QUIET), true); }

}  // namespace platform::ffmpeg
