#include "media/riff.h"

namespace kq {
namespace {

constexpr size_t kChunkHeaderBytes = 8;

}  // namespace

bool StartsWith(Bytes bytes, std::string_view text) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()).starts_with(text);
}

std::optional<RiffReader> RiffReader::Open(Bytes file, std::string_view form) {
  ByteReader in(file);
  if (!StartsWith(in.Take(kChunkHeaderBytes), "RIFF") || !StartsWith(in.Take(kChunkIdBytes), form)) {
    return std::nullopt;
  }
  return RiffReader(in.Take(in.Remaining()));
}

std::optional<RiffChunk> RiffReader::Next() {
  if (in_.Remaining() < kChunkHeaderBytes) return std::nullopt;
  const Bytes id = in_.Take(kChunkIdBytes);
  const Bytes data = in_.Take(in_.UInt32());
  // Some writers pad a chunk of odd size and some do not. No id begins with a zero.
  if (data.size() % 2 != 0 && ByteReader(in_).Byte() == 0) in_.Skip(1);
  return RiffChunk{id, data};
}

}  // namespace kq
