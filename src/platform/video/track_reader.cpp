#include "platform/video/track_reader.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <span>
#include <vector>

#include "platform/system/file_system.h"

namespace platform::ffmpeg {
namespace {

using namespace std::chrono_literals;

constexpr char kAdmittedFormats[] = "avi,asf,mpeg,mpegts,mpegvideo,mov,mp3,wav,aiff,au";
constexpr int kIoBufferBytes = 1 << 15;
constexpr int64_t kMostPixels = 4096 * 4096;
// What the probe reads, and keeps, of a file at most. Its decoder is reserved for as many pictures of the
// size that it may make, at two bytes a pixel, as it holds in the usual stream.
constexpr int64_t kProbeBytes = 5'000'000;
constexpr size_t kProbePictures = 4;
constexpr size_t kProbeBytesPerPixel = 2;
// Decoders align a picture's rows and sides before they check its size against the most that they may make.
constexpr int kAlignment = 64;
constexpr int kMostAttemptsPerFrame = 2000;

constexpr Seconds kLongestPause = 30s;
constexpr Seconds kLongestStepBack = 1s;
constexpr Seconds kUsualFramePeriod = 40ms;

int RefuseToOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

// The decoders that may decode a track of this codec: the probe chooses among them by its own rules.
std::string DecoderNames(AVCodecID codec) {
  std::string names;
  void* iterator = nullptr;
  for (const AVCodec* decoder; (decoder = av_codec_iterate(&iterator));) {
    if (decoder->id != codec || !av_codec_is_decoder(decoder)) continue;
    if (!names.empty()) names += ',';
    names += decoder->name;
  }
  return names;
}

// The tracks chosen in the files opened last: finding one may read the file once for each track, so that is
// done once while the file stays as it was. Any thread.
class ChosenTracks {
 public:
  // What was found in a file: the index of its track, or none when no track suits.
  struct Choice {
    std::optional<int> track;
  };

  // Nothing when the file has not been looked at as it stands.
  std::optional<Choice> Find(const FileStanding& file, AVMediaType type) {
    const std::scoped_lock lock(mutex_);
    const auto found = std::ranges::find_if(
        choices_, [&](const Remembered& choice) { return choice.file == file && choice.type == type; });
    return found != choices_.end() ? std::optional(found->choice) : std::nullopt;
  }

  void Remember(const FileStanding& file, AVMediaType type, Choice choice) {
    const std::scoped_lock lock(mutex_);
    if (choices_.size() == kMostChoices) choices_.pop_front();
    choices_.push_back({file, type, choice});
  }

 private:
  static constexpr size_t kMostChoices = 256;

  struct Remembered {
    FileStanding file;
    AVMediaType type;
    Choice choice;
  };

  std::mutex mutex_;
  std::deque<Remembered> choices_;
};

ChosenTracks& TracksChosen() {
  static ChosenTracks tracks;
  return tracks;
}

// What the container says of a track's pictures; 0 where it says nothing.
int64_t DeclaredPixels(const AVCodecParameters& track) {
  if (track.width <= 0 || track.height <= 0) return track.width < 0 || track.height < 0 ? kMostPixels + 1 : 0;
  return int64_t{track.width} * track.height;
}

// The most pixels that the probe's decoder may make of a picture: what the container declares, or the cap.
int64_t ProbePixels(const AVCodecParameters& track) {
  if (DeclaredPixels(track) == 0) return kMostPixels;
  return std::min(int64_t{track.width + kAlignment} * (track.height + kAlignment), kMostPixels);
}

}  // namespace

std::unique_ptr<TrackReader> TrackReader::Open(const std::string& path, AVMediaType type,
                                               std::stop_token stop) {
  std::unique_ptr<TrackReader> reader = OpenFile(path, std::move(stop));
  AVStream* track = reader ? reader->ChooseTrack(path, type) : nullptr;
  if (!track || !reader->Probe(*track) || !reader->OpenCodec(*track)) return nullptr;
  reader->track_ = track;
  if (type == AVMEDIA_TYPE_VIDEO) reader->sizeCheck_.emplace(*track->codecpar);
  return reader;
}

std::unique_ptr<TrackReader> TrackReader::OpenFile(const std::string& path, std::stop_token stop) {
  Prepare();
  std::unique_ptr<TrackReader> reader(new TrackReader);
  reader->stop_ = std::move(stop);
  reader->file_ = UntaggedFile::Open(path);
  if (!reader->file_ || !reader->OpenFormat() || !reader->FindTracks()) return nullptr;
  return reader;
}

// The parser reads the track's parameters too: H.264 in some containers needs them to find its units.
TrackReader::SizeCheck::SizeCheck(const AVCodecParameters& track)
    : parser_(av_parser_init(track.codec_id)), codec_(avcodec_alloc_context3(nullptr)) {
  if (avcodec_parameters_to_context(codec_.get(), &track) < 0) parser_.reset();
  if (parser_) parser_->flags |= PARSER_FLAG_COMPLETE_FRAMES;
}

bool TrackReader::SizeCheck::PastTheCap(const AVPacket& packet) {
  if (!parser_) return false;
  uint8_t* out = nullptr;
  int outBytes = 0;
  for (int offset = 0; offset < packet.size;) {
    const int used = av_parser_parse2(parser_.get(), codec_.get(), &out, &outBytes, packet.data + offset,
                                      packet.size - offset, AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
    if (used <= 0) break;
    offset += used;
  }
  const auto pixels = [](int64_t width, int64_t height) {
    return std::max(width, int64_t{0}) * std::max(height, int64_t{0});
  };
  return pixels(parser_->width, parser_->height) > kMostPixels ||
         pixels(parser_->coded_width, parser_->coded_height) > kMostPixels ||
         pixels(codec_->width, codec_->height) > kMostPixels;
}

int TrackReader::ReadBytes(void* reader, uint8_t* bytes, int count) {
  TrackReader& self = *static_cast<TrackReader*>(reader);
  const size_t read = self.stop_.stop_requested() ? 0 : self.file_->Read({bytes, static_cast<size_t>(count)});
  return read > 0 ? static_cast<int>(read) : AVERROR_EOF;
}

int64_t TrackReader::Seek(void* reader, int64_t offset, int whence) {
  UntaggedFile& file = *static_cast<TrackReader*>(reader)->file_;
  if (whence == AVSEEK_SIZE) return file.Size();
  return file.Seek(offset, whence & ~AVSEEK_FORCE).value_or(AVERROR(EIO));
}

bool TrackReader::OpenFormat() {
  auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferBytes));
  io_.reset(avio_alloc_context(buffer, kIoBufferBytes, 0, this, ReadBytes, nullptr, Seek));
  AVFormatContext* format = avformat_alloc_context();
  format->pb = io_.get();
  format->io_open = RefuseToOpen;
  format->format_whitelist = av_strdup(kAdmittedFormats);
  format->protocol_whitelist = av_strdup("none");
  format->probesize = kProbeBytes;
  // A failure frees the context.
  if (avformat_open_input(&format, "", nullptr, nullptr) < 0) return false;
  format_.reset(format);
  return true;
}

// A format without a header names its tracks as their packets come. Those that the probe would meet are found
// by reading as far as it would, without decoding, and the file is then read again from its start.
bool TrackReader::FindTracks() {
  if (!(format_->ctx_flags & AVFMTCTX_NOHEADER)) return true;
  while (avio_tell(format_->pb) < kProbeBytes && av_read_frame(format_.get(), packet_.get()) >= 0) {
    av_packet_unref(packet_.get());
  }
  return av_seek_frame(format_.get(), -1, 0, AVSEEK_FLAG_BYTE) >= 0;
}

// A track whose pictures claim more than the cap is passed over. Every other track is discarded, so that the
// probe neither reads nor decodes it. Reading the packets of each track again is what costs, so its verdict
// is remembered; what the headers say is checked at every open.
AVStream* TrackReader::ChooseTrack(const std::string& path, AVMediaType type) const {
  const std::span tracks(format_->streams, format_->nb_streams);
  const std::optional<FileStanding> identity = StandingOf(file_->File());
  std::optional<ChosenTracks::Choice> choice = identity ? TracksChosen().Find(*identity, type) : std::nullopt;
  const auto stillSuits = [&](int track) {
    return track < std::ssize(tracks) && Suits(*tracks[track], type);
  };
  if (choice && choice->track && !stillSuits(*choice->track)) choice.reset();
  if (!choice) {
    const Verdict verdict = FindTrack(path, type);
    choice = {verdict.track};
    if (identity && verdict.certain) TracksChosen().Remember(*identity, type, *choice);
  }
  for (AVStream* track : tracks)
    track->discard = track->index == choice->track ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
  return choice->track ? tracks[*choice->track] : nullptr;
}

bool TrackReader::Suits(const AVStream& track, AVMediaType type) {
  const AVCodecParameters& parameters = *track.codecpar;
  const bool isCoverArt = track.disposition & AV_DISPOSITION_ATTACHED_PIC;
  return parameters.codec_type == type && !isCoverArt && avcodec_find_decoder(parameters.codec_id) &&
         !(type == AVMEDIA_TYPE_VIDEO && DeclaredPixels(parameters) > kMostPixels);
}

TrackReader::Verdict TrackReader::FindTrack(const std::string& path, AVMediaType type) const {
  Verdict verdict;
  for (const AVStream* track : std::span(format_->streams, format_->nb_streams)) {
    if (!Suits(*track, type)) continue;
    const std::optional<bool> claims =
        type == AVMEDIA_TYPE_VIDEO ? ClaimsPastTheCap(path, *track) : std::optional(false);
    verdict.certain = verdict.certain && claims.has_value();
    if (!claims.value_or(true)) {
      verdict.track = track->index;
      break;
    }
  }
  verdict.certain = verdict.certain && !stop_.stop_requested();
  return verdict;
}

// Reads the track's packets in the span that the probe reads, with a reader of its own.
std::optional<bool> TrackReader::ClaimsPastTheCap(const std::string& path, const AVStream& track) const {
  const std::unique_ptr<TrackReader> scout = OpenFile(path, stop_);
  if (!scout || track.index >= static_cast<int>(scout->format_->nb_streams)) return std::nullopt;
  for (AVStream* other : std::span(scout->format_->streams, scout->format_->nb_streams)) {
    other->discard = other->index == track.index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
  }
  SizeCheck sizes(*track.codecpar);
  AVPacket& packet = *scout->packet_;
  while (avio_tell(scout->format_->pb) < kProbeBytes && av_read_frame(scout->format_.get(), &packet) >= 0) {
    const bool past = packet.stream_index == track.index && sizes.PastTheCap(packet);
    av_packet_unref(&packet);
    if (past) return true;
  }
  return false;
}

// The probe decodes a few frames of the track with a decoder of its own, which can be bounded only in the
// size of its pictures. The budget is asked for what it may hold before it starts. It would decode a frame of
// every other track as well, discarded or not: the pictures of a tag, which the container hands over as it is
// opened, among them. So it may open no decoder but the track's.
bool TrackReader::Probe(const AVStream& track) {
  const bool hasPictures = track.codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
  const int64_t pixels = hasPictures ? ProbePixels(*track.codecpar) : 0;
  const std::optional<MemoryReservation> reservation = MemoryReservation::Try(
      kProbeBytes + static_cast<size_t>(pixels) * kProbePictures * kProbeBytesPerPixel);
  if (!reservation) return false;

  av_freep(&format_->codec_whitelist);
  format_->codec_whitelist = av_strdup(DecoderNames(track.codecpar->codec_id).c_str());
  // A cover in the coding of the track's own pictures gets past that, so every other track's decoder has no
  // room for a single picture.
  std::vector<AVDictionary*> options(format_->nb_streams);
  for (AVDictionary*& other : options) av_dict_set_int(&other, "max_pixels", 1, 0);
  AVDictionary*& own = options[track.index];
  av_dict_set(&own, "threads", "1", 0);
  if (hasPictures) av_dict_set_int(&own, "max_pixels", pixels, 0);
  const int result = avformat_find_stream_info(format_.get(), options.data());
  for (AVDictionary*& dictionary : options) av_dict_free(&dictionary);
  return result >= 0;
}

bool TrackReader::OpenCodec(const AVStream& track) {
  const AVCodec* decoder = avcodec_find_decoder(track.codecpar->codec_id);
  if (!decoder) return false;
  codec_.reset(avcodec_alloc_context3(decoder));
  codec_->max_pixels = kMostPixels;
  codec_->pkt_timebase = track.time_base;
  if (track.codecpar->codec_type == AVMEDIA_TYPE_VIDEO) pictures_.Attach(*codec_);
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
    const bool wanted = packet_->stream_index == track_->index && packet_->size > 0 &&
                        !(sizeCheck_ && sizeCheck_->PastTheCap(*packet_));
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
