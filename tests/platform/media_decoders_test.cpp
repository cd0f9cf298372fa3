#include "platform/video/media_decoders.h"

#include "platform/system/memory_budget.h"
#include "support/clip_writer.h"
#include "support/library_test.h"
#include "support/open_count.h"
#include "support/peak_resident.h"

namespace kq::test {
namespace {

using platform::MemoryInUse;
using platform::SetMemoryBudget;
using platform::Size;

constexpr size_t kMiB = 1 << 20;
constexpr Size kFarBeyondTheCap = {16000, 16000};
constexpr Size kTheCap = {4096, 4096};

class MediaDecoders : public LibraryTest {
 protected:
  ~MediaDecoders() override { SetMemoryBudget(platform::DefaultMemoryBudget()); }

  // As the media window opens a file: asked whether it plays, then opened for its pictures and its sound.
  // Whether it showed a picture.
  static bool OpenAsTheMediaWindowDoes(const std::string& path) {
    platform::CanDecode(path);
    const auto pictures = platform::PictureDecoder::Open(path);
    const bool shown = pictures && pictures->Advance() && pictures->Picture({64, 36});
    platform::SoundDecoder::Open(path);
    return shown;
  }

  const size_t idle = MemoryInUse();
};

TEST_F(MediaDecoders, PicturesThatClaimPastTheCapAreRefusedBeforeTheyCostMemory) {
  const std::pair<const char*, ClaimingClipDesc> cases[] = {
      {"one H.264 track", {.tracks = {ClaimingCodec::H264}, .claimed = kFarBeyondTheCap}},
      {"H.264, MJPEG and MPEG-2 tracks",
       {.tracks = {ClaimingCodec::H264, ClaimingCodec::Mjpeg, ClaimingCodec::Mpeg2, ClaimingCodec::H264},
        .claimed = kFarBeyondTheCap}},
      {"MJPEG and MPEG-2 tracks, beside a sound",
       {.tracks = {ClaimingCodec::Mjpeg, ClaimingCodec::Mpeg2}, .claimed = kFarBeyondTheCap, .sound = true}},
      {"tracks that say so in the container too",
       {.tracks = {ClaimingCodec::Mjpeg, ClaimingCodec::H264},
        .claimed = kFarBeyondTheCap,
        .declared = kFarBeyondTheCap}},
      {"a program stream",
       {.tracks = {ClaimingCodec::Mpeg2, ClaimingCodec::H264},
        .claimed = {16368, 16368},
        .programStream = true}},
      {"pictures just past the cap",
       {.tracks = {ClaimingCodec::H264, ClaimingCodec::Mpeg2}, .claimed = {8192, 8192}}},
  };
  for (const auto& [name, desc] : cases) {
    SCOPED_TRACE(name);
    SaveClaimingClip("claim.avi", desc);
    ResetPeakResident();
    const size_t before = PeakResident();
    EXPECT_FALSE(OpenAsTheMediaWindowDoes("claim.avi"));
    EXPECT_LT(PeakResident() - before, 20 * kMiB + kFreedButResident);
    EXPECT_EQ(MemoryInUse(), idle);
  }
}

TEST_F(MediaDecoders, TracksThatClaimPastTheCapArePassedOver) {
  SaveClaimingClip("claim.avi", {.tracks = {ClaimingCodec::Mpeg2, ClaimingCodec::H264, ClaimingCodec::H264},
                                 .claimed = kFarBeyondTheCap,
                                 .lastClaimsTheDeclared = true});
  ResetPeakResident();
  const size_t before = PeakResident();
  EXPECT_TRUE(OpenAsTheMediaWindowDoes("claim.avi"));
  EXPECT_LT(PeakResident() - before, 20 * kMiB + kFreedButResident);
}

// Choosing a track may read the file once for each of its tracks, which is done once while it stays as it
// was.
TEST_F(MediaDecoders, TheTrackChosenInAFileIsRemembered) {
  ClaimingClipDesc desc = {.tracks = std::vector(60, ClaimingCodec::H264),
                           .claimed = kFarBeyondTheCap,
                           .lastClaimsTheDeclared = true};
  SaveClaimingClip("many.avi", desc);
  EXPECT_TRUE(OpenAsTheMediaWindowDoes("many.avi"));
  const OpenCount opens("many.avi");
  for (int open = 0; open < 3; ++open) EXPECT_TRUE(OpenAsTheMediaWindowDoes("many.avi"));
  // Asked for its sound and its pictures, then opened for each.
  EXPECT_LE(opens.Take(), 3 * 4);

  desc.lastClaimsTheDeclared = false;
  SaveClaimingClip("many.avi", desc);
  EXPECT_FALSE(OpenAsTheMediaWindowDoes("many.avi"));
}

// A cover is a picture that the player never shows, whatever holds it and whatever its header claims.
TEST_F(MediaDecoders, CoverPicturesAreNeverDecoded) {
  struct Case {
    const char* name;
    CoveredClipDesc desc;
  };
  const Case cases[] = {
      {"a PNG in an MP3's tag", {.holder = CoverHolder::Mp3Tag}},
      {"a JPEG in an MP3's tag", {.holder = CoverHolder::Mp3Tag, .cover = CoverPicture::Jpeg}},
      {"a damaged PNG in an MP3's tag", {.holder = CoverHolder::Mp3Tag, .cover = CoverPicture::DamagedPng}},
      {"a PNG in a WAV's tag", {.holder = CoverHolder::WaveTag}},
      {"a damaged PNG in a WAV's tag", {.holder = CoverHolder::WaveTag, .cover = CoverPicture::DamagedPng}},
      {"a PNG in an M4A", {.holder = CoverHolder::M4a}},
      {"a PNG in a video", {.holder = CoverHolder::Mp4Video}},
      {"a PNG in a video of PNG pictures", {.holder = CoverHolder::Mp4PngVideo}},
      {"a PNG in a WMA", {.holder = CoverHolder::Wma}},
      {"a PNG at the cap", {.holder = CoverHolder::Mp3Tag, .claimed = kTheCap}},
  };
  for (const auto& [name, desc] : cases) {
    SCOPED_TRACE(name);
    // The name does not say what the file holds.
    SaveCoveredClip("covered.wav", desc);
    ResetPeakResident();
    const size_t before = PeakResident();
    EXPECT_TRUE(platform::CanDecode("covered.wav"));
    EXPECT_EQ(OpenAsTheMediaWindowDoes("covered.wav"),
              desc.holder == CoverHolder::Mp4Video || desc.holder == CoverHolder::Mp4PngVideo);
    const auto sound = platform::SoundDecoder::Open("covered.wav");
    ASSERT_TRUE(sound);
    EXPECT_FALSE(sound->Read().empty());
    EXPECT_LT(PeakResident(), before + 20 * kMiB + kFreedButResident);
    EXPECT_EQ(MemoryInUse(), idle);
  }
}

// FFmpeg would inflate what each picture of a tag claims, and hold it, as the file opens.
TEST_F(MediaDecoders, TagsCostLittleWhateverTheyHoldAndTheSoundPlays) {
  struct Case {
    const char* name;
    TaggedClipDesc desc;
  };
  const Case cases[] = {
      {"a compressed picture in an MP3's tag", {}},
      {"twelve of them", {.pictures = 12}},
      {"an unsynchronised one", {.picture = TagPicture::Unsynchronised}},
      {"one that claims far more than the file", {.picture = TagPicture::ClaimingPastTheFile}},
      {"four tags in a row", {.tags = 4}},
      {"a tag in a WAV's chunk", {.holder = TagHolder::WaveChunk}},
      {"twelve pictures in a WAV's chunk", {.holder = TagHolder::WaveChunk, .pictures = 12}},
      {"a tag in an AIFF's chunk", {.holder = TagHolder::AiffChunk}},
      {"twelve pictures in an AIFF's chunk", {.holder = TagHolder::AiffChunk, .pictures = 12}},
      {"tags before a WAV", {.holder = TagHolder::Wave, .tags = 2}},
      {"a tag before a WMA", {.holder = TagHolder::Wma}},
      {"a tag before an AVI", {.holder = TagHolder::Avi}},
      {"a list of texts in a WAV that claims far more than it holds", {.holder = TagHolder::WaveTexts}},
  };
  for (const auto& [name, desc] : cases) {
    SCOPED_TRACE(name);
    SaveTaggedClip("tagged.wav", desc);
    ResetPeakResident();
    const size_t before = PeakResident();
    EXPECT_EQ(OpenAsTheMediaWindowDoes("tagged.wav"), desc.holder == TagHolder::Avi);
    const auto sound = platform::SoundDecoder::Open("tagged.wav");
    ASSERT_TRUE(sound);
    size_t frames = 0;
    for (std::vector<platform::StereoFrame> read; !(read = sound->Read()).empty();) frames += read.size();
    EXPECT_NEAR(platform::DurationOf(static_cast<int64_t>(frames)).count(), desc.seconds, 0.1);
    EXPECT_LT(PeakResident(), before + 20 * kMiB + kFreedButResident);
    EXPECT_EQ(MemoryInUse(), idle);
  }
}

// The pictures of a video at the cap are reserved from the budget, the probe's as well, and the video is
// refused when the budget cannot spare them.
TEST_F(MediaDecoders, AVideoAtTheCapPlaysWhenTheBudgetCanSpareItsPictures) {
  // Its pictures are made whole by the decoder, from a slice of one macroblock.
  SaveClaimingClip("large.avi", {.tracks = {ClaimingCodec::H264}, .claimed = kTheCap, .declared = kTheCap});
  EXPECT_TRUE(OpenAsTheMediaWindowDoes("large.avi"));
  EXPECT_EQ(MemoryInUse(), idle);

  SetMemoryBudget(idle + 16 * kMiB);
  EXPECT_FALSE(OpenAsTheMediaWindowDoes("large.avi"));
  EXPECT_EQ(MemoryInUse(), idle);
}

}  // namespace
}  // namespace kq::test
