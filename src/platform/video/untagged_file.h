// A media file as FFmpeg is given it: its bytes less its tags. For the platform layer's own sources.
//
// FFmpeg reads a file's tags as it opens it, before any check of the player's, and holds what they claim: a
// compressed ID3 frame is inflated to the length that it claims, and a RIFF text is allocated and cleared to
// the length of its chunk. The player needs nothing of a tag to play a file, so none reaches FFmpeg, however
// it is encoded: the ID3v2 tags at the start of a file are left out, and the tag chunks of a WAV, an AVI or
// an AIFF (ID3 chunks, and RIFF lists of texts) read as padding, which FFmpeg passes over unread, so the
// offsets and sizes that the file states still hold. The tags that FFmpeg meets elsewhere, those of MP4 and
// ASF and those at the end of an MP3, cost no more than their bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/video/ffmpeg.h"

namespace platform::ffmpeg {

class UntaggedFile {
 public:
  // Nothing when the file cannot be read, or has more chunks than a media file ever has.
  static std::optional<UntaggedFile> Open(const std::string& path);

  // Reads on from the position; what was read, 0 at the end.
  size_t Read(std::span<uint8_t> bytes);
  // Moves the position as `fseeko` does, in the bytes that FFmpeg sees; the new position, or nothing.
  std::optional<int64_t> Seek(int64_t offset, int whence);
  int64_t Size() const { return fileSize_ - start_; }
  std::FILE* File() const { return file_.get(); }

 private:
  explicit UntaggedFile(Ptr<std::FILE> file) : file_(std::move(file)) {}

  std::optional<int64_t> PassLeadingTags() const;
  bool FindTagChunks();

  Ptr<std::FILE> file_;
  int64_t fileSize_ = 0;
  // Where the bytes that FFmpeg sees start in the file.
  int64_t start_ = 0;
  // Where the names of the tag chunks lie in the file, in order.
  std::vector<int64_t> hiddenChunks_;
  int64_t position_ = 0;
};

}  // namespace platform::ffmpeg
