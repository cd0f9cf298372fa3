// Decodes one track of a media file, frame by frame. For the platform layer's own sources.
//
// FFmpeg gets the bytes of that one file, less its tags (`UntaggedFile`), and never a name, and only formats
// that hold their own data are admitted. So nothing in a name or in a file can make it open anything else.
//
// A file's pictures are held to the same bounds as a picture file's, from the first frame that is decoded,
// the probe's included: a picture larger than 4096 by 4096, in the container's word or the stream's own, is
// refused before it is made, and every picture is reserved from the memory budget before it is allocated.
// Only the chosen track is probed and decoded; the others are discarded before they are read, and no decoder
// but its own is opened, so a cover picture in a tag is never decoded. The track chosen in a file is
// remembered while the file stays as it was, since choosing may read the file once for each of its tracks.
#pragma once

#include <optional>
#include <stop_token>
#include <string>

#include "platform/audio/samples.h"
#include "platform/video/ffmpeg.h"
#include "platform/video/untagged_file.h"

namespace platform::ffmpeg {

class TrackReader {
 public:
  // The first track of this type that can be decoded and claims no more than the cap. `path` is a name on
  // disk. Null for a file that is not media or has no such track, or when the budget cannot spare the probe.
  // A stop makes the file end at once.
  static std::unique_ptr<TrackReader> Open(const std::string& path, AVMediaType type, std::stop_token stop);
  TrackReader(const TrackReader&) = delete;
  ~TrackReader() = default;

  // The next frame, valid until the call after; null at the end. Damaged packets are passed over.
  const AVFrame* NextFrame();
  // When the latest frame is due, counted from the start of the file. That is `expected` where the file does
  // not say, or says something absurd.
  Seconds FrameTime(Seconds expected) const;
  // How long a picture stays.
  Seconds FramePeriod() const;

 private:
  TrackReader() = default;

  // Whether a picture of the track claims more than the cap, by what the packet's headers say. Some decoders
  // make the tables of a picture's size before they check it against the cap, so the size is checked before a
  // decoder sees the packet.
  class SizeCheck {
   public:
    explicit SizeCheck(const AVCodecParameters& track);
    bool PastTheCap(const AVPacket& packet);

   private:
    Ptr<AVCodecParserContext> parser_;
    Ptr<AVCodecContext> codec_;
  };

  static std::unique_ptr<TrackReader> OpenFile(const std::string& path, std::stop_token stop);
  static int ReadBytes(void* reader, uint8_t* bytes, int count);
  static int64_t Seek(void* reader, int64_t offset, int whence);
  bool OpenFormat();
  bool FindTracks();
  // The first track that suits, and whether that holds while the file stays as it was: a stop cuts the
  // checks short, and a track that could not be read again leaves it open.
  struct Verdict {
    std::optional<int> track;
    bool certain = true;
  };
  AVStream* ChooseTrack(const std::string& path, AVMediaType type) const;
  static bool Suits(const AVStream& track, AVMediaType type);
  Verdict FindTrack(const std::string& path, AVMediaType type) const;
  // Nothing when the track could not be read again, which counts as a claim past the cap.
  std::optional<bool> ClaimsPastTheCap(const std::string& path, const AVStream& track) const;
  bool Probe(const AVStream& track);
  bool OpenCodec(const AVStream& track);
  void FeedCodec();

  std::stop_token stop_;
  std::optional<UntaggedFile> file_;
  Ptr<AVIOContext> io_;
  Ptr<AVFormatContext> format_;
  ReservedPictures pictures_{1, [](Size) { return size_t{0}; }};
  Ptr<AVCodecContext> codec_;
  Ptr<AVPacket> packet_{av_packet_alloc()};
  Ptr<AVFrame> frame_{av_frame_alloc()};
  AVStream* track_ = nullptr;
  std::optional<SizeCheck> sizeCheck_;
};

}  // namespace platform::ffmpeg
