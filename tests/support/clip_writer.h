// Encodes video and compressed sound files.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/graphics/formats.h"

namespace kq::test {

// A stretch of one colour and one tone.
struct Shot {
  double seconds = 0;
  platform::Argb color = 0;
  double hertz = 0;
};

enum class ClipKind { Avi, SilentAvi, Mpg, Wmv, Mp3, Wma };

// Pictures are 160 × 120, at 25 a second.
void SaveClip(const std::filesystem::path& path, ClipKind kind, const std::vector<Shot>& shots);

enum class ClaimingCodec { H264, Mjpeg, Mpeg2 };

// A video file whose pictures claim far more than it holds.
struct ClaimingClipDesc {
  // One video track of each, in this order.
  std::vector<ClaimingCodec> tracks;
  // What each picture says of its size, in its own bytes.
  platform::Size claimed;
  // What the container's headers say.
  platform::Size declared = {160, 120};
  // Whether the last track's pictures claim only what the container says.
  bool lastClaimsTheDeclared = false;
  double seconds = 2;
  // A tone beside the pictures, so that the file has something to play.
  bool sound = false;
  // An MPEG program stream rather than an AVI. It holds no MJPEG.
  bool programStream = false;
};

// Every picture is a key picture of a few hundred bytes, at 25 a second.
void SaveClaimingClip(const std::filesystem::path& path, const ClaimingClipDesc& desc);

// Where a file keeps its cover picture.
enum class CoverHolder {
  Mp3Tag,       // an ID3 tag before the sound of an MP3
  WaveTag,      // the same tag in a chunk of a WAV
  M4a,          // the tags of an MP4 of sound only
  Mp4Video,     // the tags of an MP4 of pictures and sound
  Mp4PngVideo,  // the same, with pictures coded as the cover is, in PNG
  Wma,          // a tag of an ASF of sound only
};
enum class CoverPicture { Png, Jpeg, DamagedPng };

struct CoveredClipDesc {
  CoverHolder holder = CoverHolder::Mp3Tag;
  CoverPicture cover = CoverPicture::Png;
  // What the cover says of its size. It holds a few hundred bytes.
  platform::Size claimed = {16000, 16000};
  double seconds = 2;
};

// A tone of 440 Hz, beside red pictures in a video, with a cover picture.
void SaveCoveredClip(const std::filesystem::path& path, const CoveredClipDesc& desc);

// Where a file keeps tags that cost FFmpeg far more than their bytes.
enum class TagHolder {
  Mp3,        // before the sound of an MP3
  WaveChunk,  // in an `id3 ` chunk of a WAV, after its sound
  AiffChunk,  // in an `ID3 ` chunk of an AIFF, before its sound
  Wave,       // before the RIFF form of a WAV
  Wma,        // before the header of an ASF
  Avi,        // before the RIFF form of an AVI of pictures and sound
  WaveTexts,  // not ID3: a RIFF list of texts after a WAV's sound, whose text claims hundreds of MB
};
// How each picture of an ID3 tag is held, all of them compressed with zlib.
enum class TagPicture {
  Compressed,           // inflates to hundreds of MB of zeros, as its frame says
  Unsynchronised,       // the same, unsynchronised as well
  ClaimingPastTheFile,  // its frame says that it inflates to far more than the file holds
};

struct TaggedClipDesc {
  TagHolder holder = TagHolder::Mp3;
  TagPicture picture = TagPicture::Compressed;
  // Pictures in each tag, and tags one after another, each with a footer.
  int pictures = 1;
  int tags = 1;
  double seconds = 2;
};

// A tone of 440 Hz, beside red pictures in a video, with tags.
void SaveTaggedClip(const std::filesystem::path& path, const TaggedClipDesc& desc);

}  // namespace kq::test
