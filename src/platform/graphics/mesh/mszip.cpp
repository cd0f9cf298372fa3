#include "platform/graphics/mesh/mszip.h"

#define ZLIB_CONST
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include <zlib.h>

namespace platform {
namespace {

constexpr size_t kWindowBytes = size_t{1} << MAX_WBITS;
constexpr std::string_view kSignature = "CK";

struct BlockHeader {
  uint16_t inflatedBytes;
  uint16_t packedBytes;  // with the signature
};

bool InflateBlock(z_stream& stream, std::string_view packed, size_t inflatedBytes, std::string& out) {
  const size_t start = out.size();
  const size_t history = std::min(start, kWindowBytes);
  out.resize(start + inflatedBytes);
  auto* target = reinterpret_cast<Bytef*>(out.data() + start);

  inflateReset(&stream);
  inflateSetDictionary(&stream, target - history, history);
  stream.next_in = reinterpret_cast<const Bytef*>(packed.data());
  stream.avail_in = packed.size();
  stream.next_out = target;
  stream.avail_out = inflatedBytes;
  return inflate(&stream, Z_SYNC_FLUSH) >= Z_OK && stream.avail_out == 0;
}

}  // namespace

std::optional<std::string> InflateMszip(std::string_view blocks, size_t limit) {
  z_stream stream{};
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return std::nullopt;
  const std::unique_ptr<z_stream, decltype(&inflateEnd)> closer(&stream, inflateEnd);

  std::string out;
  while (blocks.size() > sizeof(BlockHeader)) {
    BlockHeader header;
    std::memcpy(&header, blocks.data(), sizeof header);
    const std::string_view block = blocks.substr(sizeof header, header.packedBytes);
    if (!block.starts_with(kSignature) || out.size() + header.inflatedBytes > limit) return std::nullopt;
    if (!InflateBlock(stream, block.substr(kSignature.size()), header.inflatedBytes, out))
      return std::nullopt;
    blocks.remove_prefix(sizeof header + block.size());
  }
  return out;
}

}  // namespace platform
