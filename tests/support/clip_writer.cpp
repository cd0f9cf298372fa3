#include "support/clip_writer.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/audio/samples.h"
#include "platform/video/ffmpeg.h"
#include "support/writers/sound_writer.h"

namespace kq::test {
namespace {

using platform::ffmpeg::Ptr;

constexpr platform::Size kPictureSize = {160, 120};
constexpr int kPictureRate = 25;

struct Encoding {
  const char* container;
  AVCodecID pictures;
  AVCodecID sound;
};

Encoding EncodingOf(ClipKind kind) {
  switch (kind) {
    case ClipKind::Avi: return {"avi", AV_CODEC_ID_MPEG4, AV_CODEC_ID_MP2};
    case ClipKind::SilentAvi: return {"avi", AV_CODEC_ID_MPEG4, AV_CODEC_ID_NONE};
    case ClipKind::Mpg: return {"mpeg", AV_CODEC_ID_MPEG1VIDEO, AV_CODEC_ID_MP2};
    case ClipKind::Wmv: return {"asf", AV_CODEC_ID_WMV2, AV_CODEC_ID_WMAV2};
    case ClipKind::Mp3: return {"mp3", AV_CODEC_ID_NONE, AV_CODEC_ID_MP3};
    case ClipKind::Wma: return {"asf", AV_CODEC_ID_NONE, AV_CODEC_ID_WMAV2};
  }
  return {};
}

void Check(int result) {
  if (result < 0) throw std::runtime_error("could not encode a clip: error " + std::to_string(result));
}

const Shot* ShotAt(const std::vector<Shot>& shots, double time) {
  for (const Shot& shot : shots) {
    time -= shot.seconds;
    if (time < -1e-9) return &shot;
  }
  return nullptr;
}

void FillPicture(AVFrame& frame, platform::Argb color) {
  const auto [r, g, b, a] = platform::ToColor(color);
  const double planes[] = {16 + 65.5 * r + 128.6 * g + 25 * b, 128 - 37.8 * r - 74.2 * g + 112 * b,
                           128 + 112 * r - 93.8 * g - 18.2 * b};
  for (int i = 0; i < 3; ++i) {
    std::memset(frame.data[i], static_cast<int>(std::lround(planes[i])),
                frame.linesize[i] * frame.height / (i ? 2 : 1));
  }
}

void FillSound(AVFrame& frame, double hertz) {
  const Signal tone = Sine(hertz);
  for (int i = 0; i < frame.nb_samples; ++i) {
    const double value = tone(platform::DurationOf(frame.pts + i).count());
    if (frame.format == AV_SAMPLE_FMT_FLTP) {
      reinterpret_cast<float*>(frame.data[0])[i] = static_cast<float>(value);
    } else {
      reinterpret_cast<int16_t*>(frame.data[0])[i] = static_cast<int16_t>(value * 32767);
    }
  }
}

class TrackEncoder {
 public:
  TrackEncoder(AVFormatContext& file, AVCodecID id)
      : file_(file),
        track_(avformat_new_stream(&file, nullptr)),
        codec_(avcodec_alloc_context3(avcodec_find_encoder(id))) {
    if (HasPictures()) {
      codec_->width = kPictureSize.width;
      codec_->height = kPictureSize.height;
      codec_->pix_fmt = AV_PIX_FMT_YUV420P;
      codec_->time_base = {1, kPictureRate};
    } else {
      codec_->sample_fmt = id == AV_CODEC_ID_MP2 ? AV_SAMPLE_FMT_S16 : AV_SAMPLE_FMT_FLTP;
      codec_->sample_rate = platform::kStreamRate;
      codec_->time_base = {1, platform::kStreamRate};
      codec_->bit_rate = 96'000;
      av_channel_layout_default(&codec_->ch_layout, 1);
    }
    Check(avcodec_open2(codec_.get(), nullptr, nullptr));
    Check(avcodec_parameters_from_context(track_->codecpar, codec_.get()));
    track_->time_base = codec_->time_base;
  }

  double Time() const { return position_ * av_q2d(codec_->time_base); }

  void AddFrame(const Shot& shot) {
    const Ptr<AVFrame> frame(av_frame_alloc());
    frame->pts = position_;
    frame->format = HasPictures() ? int{codec_->pix_fmt} : int{codec_->sample_fmt};
    frame->width = codec_->width;
    frame->height = codec_->height;
    frame->ch_layout = codec_->ch_layout;
    frame->nb_samples = codec_->frame_size;
    Check(av_frame_get_buffer(frame.get(), 0));
    HasPictures() ? FillPicture(*frame, shot.color) : FillSound(*frame, shot.hertz);
    position_ += HasPictures() ? 1 : frame->nb_samples;
    Encode(frame.get());
  }

  // Null ends the track.
  void Encode(const AVFrame* frame) {
    Check(avcodec_send_frame(codec_.get(), frame));
    const Ptr<AVPacket> packet(av_packet_alloc());
    while (avcodec_receive_packet(codec_.get(), packet.get()) >= 0) {
      av_packet_rescale_ts(packet.get(), codec_->time_base, track_->time_base);
      packet->stream_index = track_->index;
      Check(av_interleaved_write_frame(&file_, packet.get()));
    }
  }

 private:
  bool HasPictures() const { return codec_->codec_type == AVMEDIA_TYPE_VIDEO; }

  AVFormatContext& file_;
  AVStream* track_;
  Ptr<AVCodecContext> codec_;
  int64_t position_ = 0;
};

}  // namespace

void SaveClip(const std::filesystem::path& path, ClipKind kind, const std::vector<Shot>& shots) {
  platform::ffmpeg::Silence();
  const Encoding encoding = EncodingOf(kind);
  AVFormatContext* file = nullptr;
  Check(avformat_alloc_output_context2(&file, nullptr, encoding.container, nullptr));
  std::vector<TrackEncoder> tracks;
  for (const AVCodecID id : {encoding.pictures, encoding.sound}) {
    if (id != AV_CODEC_ID_NONE) tracks.emplace_back(*file, id);
  }

  Check(avio_open(&file->pb, ("file:" + path.string()).c_str(), AVIO_FLAG_WRITE));
  Check(avformat_write_header(file, nullptr));
  for (TrackEncoder& track : tracks) {
    while (const Shot* shot = ShotAt(shots, track.Time())) track.AddFrame(*shot);
    track.Encode(nullptr);
  }
  Check(av_write_trailer(file));
  avio_closep(&file->pb);
  avformat_free_context(file);
}

}  // namespace kq::test
