/*
 * Puts raw 24-bit pictures into an AVI file through FFmpeg's muxer, with no encoder between.
 * `Create` opens the file and writes the header, `WriteFrame` adds one packet for each picture,
 * and destroying the state finishes the file.
 */
#include "platform/video/avi_writer.h"

#include "platform/system/file_system.h"
#include "platform/video/ffmpeg.h"

namespace platform {

struct AviWriter::State {
  ~State() {
    // A trailer may only follow a written header, and needs the file still open, so it comes
    // before the close.
    if (started) av_write_trailer(format);
    if (format) avio_closep(&format->pb);
    avformat_free_context(format);
  }

  AVFormatContext* format = nullptr;
  bool started = false;
};

AviWriter::AviWriter() : state_(std::make_unique<State>()) {}

AviWriter::~AviWriter() = default;

std::unique_ptr<AviWriter> AviWriter::Create(std::string_view name, Size size, int framesPerSecond) {
  ffmpeg::Prepare();
  const std::optional<std::string> path = ResolveNewFile(name);
  std::unique_ptr<AviWriter> writer(new AviWriter);
  // A reference into the state, so that each early return frees what was allocated.
  AVFormatContext*& format = writer->state_->format;
  if (!path || framesPerSecond <= 0 || avformat_alloc_output_context2(&format, nullptr, "avi", nullptr) < 0) {
    return nullptr;
  }

  AVStream* track = avformat_new_stream(format, nullptr);
  // One tick is one frame, so frame numbers serve as timestamps: at 30 frames a second, number 45
  // is at 1.5 seconds.
  track->time_base = {1, framesPerSecond};
  AVCodecParameters& codec = *track->codecpar;
  codec.codec_type = AVMEDIA_TYPE_VIDEO;
  codec.codec_id = AV_CODEC_ID_RAWVIDEO;
  codec.format = AV_PIX_FMT_BGR24;
  codec.bits_per_coded_sample = 24;
  codec.width = size.width;
  codec.height = size.height;
  // Declares the rows as bottom-up but does not flip them.
  av_opt_set_int(format->priv_data, "flipped_raw_rgb", 1, 0);

  writer->state_->started = avio_open(&format->pb, ("file:" + *path).c_str(), AVIO_FLAG_WRITE) >= 0 &&
                            avformat_write_header(format, nullptr) >= 0;
  return writer->state_->started ? std::move(writer) : nullptr;
}

bool AviWriter::WriteFrame(int number, std::span<const uint8_t> bits) {
  const ffmpeg::Ptr<AVPacket> packet(av_packet_alloc());
  // The packet only borrows the caller's bytes; with no `buf` set, freeing it leaves them alone.
  packet->data = const_cast<uint8_t*>(bits.data());
  packet->size = static_cast<int>(bits.size());
  packet->pts = packet->dts = number;
  packet->duration = 1;
  packet->flags = AV_PKT_FLAG_KEY;
  return av_write_frame(state_->format, packet.get()) >= 0;
}

}  // namespace platform
