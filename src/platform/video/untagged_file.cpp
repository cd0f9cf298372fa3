#include "platform/video/untagged_file.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

namespace platform::ffmpeg {
namespace {

constexpr int64_t kId3HeaderBytes = 10;
constexpr int64_t kChunkHeaderBytes = 8;
constexpr int64_t kFormHeaderBytes = 12;
// More tags in a row, or chunks in a file, than any media file has. Walking them costs a read each.
constexpr int kMostChunks = 4096;
constexpr std::string_view kPadding = "JUNK";

using FourCc = std::string_view;

bool ReadAt(std::FILE* file, int64_t offset, std::span<uint8_t> bytes) {
  return pread(fileno(file), bytes.data(), bytes.size(), offset) == std::ssize(bytes);
}

FourCc NameAt(std::span<const uint8_t> bytes) { return {reinterpret_cast<const char*>(bytes.data()), 4}; }

uint32_t Number(std::span<const uint8_t, 4> bytes, bool bigEndian) {
  uint32_t number = 0;
  for (int i = 0; i < 4; ++i) number |= uint32_t{bytes[i]} << (8 * (bigEndian ? 3 - i : i));
  return number;
}

// The bytes of the ID3v2 tag that `header` starts, its footer's included; nothing for another header. A
// header's size is seven bits a byte.
std::optional<int64_t> Id3TagBytes(std::span<const uint8_t, kId3HeaderBytes> header) {
  const bool isTag = NameAt(header).starts_with("ID3") && header[3] != 0xFF && header[4] != 0xFF &&
                     std::ranges::none_of(header.subspan(6), [](uint8_t byte) { return byte & 0x80; });
  if (!isTag) return std::nullopt;
  int64_t size = 0;
  for (const uint8_t byte : header.subspan(6)) size = size << 7 | byte;
  constexpr int kFooterVersion = 4;
  constexpr uint8_t kFooterFlag = 0x10;
  const bool hasFooter = header[3] == kFooterVersion && (header[5] & kFooterFlag);
  return kId3HeaderBytes + size + (hasFooter ? kId3HeaderBytes : 0);
}

// How the chunks of a form are laid out.
struct Form {
  bool bigEndian = false;
  // Whether a list's chunks are read as if they stood in the form itself: an AVI's header lists.
  bool listsOpen = false;
  // Whether the size of the sound is that of the `ds64` chunk, whatever its own chunk says.
  bool sizesApart = false;
};

// The forms that FFmpeg's readers of WAV, AVI and AIFF take.
std::optional<Form> FormOf(std::span<const uint8_t, kFormHeaderBytes> header) {
  const FourCc id = NameAt(header), type = NameAt(header.subspan(8));
  if (type == "WAVE") {
    if (id == "RIFF") return Form{};
    if (id == "RIFX") return Form{.bigEndian = true};
    if (id == "RF64" || id == "BW64") return Form{.sizesApart = true};
  }
  const bool avi = type == "AVI " || type == "AVIX" || type == "AVI\x19" || type == "AMV " || type == "ON2f";
  if ((id == "RIFF" || id == "ON2 ") && avi) return Form{.listsOpen = true};
  if (id == "FORM" && (type == "AIFF" || type == "AIFC")) return Form{.bigEndian = true};
  return std::nullopt;
}

bool IsTagChunk(FourCc id, FourCc listType) {
  return id == "id3 " || id == "ID3 " || (id == "LIST" && listType == "INFO");
}

}  // namespace

std::optional<UntaggedFile> UntaggedFile::Open(const std::string& path) {
  UntaggedFile file(Ptr<std::FILE>(std::fopen(path.c_str(), "rbe")));
  struct stat status {};
  if (!file.file_ || fstat(fileno(file.File()), &status) != 0) return std::nullopt;
  file.fileSize_ = status.st_size;
  const std::optional<int64_t> start = file.PassLeadingTags();
  if (!start) return std::nullopt;
  file.start_ = *start;
  if (!file.FindTagChunks()) return std::nullopt;
  return file;
}

// FFmpeg reads the ID3v2 tags that start a file of any kind, one after another.
std::optional<int64_t> UntaggedFile::PassLeadingTags() const {
  int64_t start = 0;
  std::array<uint8_t, kId3HeaderBytes> header{};
  for (int tags = 0; start < fileSize_ && ReadAt(File(), start, header); ++tags) {
    const std::optional<int64_t> bytes = Id3TagBytes(header);
    if (!bytes) break;
    if (tags == kMostChunks) return std::nullopt;
    start += *bytes;
  }
  return std::min(start, fileSize_);
}

// Walks the chunks as far as the file goes, past the end of the form too, since FFmpeg reads on to the end
// of a WAV. The size of an RF64's sound is in a chunk of its own.
bool UntaggedFile::FindTagChunks() {
  std::array<uint8_t, kFormHeaderBytes> header{};
  const std::optional<Form> form = ReadAt(File(), start_, header) ? FormOf(header) : std::nullopt;
  if (!form) return true;
  std::optional<uint64_t> soundBytes;
  int64_t offset = start_ + kFormHeaderBytes;
  for (int chunks = 0; offset + kChunkHeaderBytes <= fileSize_; ++chunks) {
    if (chunks == kMostChunks) return false;
    std::array<uint8_t, kFormHeaderBytes> chunk{};
    if (!ReadAt(File(), offset, std::span(chunk).first<kChunkHeaderBytes>())) break;
    ReadAt(File(), offset + kChunkHeaderBytes, std::span(chunk).last<4>());
    const FourCc id = NameAt(chunk), listType = NameAt(std::span(chunk).last<4>());
    uint64_t bytes = Number(std::span(chunk).subspan<4, 4>(), form->bigEndian);

    if (IsTagChunk(id, listType)) hiddenChunks_.push_back(offset);
    if (id == "ds64") {
      std::array<uint8_t, 8> size{};
      if (ReadAt(File(), offset + kChunkHeaderBytes + size.size(), size)) {
        soundBytes = uint64_t{Number(std::span(size).first<4>(), false)} |
                     uint64_t{Number(std::span(size).last<4>(), false)} << 32;
      }
    }
    if (id == "data" && form->sizesApart && soundBytes) bytes = *soundBytes;
    // A sound written as it was recorded may say nothing of its size: it runs to the end of the file.
    if (id == "data" && bytes == 0) break;
    const bool opens = form->listsOpen && id == "LIST" && listType != "movi" && !IsTagChunk(id, listType);
    if (opens) {
      offset += kFormHeaderBytes;
    } else if (bytes > static_cast<uint64_t>(fileSize_)) {
      break;
    } else {
      offset += kChunkHeaderBytes + static_cast<int64_t>(bytes + (bytes & 1));
    }
  }
  return true;
}

size_t UntaggedFile::Read(std::span<uint8_t> bytes) {
  const int64_t count = std::min(std::ssize(bytes), Size() - position_);
  if (count <= 0) return 0;
  const int64_t from = start_ + position_;
  const ssize_t read = pread(fileno(File()), bytes.data(), count, from);
  if (read <= 0) return 0;
  const int64_t to = from + read;
  const int64_t nameBytes = std::ssize(kPadding);
  for (auto name = std::ranges::lower_bound(hiddenChunks_, from - nameBytes + 1);
       name != hiddenChunks_.end() && *name < to; ++name) {
    for (int64_t at = std::max(*name, from); at < std::min(*name + nameBytes, to); ++at) {
      bytes[at - from] = static_cast<uint8_t>(kPadding[at - *name]);
    }
  }
  position_ += read;
  return static_cast<size_t>(read);
}

std::optional<int64_t> UntaggedFile::Seek(int64_t offset, int whence) {
  if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return std::nullopt;
  const int64_t base = whence == SEEK_CUR ? position_ : whence == SEEK_END ? Size() : 0;
  if (offset < -base || offset > std::numeric_limits<int64_t>::max() - base) return std::nullopt;
  position_ = base + offset;
  return position_;
}

}  // namespace platform::ffmpeg
