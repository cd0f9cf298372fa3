#include "platform/video/track_reader.h"

#include <algorithm>
#include <span>

#include <sys/stat.h>

namespace platform::ffmpeg {
namespace {

using namespace std::chrono_literals;

constexpr char kAdmittedFormats[] = "avi,asf,mpeg,mpegts,mpegvideo,mov,mp3,wav,aiff,au";
constexpr int kIoBufferBytes = 1 << 15;
constexpr int64_t kMostPixels = 4096 * 4096;
constexpr int kMostAttemptsPerFrame = 2000;

constexpr Seconds kLongestPause = 30s;
constexpr Seconds kLongestStepBack = 1s;
constexpr Seconds kUsualFramePeriod = 40ms;

int RefuseToOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

}  // namespace

std::unique_ptr<TrackReader> TrackReader::Open(const std::string& path, std::stop_token stop) {
  Silence();
  std::unique_ptr<TrackReader> reader(new TrackReader);
  reader->stop_ = std::move(stop);
  reader->file_.reset(std::fopen(path.c_str(), "rbe"));
  if (!reader->file_ || !reader->OpenFormat()) return nullptr;
  return reader;
}

int TrackReader::ReadBytes(void* reader, uint8_t* bytes, int count) {
  const TrackReader& self = *static_cast<TrackReader*>(reader);
  const size_t read = self.stop_.stop_requested() ? 0 : std::fread(bytes, 1, count, self.file_.get());
  return read > 0 ? static_cast<int>(read) : AVERROR_EOF;
}

int64_t TrackReader::Seek(void* reader, int64_t offset, int whence) {
  std::FILE* file = static_cast<TrackReader*>(reader)->file_.get();
  if (whence == AVSEEK_SIZE) {
    struct stat status {};
    return fstat(fileno(file), &status) == 0 ? status.st_size : AVERROR(EIO);
  }
  return fseeko(file, offset, whence & ~AVSEEK_FORCE) == 0 ? ftello(file) : AVERROR(EIO);
}

bool TrackReader::OpenFormat() {
  auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferBytes));
  io_.reset(avio_alloc_context(buffer, kIoBufferBytes, 0, this, ReadBytes, nullptr, Seek));
  AVFormatContext* format = avformat_alloc_context();
  format->pb = io_.get();
  format->io_open = RefuseToOpen;
  format->format_whitelist = av_strdup(kAdmittedFormats);
  format->protocol_whitelist = av_strdup("none");
  // A failure frees the context.
  if (avformat_open_input(&format, "", nullptr, nullptr) < 0) return false;
  format_.reset(format);
  return avformat_find_stream_info(format, nullptr) >= 0;
}

bool TrackReader::SelectTrack(AVMediaType type) {
  const std::span tracks(format_->streams, format_->nb_streams);
  const auto found = std::ranges::find_if(tracks, [&](const AVStream* track) {
    const bool isCoverArt = track->disposition & AV_DISPOSITION_ATTACHED_PIC;
    return track->codecpar->codec_type == type && !isCoverArt && OpenCodec(*track);
  });
  if (found == tracks.end()) return false;
  track_ = *found;
  for (AVStream* track : tracks) track->discard = track == track_ ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
  return true;
}

bool TrackReader::OpenCodec(const AVStream& track) {
  const AVCodec* decoder = avcodec_find_decoder(track.codecpar->codec_id);
  if (!decoder) return false;
  codec_.reset(avcodec_alloc_context3(decoder));
  codec_->max_pixels = kMostPixels;
  codec_->pkt_timebase = track.time_base;
  return avcodec_parameters_to_context(codec_.get(), track.codecpar) >= 0 &&
         avcodec_open2(codec_.get(), decoder, nullptr) >= 0;
}

const AVFrame* TrackReader::NextFrame() {
  for (int attempt = 0; attempt < kMostAttemptsPerFrame && !stop_.stop_requested(); ++attempt) {
    const int result = avcodec_receive_frame(codec_.get(), frame_.get());
    if (result >= 0) return frame_.get();
    if (result == AVERROR_EOF) break;
    if (result == AVERROR(EAGAIN)) FeedCodec();
  }
  return nullptr;
}

void TrackReader::FeedCodec() {
  while (av_read_frame(format_.get(), packet_.get()) >= 0) {
    // An empty packet would tell the codec that the file has ended.
    const bool wanted = packet_->stream_index == track_->index && packet_->size > 0;
    if (wanted) avcodec_send_packet(codec_.get(), packet_.get());
    av_packet_unref(packet_.get());
    if (wanted) return;
  }
  avcodec_send_packet(codec_.get(), nullptr);
}

Seconds TrackReader::FrameTime(Seconds expected) const {
  if (frame_->best_effort_timestamp == AV_NOPTS_VALUE) return expected;
  const double start = format_->start_time == AV_NOPTS_VALUE ? 0 : 1.0 * format_->start_time / AV_TIME_BASE;
  const Seconds time(frame_->best_effort_timestamp * av_q2d(track_->time_base) - start);
  return time > expected - kLongestStepBack && time < expected + kLongestPause ? time : expected;
}

Seconds TrackReader::FramePeriod() const {
  const AVRational rate = av_guess_frame_rate(format_.get(), track_, frame_.get());
  if (rate.num <= 0 || rate.den <= 0) return kUsualFramePeriod;
  return std::min(Seconds(1 / av_q2d(rate)), kLongestPause);
}

}  // namespace platform::ffmpeg
