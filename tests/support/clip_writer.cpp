/*
 * Writes small media files for tests: ordinary clips, clips whose pictures state another size than
 * their container, and sound or video with cover pictures or tags attached. What FFmpeg can encode
 * goes through TrackEncoder, one for each encoded track; the rest is put together byte by byte or
 * patched into a finished file. The FFmpeg paths share one order: allocate the container, add its
 * streams, then let WriteMediaFile write the header, the packets and the trailer, and free the
 * container last. A failed FFmpeg call that goes through Check ends the work with an exception.
 */
#include "support/clip_writer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>

#include <zlib.h>

#include "platform/audio/samples.h"
#include "platform/system/file_system.h"
#include "platform/video/ffmpeg.h"
#include "support/writers/byte_writer.h"
#include "support/writers/picture_writer.h"
#include "support/writers/sound_writer.h"
#include "support/writers/temp_folder.h"

extern "C" {
#include <libavutil/crc.h>
}

namespace kq::test {
namespace {

using platform::ffmpeg::Ptr;

// Both sides are even, as 4:2:0 needs: the two chroma planes are 80 by 60.
constexpr platform::Size kPictureSize = {160, 120};
constexpr int kPictureRate = 25;

// AV_CODEC_ID_NONE in either codec field means that the clip has no such track, and SaveClip then
// makes no encoder for it.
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

// FFmpeg reports errors as negative numbers; zero and positive results are successes and pass.
void Check(int result) {
  if (result < 0) throw std::runtime_error("could not encode a clip: error " + std::to_string(result));
}

// Takes the length of one shot after another off the time until it falls below zero. With shots of
// 1 and 2 seconds, 1.5 becomes 0.5 and then -1.5, which picks the second. Null means that the time
// is at or past the end, or that there are no shots; the encoding loops stop on it.
const Shot* ShotAt(const std::vector<Shot>& shots, double time) {
  for (const Shot& shot : shots) {
    time -= shot.seconds;
    // Time() is a product of floating-point numbers, so a time a hair short of a shot's end counts
    // as the end. Otherwise rounding could add one more frame.
    if (time < -1e-9) return &shot;
  }
  return nullptr;
}

// Fills the frame with one colour, either as packed RGB for the PNG encoder or as planar 4:2:0 for
// the others. The buffer must have been allocated already.
void FillPicture(AVFrame& frame, platform::Argb color) {
  if (frame.format == AV_PIX_FMT_RGB24) {
    const uint8_t rgb[] = {static_cast<uint8_t>(color >> 16), static_cast<uint8_t>(color >> 8),
                           static_cast<uint8_t>(color)};
    for (int y = 0; y < frame.height; ++y) {
      // A row may be padded beyond its 3 × width bytes, so its start comes from linesize.
      for (int x = 0; x < frame.width; ++x)
        std::ranges::copy(rgb, frame.data[0] + y * frame.linesize[0] + x * 3);
    }
    return;
  }
  const auto [r, g, b, a] = platform::ToColor(color);
  // Video-range luma and chroma from channels of 0 to 1. Pure red gives 81.5, 90.2 and 240,
  // rounded to 82, 90 and 240.
  const double planes[] = {16 + 65.5 * r + 128.6 * g + 25 * b, 128 - 37.8 * r - 74.2 * g + 112 * b,
                           128 + 112 * r - 93.8 * g - 18.2 * b};
  for (int i = 0; i < 3; ++i) {
    // The padding of the rows is filled along with them. The chroma planes have half as many rows
    // as the luma plane.
    std::memset(frame.data[i], static_cast<int>(std::lround(planes[i])),
                frame.linesize[i] * frame.height / (i ? 2 : 1));
  }
}

// The time of a sample counts from the start of the track, through pts, so the wave runs on
// without a jump from frame to frame. The sound is mono, so data[0] holds it whole in the planar
// and the packed format alike.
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

// Encodes one track and hands its packets to the container. position_ counts pictures or samples,
// which are the units of the codec's time base. The container is held by reference and must
// outlive the encoding. Construct it before the container's header is written, since it adds a
// stream.
class TrackEncoder {
 public:
  TrackEncoder(AVFormatContext& file, AVCodecID id)
      : file_(file),
        track_(avformat_new_stream(&file, nullptr)),
        codec_(avcodec_alloc_context3(avcodec_find_encoder(id))) {
    // The context already knows its kind here, because allocating it for an encoder sets
    // codec_type.
    if (HasPictures()) {
      codec_->width = kPictureSize.width;
      codec_->height = kPictureSize.height;
      // The PNG encoder does not take YUV.
      codec_->pix_fmt = id == AV_CODEC_ID_PNG ? AV_PIX_FMT_RGB24 : AV_PIX_FMT_YUV420P;
      codec_->time_base = {1, kPictureRate};
    } else {
      // The MP2 encoder wants 16-bit integers; the other sound encoders used here take planar
      // floats.
      codec_->sample_fmt = id == AV_CODEC_ID_MP2 ? AV_SAMPLE_FMT_S16 : AV_SAMPLE_FMT_FLTP;
      codec_->sample_rate = platform::kStreamRate;
      codec_->time_base = {1, platform::kStreamRate};
      codec_->bit_rate = 96'000;
      av_channel_layout_default(&codec_->ch_layout, 1);
    }
    // The settings above have to be in place before the codec is opened, and the stream's
    // parameters are copied after, since opening fills in more of them, such as the frame size.
    Check(avcodec_open2(codec_.get(), nullptr, nullptr));
    Check(avcodec_parameters_from_context(track_->codecpar, codec_.get()));
    // This is a wish: writing the header may replace it with a time base that suits the container,
    // which is why Encode rescales.
    track_->time_base = codec_->time_base;
  }

  // Where the next frame starts, in seconds: after 50 pictures at 25 a second it is 2.
  double Time() const { return position_ * av_q2d(codec_->time_base); }

  // Makes one frame at the current position, encodes it and moves on. Sound comes in whole frames
  // of the encoder's size, so a track may run past the end of its last shot by part of a frame,
  // and a change of tone waits for the next frame.
  void AddFrame(const Shot& shot) {
    const Ptr<AVFrame> frame(av_frame_alloc());
    frame->pts = position_;
    frame->format = HasPictures() ? int{codec_->pix_fmt} : int{codec_->sample_fmt};
    frame->width = codec_->width;
    frame->height = codec_->height;
    frame->ch_layout = codec_->ch_layout;
    frame->nb_samples = codec_->frame_size;
    // The buffer's shape follows from the fields set above: width and height for a picture, the
    // number of samples and the channels for sound.
    Check(av_frame_get_buffer(frame.get(), 0));
    HasPictures() ? FillPicture(*frame, shot.color) : FillSound(*frame, shot.hertz);
    position_ += HasPictures() ? 1 : frame->nb_samples;
    Encode(frame.get());
  }

  // Null ends the track.
  void Encode(const AVFrame* frame) {
    // An encoder may keep frames back, so one frame in can mean no packet out, or several. Sending
    // null makes it give up what it still holds.
    Check(avcodec_send_frame(codec_.get(), frame));
    const Ptr<AVPacket> packet(av_packet_alloc());
    // A negative result is the normal way out here: the encoder wants another frame or has
    // finished. It is therefore not passed to Check.
    while (avcodec_receive_packet(codec_.get(), packet.get()) >= 0) {
      av_packet_rescale_ts(packet.get(), codec_->time_base, track_->time_base);
      packet->stream_index = track_->index;
      // The container takes over the packet's data and leaves the packet blank, so the loop can
      // fill it again.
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

// Builds a bitstream of H.264, whose numbers are mostly of variable length.
class BitWriter {
 public:
  // The highest of the `count` bits goes first. A count of 0 writes nothing, which Ue(0) relies
  // on.
  void Bits(uint32_t value, int count) {
    for (int bit = count - 1; bit >= 0; --bit) Bit((value >> bit) & 1);
  }
  // Exp-Golomb, unsigned and signed.
  void Ue(uint32_t value) {
    // The number plus one in binary, after one zero fewer than it has digits. For 7 that is 8,
    // four digits long: 000 and then 1000.
    const int length = std::bit_width(value + 1);
    Bits(0, length - 1);
    Bits(value + 1, length);
  }
  // Folds the signs together: 0, 1, -1, 2, -2 become 0, 1, 2, 3, 4.
  void Se(int value) { Ue(value > 0 ? 2 * value - 1 : -2 * value); }
  // A start code and the unit's header, then its bits with the bytes that keep a start code from showing up.
  FileBytes Unit(int header) {
    // A one and then zeros up to a whole byte mark where the unit's content ends.
    Bit(1);
    while (filled_ != 0) Bit(0);
    FileBytes unit = {0, 0, 0, 1, static_cast<uint8_t>(header)};
    int zeros = 0;
    for (const uint8_t byte : bytes_) {
      // After two zeros, a byte from 0 to 3 gets a 3 put before it: 0 0 1 becomes 0 0 3 1. A
      // decoder takes the 3 out again.
      if (zeros == 2 && byte <= 3) {
        unit.push_back(3);
        zeros = 0;
      }
      unit.push_back(byte);
      zeros = byte == 0 ? zeros + 1 : 0;
    }
    // filled_ is back at 0 after the padding, so the same writer can start the next unit.
    bytes_.clear();
    return unit;
  }

 private:
  void Bit(uint32_t bit) {
    // A byte is added when its first bit arrives, and is filled from the top bit down.
    if (filled_ == 0) bytes_.push_back(0);
    bytes_.back() |= bit << (7 - filled_);
    filled_ = (filled_ + 1) % 8;
  }

  FileBytes bytes_;
  int filled_ = 0;
};

// A sequence and a picture parameter set, and the start of a key picture's one slice: enough for a decoder to
// make the picture.
FileBytes H264Picture(platform::Size size, int serial) {
  BitWriter bits;
  bits.Bits(66, 8);  // baseline
  bits.Bits(0, 8);
  bits.Bits(51, 8);  // level
  bits.Ue(0);
  bits.Ue(0);  // 16 frame numbers
  // With this order type the slice below carries no order count of its own.
  bits.Ue(2);  // pictures in decoding order
  bits.Ue(1);  // references
  bits.Bits(0, 1);
  // Sides are counted in macroblocks of 16, less one: 640 by 480 is written as 39 and 29. A side
  // that is no multiple of 16 is rounded down, and it must be at least 16.
  bits.Ue(size.width / 16 - 1);
  bits.Ue(size.height / 16 - 1);
  bits.Bits(0b110, 3);  // frames only, direct 8×8, no cropping
  bits.Bits(0, 1);
  FileBytes picture = bits.Unit(0x67);

  // The picture parameter set has the number 0 and refers to sequence set 0; the slice refers back
  // to it by the same number.
  bits.Ue(0);
  bits.Ue(0);
  bits.Bits(0, 2);
  bits.Ue(0);
  bits.Ue(0);
  bits.Ue(0);
  bits.Bits(0, 3);
  bits.Se(0);
  bits.Se(0);
  bits.Se(0);
  // This flag is what lets the slice state its own choice about deblocking.
  bits.Bits(0b100, 3);  // deblocking control
  const FileBytes parameters = bits.Unit(0x68);
  picture.insert(picture.end(), parameters.begin(), parameters.end());

  bits.Ue(0);
  bits.Ue(7);  // all intra
  bits.Ue(0);
  // The frame number takes four bits because the sequence set allows 16 of them, and it is 0 in a
  // key picture.
  bits.Bits(0, 4);
  // Two key pictures in a row must differ in this number, so it alternates between 0 and 1.
  bits.Ue(serial % 2);
  bits.Bits(0, 2);
  bits.Se(0);
  bits.Ue(1);   // no deblocking
  bits.Ue(25);  // one macroblock of raw samples, and then the slice breaks off
  const FileBytes slice = bits.Unit(0x65);
  picture.insert(picture.end(), slice.begin(), slice.end());
  return picture;
}

// Encodes one grey picture of kPictureSize and returns its bytes. ClaimingPicture then changes the
// stated size alone, so the picture data stays that of 160 by 120.
FileBytes EncodedPicture(AVCodecID id) {
  const Ptr<AVCodecContext> codec(avcodec_alloc_context3(avcodec_find_encoder(id)));
  codec->width = kPictureSize.width;
  codec->height = kPictureSize.height;
  codec->pix_fmt = id == AV_CODEC_ID_MJPEG ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
  codec->time_base = {1, kPictureRate};
  codec->gop_size = 1;
  Check(avcodec_open2(codec.get(), nullptr, nullptr));
  const Ptr<AVFrame> frame(av_frame_alloc());
  frame->format = codec->pix_fmt;
  frame->width = codec->width;
  frame->height = codec->height;
  Check(av_frame_get_buffer(frame.get(), 0));
  FillPicture(*frame, 0xFF808080);
  Check(avcodec_send_frame(codec.get(), frame.get()));
  // Ends the stream at once, so that an encoder which delays its output hands the picture over.
  Check(avcodec_send_frame(codec.get(), nullptr));
  const Ptr<AVPacket> packet(av_packet_alloc());
  Check(avcodec_receive_packet(codec.get(), packet.get()));
  // Copies the bytes, since the packet goes with this scope.
  return {packet->data, packet->data + packet->size};
}

// Each place where `marker` starts, moved on by `offset` bytes.
std::vector<size_t> Find(const FileBytes& bytes, std::span<const uint8_t> marker, size_t offset) {
  std::vector<size_t> found;
  // The search goes on one byte after a match, so overlapping matches count too. The offset is
  // added without a look at the end of the bytes.
  for (auto at = bytes.begin();
       (at = std::search(at, bytes.end(), marker.begin(), marker.end())) != bytes.end(); ++at) {
    found.push_back(at - bytes.begin() + offset);
  }
  return found;
}

// A picture of the encoder's, with its size rewritten.
FileBytes ClaimingPicture(ClaimingCodec codec, platform::Size size, int serial) {
  const auto [width, height] = size;
  switch (codec) {
    case ClaimingCodec::H264: return H264Picture(size, serial);
    case ClaimingCodec::Mjpeg: {
      FileBytes picture = EncodedPicture(AV_CODEC_ID_MJPEG);
      constexpr uint8_t kFrameStart[] = {0xFF, 0xC0};
      // Five bytes on from the marker, past its own two, the length's two and the sample depth,
      // come the height and the width. The height is first: 1280 by 720 becomes 02 D0 05 00.
      for (const size_t at : Find(picture, kFrameStart, 5)) {
        picture[at] = height >> 8, picture[at + 1] = height & 0xFF;
        picture[at + 2] = width >> 8, picture[at + 3] = width & 0xFF;
      }
      return picture;
    }
    case ClaimingCodec::Mpeg2: {
      FileBytes picture = EncodedPicture(AV_CODEC_ID_MPEG2VIDEO);
      // Twelve bits of each side in the sequence header, and two more in its extension.
      constexpr uint8_t kSequence[] = {0, 0, 1, 0xB3};
      for (const size_t at : Find(picture, kSequence, 4)) {
        // Two numbers of twelve bits share three bytes: 1920 by 1080, or 0x780 by 0x438, becomes
        // 78 04 38.
        picture[at] = (width >> 4) & 0xFF;
        picture[at + 1] = (width & 0xF) << 4 | ((height >> 8) & 0xF);
        picture[at + 2] = height & 0xFF;
      }
      constexpr uint8_t kExtension[] = {0, 0, 1, 0xB5};
      for (const size_t at : Find(picture, kExtension, 4)) {
        // Several kinds of extension have this start code. The upper four bits tell them apart,
        // and 1 is the one with the sizes.
        if (picture[at] >> 4 != 1) continue;
        // Bits 13 and 12 of the width fall into two bytes, with both bits of the height after
        // them; the masks keep the neighbouring fields. A width of 5000 is 0x1388, so 0x388 went
        // into the header above and its bit 12 becomes the top bit of the second byte.
        picture[at + 1] = (picture[at + 1] & 0xFE) | ((width >> 13) & 1);
        picture[at + 2] = (picture[at + 2] & 0x1F) | ((width >> 12) & 1) << 7 | ((height >> 12) & 3) << 5;
      }
      return picture;
    }
  }
  return {};
}

AVCodecID CodecIdOf(ClaimingCodec codec) {
  switch (codec) {
    case ClaimingCodec::H264: return AV_CODEC_ID_H264;
    case ClaimingCodec::Mjpeg: return AV_CODEC_ID_MJPEG;
    case ClaimingCodec::Mpeg2: return AV_CODEC_ID_MPEG2VIDEO;
  }
  return AV_CODEC_ID_NONE;
}

uint32_t PngCrc(std::span<const uint8_t> bytes) {
  // av_crc neither starts from all ones nor inverts its result by itself, and the check in a PNG
  // needs both.
  return av_crc(av_crc_get_table(AV_CRC_32_IEEE_LE), UINT32_MAX, bytes.data(), bytes.size()) ^ UINT32_MAX;
}

FileBytes CoverBytes(CoverPicture cover, platform::Size claimed) {
  if (cover == CoverPicture::Jpeg) return ClaimingPicture(ClaimingCodec::Mjpeg, claimed, 0);
  FileBytes png = WritePng(SolidBitmap({16, 16}, 0xFF808080));
  // The header chunk follows the signature: its length, type, sides, and then its check.
  constexpr size_t kSides = 16, kChecked = 12, kCheck = 29;
  for (const auto& [at, side] : {std::pair{kSides, claimed.width}, std::pair{kSides + 4, claimed.height}}) {
    for (int i = 0; i < 4; ++i) png[at + i] = static_cast<uint8_t>(side >> (24 - 8 * i));
  }
  // This must come after the new sides are written, or a reader that compares the check would turn
  // the header down.
  const uint32_t check = PngCrc(std::span(png).subspan(kChecked, kCheck - kChecked));
  for (int i = 0; i < 4; ++i) png[kCheck + i] = static_cast<uint8_t>(check >> (24 - 8 * i));
  // Its header holds, and what follows cannot be inflated.
  if (cover == CoverPicture::DamagedPng) {
    constexpr uint8_t kData[] = {'I', 'D', 'A', 'T'};
    const auto data = std::search(png.begin(), png.end(), std::begin(kData), std::end(kData)) + 4;
    // The first two bytes, the zlib header, stay as they are. So do the last 16: the data's check
    // and the closing chunk.
    for (auto at = data + 2; at < png.end() - 16; ++at) *at ^= 0xA5;
  }
  return png;
}

std::string MimeType(CoverPicture cover) { return cover == CoverPicture::Jpeg ? "image/jpeg" : "image/png"; }

// An ID3 tag, version 2.3, of one attached picture: the front cover.
FileBytes Id3Tag(const FileBytes& picture, const std::string& mime) {
  ByteWriter frame;
  // The text encoding, the MIME type with its closing zero, the picture type and an empty
  // description.
  frame.Byte(0).Raw({reinterpret_cast<const uint8_t*>(mime.c_str()), mime.size() + 1}).Byte(3).Byte(0);
  frame.Raw(picture);
  ByteWriter tag;
  tag.Raw(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("ID3\3\0\0"), 6));
  // Counts the frame's header of 10 bytes but not the tag's own.
  const size_t size = 10 + frame.bytes.size();
  // The tag's size has seven bits in each byte: 300 becomes 0 0 2 44. The frame's size below is a
  // plain 32-bit number in this version of the tag.
  for (int shift = 21; shift >= 0; shift -= 7) tag.Byte((size >> shift) & 0x7F);
  tag.Raw(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("APIC"), 4));
  tag.BigEndian32(std::ssize(frame.bytes)).Int16(0).Raw(frame.bytes);
  return tag.bytes;
}

ByteWriter& Utf16(ByteWriter& writer, std::string_view text) {
  // Widens char by char, so the text has to be ASCII. The closing zero is part of what is written,
  // and so of the lengths taken from it.
  for (const char c : text) writer.Int16(c);
  return writer.Int16(0);
}

// Adds to the header of an ASF file a description of one attached picture.
void AddAsfPicture(FileBytes& file, const FileBytes& picture, const std::string& mime) {
  constexpr uint8_t kDescriptionGuid[] = {0x40, 0xA4, 0xD0, 0xD2, 0x07, 0xE3, 0xD2, 0x11,
                                          0x97, 0xF0, 0x00, 0xA0, 0xC9, 0x5E, 0xA8, 0x50};
  ByteWriter value;
  // The picture type and the length of the picture, followed by the MIME type, an empty
  // description and the picture itself.
  value.Byte(3).Int32(std::ssize(picture));
  Utf16(Utf16(value, mime), "").Raw(picture);
  ByteWriter name;
  Utf16(name, "WM/Picture");
  ByteWriter body;
  // One entry: the length of its name, the name, 1 for a value of bytes, and the value's length.
  // That length has 16 bits, so the picture has to stay small.
  body.Int16(1).Int16(std::ssize(name.bytes)).Raw(name.bytes).Int16(1).Int16(std::ssize(value.bytes));
  body.Raw(value.bytes);
  ByteWriter object;
  // An object's size includes its identifier of 16 bytes and the 8 bytes of the size itself.
  object.Raw(kDescriptionGuid).Write(uint64_t{24 + body.bytes.size()}).Raw(body.bytes);

  // The header object: its identifier, its size, the count of the objects in it, and two reserved bytes.
  constexpr size_t kSize = 16, kCount = 24, kFirstObject = 30;
  uint64_t size = 0;
  uint32_t count = 0;
  std::memcpy(&size, &file[kSize], sizeof size);
  std::memcpy(&count, &file[kCount], sizeof count);
  size += object.bytes.size();
  ++count;
  std::memcpy(&file[kSize], &size, sizeof size);
  std::memcpy(&file[kCount], &count, sizeof count);
  // The picture becomes the first object in the header. The size and the count lie before this
  // point, so they do not move.
  file.insert(file.begin() + kFirstObject, object.bytes.begin(), object.bytes.end());
}

void AddWaveChunk(FileBytes& file, const char (&id)[5], const FileBytes& chunk) {
  ByteWriter writer;
  // The length leaves out the padding byte that follows a chunk of odd length.
  writer.Raw(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(id), 4)).Int32(std::ssize(chunk));
  writer.Raw(chunk);
  if (chunk.size() % 2) writer.Byte(0);
  file.insert(file.end(), writer.bytes.begin(), writer.bytes.end());
  // The size in the RIFF header covers the whole file but its first 8 bytes, so it is written
  // again after the chunk is added.
  const auto riffSize = static_cast<uint32_t>(file.size() - 8);
  std::memcpy(&file[4], &riffSize, sizeof riffSize);
}

// The file, from its header to its trailer, around what `write` adds.
void WriteMediaFile(const std::filesystem::path& path, AVFormatContext& file,
                    const std::function<void()>& write) {
  // The prefix keeps FFmpeg from taking a colon in the path for the end of a protocol's name.
  Check(avio_open(&file.pb, ("file:" + path.string()).c_str(), AVIO_FLAG_WRITE));
  Check(avformat_write_header(&file, nullptr));
  write();
  Check(av_write_trailer(&file));
  // The trailer still needs the open file, so closing comes last.
  avio_closep(&file.pb);
}

}  // namespace

void SaveClip(const std::filesystem::path& path, ClipKind kind, const std::vector<Shot>& shots) {
  platform::ffmpeg::Prepare();
  const Encoding encoding = EncodingOf(kind);
  AVFormatContext* file = nullptr;
  Check(avformat_alloc_output_context2(&file, nullptr, encoding.container, nullptr));
  std::vector<TrackEncoder> tracks;
  for (const AVCodecID id : {encoding.pictures, encoding.sound}) {
    if (id != AV_CODEC_ID_NONE) tracks.emplace_back(*file, id);
  }

  WriteMediaFile(path, *file, [&] {
    // The tracks are encoded one after another, not side by side; av_interleaved_write_frame holds
    // packets back and puts them in order of time.
    for (TrackEncoder& track : tracks) {
      while (const Shot* shot = ShotAt(shots, track.Time())) track.AddFrame(*shot);
      track.Encode(nullptr);
    }
  });
  // Frees the streams as well. The encoders still point to them but do not touch them when they
  // are destroyed.
  avformat_free_context(file);
}

// Writes pictures whose own headers state `claimed` while the container states `declared`. The
// picture tracks need no encoder here: a codec, a size and a time base are enough for the
// container's header.
void SaveClaimingClip(const std::filesystem::path& path, const ClaimingClipDesc& desc) {
  platform::ffmpeg::Prepare();
  AVFormatContext* file = nullptr;
  Check(avformat_alloc_output_context2(&file, nullptr, desc.programStream ? "vob" : "avi", nullptr));
  for (const ClaimingCodec codec : desc.tracks) {
    AVStream* track = avformat_new_stream(file, nullptr);
    track->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    track->codecpar->codec_id = CodecIdOf(codec);
    track->codecpar->width = desc.declared.width;
    track->codecpar->height = desc.declared.height;
    track->time_base = {1, kPictureRate};
  }
  std::optional<TrackEncoder> sound;
  if (desc.sound) sound.emplace(*file, AV_CODEC_ID_MP2);

  WriteMediaFile(path, *file, [&] {
    // Part of a picture is dropped: half a second gives 12 pictures.
    const int pictures = static_cast<int>(desc.seconds * kPictureRate);
    for (int serial = 0; serial < pictures; ++serial) {
      for (size_t index = 0; index < desc.tracks.size(); ++index) {
        // With this flag set, the last track's pictures agree with the container and the tracks
        // before it do not.
        const bool honest = desc.lastClaimsTheDeclared && index + 1 == desc.tracks.size();
        const FileBytes picture =
            ClaimingPicture(desc.tracks[index], honest ? desc.declared : desc.claimed, serial);
        const Ptr<AVPacket> packet(av_packet_alloc());
        Check(av_new_packet(packet.get(), static_cast<int>(picture.size())));
        std::ranges::copy(picture, packet->data);
        packet->stream_index = static_cast<int>(index);
        // The stream's time base is read here, after the header, because the header may have
        // changed it. In units of 1/90000 second, picture 1 is at 3600.
        packet->pts = packet->dts = av_rescale_q(serial, {1, kPictureRate}, file->streams[index]->time_base);
        packet->duration = av_rescale_q(1, {1, kPictureRate}, file->streams[index]->time_base);
        packet->flags = AV_PKT_FLAG_KEY;
        Check(av_interleaved_write_frame(file, packet.get()));
      }
    }
    if (sound) {
      while (sound->Time() < desc.seconds) sound->AddFrame({desc.seconds, 0, 440});
      sound->Encode(nullptr);
    }
  });
  avformat_free_context(file);
}

}  // namespace kq::test

namespace kq::test {

// Mp3Tag and Wma encode a clip and read it back to add the picture, WaveTag adds a chunk to a
// tone, and these return from the switch. The MP4 kinds go on below it, where the container writes
// the cover itself.
void SaveCoveredClip(const std::filesystem::path& path, const CoveredClipDesc& desc) {
  platform::ffmpeg::Prepare();
  const FileBytes cover = CoverBytes(desc.cover, desc.claimed);
  const std::string mime = MimeType(desc.cover);
  const std::vector<Shot> shots = {{desc.seconds, 0xFFFF0000, 440}};
  switch (desc.holder) {
    case CoverHolder::Mp3Tag:
    case CoverHolder::Wma: {
      SaveClip(path, desc.holder == CoverHolder::Wma ? ClipKind::Wma : ClipKind::Mp3, shots);
      FileBytes file = platform::ReadFile(path.string()).value();
      if (desc.holder == CoverHolder::Wma) {
        AddAsfPicture(file, cover, mime);
      } else {
        const FileBytes tag = Id3Tag(cover, mime);
        // The tag goes before the sound, where a reader expects it.
        file.insert(file.begin(), tag.begin(), tag.end());
      }
      SaveFile(path, file);
      return;
    }
    case CoverHolder::WaveTag: {
      FileBytes file = WriteTone(440, desc.seconds);
      AddWaveChunk(file, "id3 ", Id3Tag(cover, mime));
      SaveFile(path, file);
      return;
    }
    case CoverHolder::M4a:
    case CoverHolder::Mp4Video:
    case CoverHolder::Mp4PngVideo: break;
  }

  AVFormatContext* file = nullptr;
  Check(avformat_alloc_output_context2(&file, nullptr, "mp4", nullptr));
  std::vector<TrackEncoder> tracks;
  if (desc.holder == CoverHolder::Mp4Video) tracks.emplace_back(*file, AV_CODEC_ID_MPEG4);
  if (desc.holder == CoverHolder::Mp4PngVideo) tracks.emplace_back(*file, AV_CODEC_ID_PNG);
  tracks.emplace_back(*file, AV_CODEC_ID_AAC);
  AVStream* picture = avformat_new_stream(file, nullptr);
  picture->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
  picture->codecpar->codec_id = desc.cover == CoverPicture::Jpeg ? AV_CODEC_ID_MJPEG : AV_CODEC_ID_PNG;
  picture->codecpar->width = desc.claimed.width;
  picture->codecpar->height = desc.claimed.height;
  // Marks the stream as a cover rather than a video track. It has to be set before the header is
  // written.
  picture->disposition = AV_DISPOSITION_ATTACHED_PIC;
  WriteMediaFile(path, *file, [&] {
    const Ptr<AVPacket> packet(av_packet_alloc());
    // The cover is a single packet, copied as it is; the claimed size stands both in its bytes and
    // in the stream's parameters.
    Check(av_new_packet(packet.get(), static_cast<int>(cover.size())));
    std::ranges::copy(cover, packet->data);
    packet->stream_index = picture->index;
    packet->flags = AV_PKT_FLAG_KEY;
    Check(av_interleaved_write_frame(file, packet.get()));
    for (TrackEncoder& track : tracks) {
      while (const Shot* shot = ShotAt(shots, track.Time())) track.AddFrame(*shot);
      track.Encode(nullptr);
    }
  });
  avformat_free_context(file);
}

namespace {

// What a picture of a tag inflates to: hundreds of MB, yet within the most that FFmpeg may allocate at once.
constexpr size_t kInflatedPictureBytes = size_t{199} << 20;
// The header of an attached picture before its bytes: a PNG, the front cover, without a description.
constexpr std::string_view kPictureHeader("\0image/png\0\3\0", 13);
// The sum is 0x0C70000D. CompressedPictureFrame needs each of its bytes below 0x80, so a change to
// either number has to keep to that.
static_assert(((kInflatedPictureBytes + kPictureHeader.size()) & 0x80808080) == 0);

ByteWriter& SevenBitsAByte(ByteWriter& writer, size_t size) {
  // Four bytes of seven bits hold sizes below 2^28.
  for (int shift = 21; shift >= 0; shift -= 7) writer.Byte((size >> shift) & 0x7F);
  return writer;
}

// An attached picture of so many zeros, compressed, made once: a deflate of zeros is a thousandth of them.
const FileBytes& CompressedPicture() {
  // Made on the first call and kept, so later calls cost nothing and the reference stays good.
  static const FileBytes compressed = [] {
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    const FileBytes zeros(size_t{1} << 20);
    // 417,333 bytes, about twice what the zeros should need.
    FileBytes out(kInflatedPictureBytes / 500);
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(kPictureHeader.data()));
    stream.avail_in = static_cast<uInt>(kPictureHeader.size());
    deflate(&stream, Z_NO_FLUSH);
    // The same megabyte of zeros is fed in 199 times, so the full picture is never in memory. The
    // total must be a multiple of that megabyte: the last round is known by `left` being equal to
    // it, and that round closes the stream.
    for (size_t left = kInflatedPictureBytes; left > 0; left -= zeros.size()) {
      stream.next_in = const_cast<Bytef*>(zeros.data());
      stream.avail_in = static_cast<uInt>(zeros.size());
      deflate(&stream, left == zeros.size() ? Z_FINISH : Z_NO_FLUSH);
    }
    out.resize(stream.total_out);
    out.shrink_to_fit();
    deflateEnd(&stream);
    return out;
  }();
  return compressed;
}

// Each byte 0xFF is followed by a 0, so that nothing in the frame looks like the start of a sound frame.
FileBytes Unsynchronised(const FileBytes& bytes) {
  FileBytes out;
  for (const uint8_t byte : bytes) {
    out.push_back(byte);
    // FF 00 becomes FF 00 00, so a reader can drop the zero after each FF and get the bytes back.
    if (byte == 0xFF) out.push_back(0);
  }
  return out;
}

// An ID3v2.4 frame of an attached picture, compressed, with the length that it inflates to before it. FFmpeg
// reads that length as a plain number rather than seven bits a byte, so it is one whose bytes are all below
// 0x80: well formed, and what FFmpeg allocates.
FileBytes CompressedPictureFrame(TagPicture picture) {
  constexpr int kCompressed = 0x0008, kUnsynchronised = 0x0002, kInflatedLength = 0x0001;
  ByteWriter body;
  const bool claims = picture == TagPicture::ClaimingPastTheFile;
  body.BigEndian32(claims ? 0x7F7F7F7F : kInflatedPictureBytes + kPictureHeader.size());
  if (claims) {
    // 64 bytes of the stream stand behind a stated length of more than two billion, so the frame
    // stays tiny.
    body.Raw(std::span(CompressedPicture()).first(64));
  } else {
    body.Raw(CompressedPicture());
  }
  int flags = kCompressed | kInflatedLength;
  if (picture == TagPicture::Unsynchronised) {
    // The length at the front goes through this too but comes out the same, having no byte of
    // 0xFF.
    body.bytes = Unsynchronised(body.bytes);
    flags |= kUnsynchronised;
  }
  ByteWriter frame;
  frame.Text("APIC");
  // The size is taken after the extra zeros went in, since it counts the bytes as stored.
  SevenBitsAByte(frame, body.bytes.size()).BigEndian16(flags).Raw(body.bytes);
  return frame.bytes;
}

FileBytes Id3Tags(const TaggedClipDesc& desc) {
  ByteWriter frames;
  const FileBytes frame = CompressedPictureFrame(desc.picture);
  // The same frame again and again, and the same frames in each tag: 2 pictures and 3 tags make 6
  // frames.
  for (int i = 0; i < desc.pictures; ++i) frames.Raw(frame);
  constexpr int kFooter = 0x10;
  const bool footers = desc.tags > 1;
  ByteWriter tags;
  for (int tag = 0; tag < desc.tags; ++tag) {
    tags.Text("ID3").Byte(4).Byte(0).Byte(footers ? kFooter : 0);
    SevenBitsAByte(tags, frames.bytes.size()).Raw(frames.bytes);
    // The footer repeats the header with its letters reversed. The size in both counts neither of
    // them.
    if (footers) SevenBitsAByte(tags.Text("3DI").Byte(4).Byte(0).Byte(kFooter), frames.bytes.size());
  }
  return tags.bytes;
}

// A RIFF list of one text that claims hundreds of MB, all but the list's end past the end of the file.
FileBytes ClaimingTexts() {
  ByteWriter list;
  list.Text("LIST").Int32(kInflatedPictureBytes + 16).Text("INFO");
  list.Text("INAM").Int32(kInflatedPictureBytes).Text("a title");
  return list.bytes;
}

FileBytes AiffWithTag(const FileBytes& tag, double seconds) {
  constexpr int kRate = 22050;
  const auto frames = static_cast<uint32_t>(seconds * kRate);
  // The rate as an 80-bit float: 22050 is 0x5622 × 2^0, so 1.0110... × 2^14.
  ByteWriter common;
  common.BigEndian16(1).BigEndian32(frames).BigEndian16(16);
  // The shift by 17 brings the top bit of 22050 up to bit 31, as this format writes its leading
  // one out: 0xAC440000. The exponent is 14 with a bias of 16383.
  common.BigEndian16(16383 + 14).BigEndian32(uint32_t{kRate} << 17).BigEndian32(0);
  const Signal tone = Sine(440);
  ByteWriter sound;
  // The offset and the block size, both 0: the samples follow at once.
  sound.BigEndian32(0).BigEndian32(0);
  for (uint32_t frame = 0; frame < frames; ++frame) {
    sound.BigEndian16(std::lround(tone(1.0 * frame / kRate) * 32767));
  }
  ByteWriter body;
  body.Text("AIFF");
  // As in a wave file, an odd chunk gets a padding byte that its length leaves out, but the
  // numbers are big-endian.
  const auto chunk = [&](std::string_view id, const FileBytes& bytes) {
    body.Text(id).BigEndian32(std::ssize(bytes)).Raw(bytes);
    if (bytes.size() % 2) body.Byte(0);
  };
  chunk("COMM", common.bytes);
  // The tag comes before the sound, so a reader meets it on the way to the samples.
  chunk("ID3 ", tag);
  chunk("SSND", sound.bytes);
  ByteWriter file;
  file.Text("FORM").BigEndian32(std::ssize(body.bytes)).Raw(body.bytes);
  return file.bytes;
}

}  // namespace

void SaveTaggedClip(const std::filesystem::path& path, const TaggedClipDesc& desc) {
  platform::ffmpeg::Prepare();
  const FileBytes tags = Id3Tags(desc);
  const std::vector<Shot> shots = {{desc.seconds, 0xFFFF0000, 440}};
  FileBytes file;
  switch (desc.holder) {
    case TagHolder::Mp3:
    case TagHolder::Wma:
    case TagHolder::Avi: {
      const ClipKind kind = desc.holder == TagHolder::Mp3   ? ClipKind::Mp3
                            : desc.holder == TagHolder::Wma ? ClipKind::Wma
                                                            : ClipKind::Avi;
      SaveClip(path, kind, shots);
      file = platform::ReadFile(path.string()).value();
      file.insert(file.begin(), tags.begin(), tags.end());
      break;
    }
    case TagHolder::Wave:
      // The tags stand before the RIFF header itself, as they do for the encoded clips above.
      file = tags;
      std::ranges::copy(WriteTone(440, desc.seconds), std::back_inserter(file));
      break;
    case TagHolder::WaveChunk:
      file = WriteTone(440, desc.seconds);
      AddWaveChunk(file, "id3 ", tags);
      break;
    case TagHolder::WaveTexts: {
      file = WriteTone(440, desc.seconds);
      const FileBytes texts = ClaimingTexts();
      // Unlike AddWaveChunk, this leaves the size in the RIFF header as it was.
      file.insert(file.end(), texts.begin(), texts.end());
      break;
    }
    case TagHolder::AiffChunk: file = AiffWithTag(tags, desc.seconds); break;
  }
  SaveFile(path, file);
}

}  // namespace kq::test
