// Decodes one track of a media file, frame by frame. For the platform layer's own sources.
//
// FFmpeg gets the bytes of that one file and never a name, and only formats that hold their own data are
// admitted. So nothing in a name or in a file can make it open anything else.
#pragma once

#include <cstdio>
#include <stop_token>
#include <string>

#include "platform/audio/samples.h"
#include "platform/video/ffmpeg.h"

namespace platform::ffmpeg {

class TrackReader {
 public:
  // `path` is a name on disk. Null for a file that is not media. A stop makes the file end at once.
  static std::unique_ptr<TrackReader> Open(const std::string& path, std::stop_token stop);
  TrackReader(const TrackReader&) = delete;
  ~TrackReader() = default;

  // Chooses the first track of this type that can be decoded; false when there is none.
  bool SelectTrack(AVMediaType type);

  // The next frame, valid until the call after; null at the end. Damaged packets are passed over.
  const AVFrame* NextFrame();
  // When the latest frame is due, counted from the start of the file. That is `expected` where the file does
  // not say, or says something absurd.
  Seconds FrameTime(Seconds expected) const;
  // How long a picture stays.
  Seconds FramePeriod() const;

 private:
  TrackReader() = default;

  static int ReadBytes(void* reader, uint8_t* bytes, int count);
  static int64_t Seek(void* reader, int64_t offset, int whence);
  bool OpenFormat();
  bool OpenCodec(const AVStream& track);
  void FeedCodec();

  std::stop_token stop_;
  Ptr<std::FILE> file_;
  Ptr<AVIOContext> io_;
  Ptr<AVFormatContext> format_;
  Ptr<AVCodecContext> codec_;
  Ptr<AVPacket> packet_{av_packet_alloc()};
  Ptr<AVFrame> frame_{av_frame_alloc()};
  AVStream* track_ = nullptr;
};

}  // namespace platform::ffmpeg
