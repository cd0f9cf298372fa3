// Walks the chunks of a RIFF file.
#pragma once

#include <optional>
#include <string_view>

#include "core/byte_reader.h"

namespace kq {

inline constexpr size_t kChunkIdBytes = 4;

bool StartsWith(Bytes bytes, std::string_view text);

struct RiffChunk {
  Bytes id;
  Bytes data;  // as much of it as the file holds
};

class RiffReader {
 public:
  // Nothing unless `file` is a RIFF file of the given form, such as "WAVE". The caller keeps it alive.
  static std::optional<RiffReader> Open(Bytes file, std::string_view form);

  std::optional<RiffChunk> Next();

 private:
  explicit RiffReader(Bytes chunks) : in_(chunks) {}

  ByteReader in_;
};

}  // namespace kq
