/*
 * Decodes the sound or the pictures of a file, pulling frames from a `TrackReader` on demand.
 * Sound is resampled to the stream's rate in 16-bit stereo, with gaps in the timestamps filled so
 * that it keeps its place in time. Pictures go in two steps: `Advance` moves to the next frame and
 * tells its time, and `Picture` converts that frame only if asked.
 */
#include "platform/video/media_decoders.h"

#include <algorithm>

#include "platform/video/track_reader.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using ffmpeg::Ptr;
using ffmpeg::TrackReader;

// Timestamps are coarse, so a smaller gap is not believed.
constexpr Seconds kSmallestGap = 60ms;
// Sound with a rate outside these bounds gets no resampling context and is dropped.
constexpr int kLowestRate = 1000;
constexpr int kHighestRate = 768'000;

// Turns frames of any sample format, rate and channels into those of a stream. These may change on the way.
class Resampler {
 public:
  void Append(const AVFrame& frame, std::vector<StereoFrame>& out) {
    const Input input = {frame.format, frame.sample_rate, frame.ch_layout.nb_channels};
    if (input != input_) Configure(input);
    Convert(const_cast<const uint8_t**>(frame.extended_data), frame.nb_samples, out);
  }

  // Drains the samples that the resampler still holds back. Only for the end of the track:
  // `input_` stays, so later frames of the same kind would not set up a new context.
  void Flush(std::vector<StereoFrame>& out) {
    Convert(nullptr, 0, out);
    context_.reset();
  }

 private:
  struct Input {
    int format = 0, rate = 0, channels = 0;
    bool operator==(const Input&) const = default;
  };

  void Configure(Input input) {
    // Remembered before anything can fail, so an input that cannot be converted is not tried again
    // at each frame.
    input_ = input;
    context_.reset();
    if (input.rate < kLowestRate || input.rate > kHighestRate) return;
    AVChannelLayout from, to;
    av_channel_layout_default(&from, input.channels);
    av_channel_layout_default(&to, 2);
    SwrContext* context = nullptr;
    if (swr_alloc_set_opts2(&context, &to, AV_SAMPLE_FMT_S16, kStreamRate, &from,
                            static_cast<AVSampleFormat>(input.format), input.rate, 0, nullptr) < 0) {
      return;
    }
    // Owned before `swr_init`, so that a failure there frees it.
    context_.reset(context);
    constexpr double kBothSpeakersInFull[] = {1, 1};
    // Each speaker gets the single channel at full level. The matrix has to be set before
    // `swr_init`.
    if (input.channels == 1) swr_set_matrix(context, kBothSpeakersInFull, 1);
    if (swr_init(context) < 0) context_.reset();
  }

  void Convert(const uint8_t** samples, int count, std::vector<StereoFrame>& out) {
    // An upper bound, so the vector grows by it and is then cut to what was written: with 100
    // frames held, room for 1050 and 1024 converted, 1124 remain. An error counts as 0.
    const int room = context_ ? swr_get_out_samples(context_.get(), count) : 0;
    if (room <= 0) return;
    const size_t start = out.size();
    out.resize(start + room);
    auto* target = reinterpret_cast<uint8_t*>(&out[start]);
    out.resize(start + std::max(swr_convert(context_.get(), &target, room, samples, count), 0));
  }

  Input input_;
  Ptr<SwrContext> context_;
};

}  // namespace

bool CanDecode(const std::string& path) {
  return TrackReader::Open(path, AVMEDIA_TYPE_AUDIO, {}) || TrackReader::Open(path, AVMEDIA_TYPE_VIDEO, {});
}

struct SoundDecoder::State {
  std::unique_ptr<TrackReader> reader;
  Resampler resampler;
  int64_t position = 0;
};

SoundDecoder::SoundDecoder() : state_(std::make_unique<State>()) {}

SoundDecoder::~SoundDecoder() = default;

std::unique_ptr<SoundDecoder> SoundDecoder::Open(const std::string& path, const std::stop_token& stop) {
  std::unique_ptr<SoundDecoder> decoder(new SoundDecoder);
  decoder->state_->reader = TrackReader::Open(path, AVMEDIA_TYPE_AUDIO, stop);
  return decoder->state_->reader ? std::move(decoder) : nullptr;
}

std::vector<StereoFrame> SoundDecoder::Read() {
  std::vector<StereoFrame> frames;
  // The resampler may hold back all of a frame, so reading goes on until something comes out. An
  // empty result therefore means the end of the track.
  while (frames.empty()) {
    const AVFrame* frame = state_->reader->NextFrame();
    if (!frame) {
      state_->resampler.Flush(frames);
      break;
    }
    const Seconds reached = DurationOf(state_->position);
    const Seconds gap = state_->reader->FrameTime(reached) - reached;
    // With 1.0 seconds handed out and a frame stamped 1.5, half a second of blank frames goes
    // before it. A gap of 50 ms, or a frame stamped too early, is ignored and the sound simply
    // runs on.
    if (gap > kSmallestGap) frames.resize(FramesIn(gap));
    state_->resampler.Append(*frame, frames);
  }
  // Counts the filler too, so that the position stays the time reached in the output.
  state_->position += std::ssize(frames);
  return frames;
}

struct PictureDecoder::State {
  std::unique_ptr<TrackReader> reader;
  // Null before the first `Advance` and after the last frame; `Picture` must not be called then,
  // as it reads through this pointer.
  const AVFrame* frame = nullptr;
  Seconds endTime{};
  ffmpeg::Scaler scaler{SWS_BILINEAR};
};

PictureDecoder::PictureDecoder() : state_(std::make_unique<State>()) {}

PictureDecoder::~PictureDecoder() = default;

std::unique_ptr<PictureDecoder> PictureDecoder::Open(const std::string& path, const std::stop_token& stop) {
  std::unique_ptr<PictureDecoder> decoder(new PictureDecoder);
  decoder->state_->reader = TrackReader::Open(path, AVMEDIA_TYPE_VIDEO, stop);
  return decoder->state_->reader ? std::move(decoder) : nullptr;
}

std::optional<Seconds> PictureDecoder::Advance() {
  state_->frame = state_->reader->NextFrame();
  if (!state_->frame) return std::nullopt;
  const Seconds time = state_->reader->FrameTime(state_->endTime);
  // A frame at 2.00 seconds with a period of 40 ms ends at 2.04, which is handed to `FrameTime`
  // for the next one. At the end of the track this keeps the end of the last picture.
  state_->endTime = time + state_->reader->FramePeriod();
  return time;
}

Seconds PictureDecoder::EndTime() const { return state_->endTime; }

std::optional<Bitmap> PictureDecoder::Picture(Size size) {
  return state_->scaler.ToBitmap(*state_->frame, size);
}

}  // namespace platform
