#include "platform/graphics/mesh/mszip.h"

#define ZLIB_CONST
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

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

  std::vector<std::pair<BlockHeader, std::string_view>> split;
  size_t total = 0;
  while (blocks.size() > sizeof(BlockHeader)) {
    BlockHeader header;
    std::memcpy(&header, blocks.data(), sizeof header);
    const std::string_view block = blocks.substr(sizeof header, header.packedBytes);
    total += header.inflatedBytes;
    if (!block.starts_with(kSignature) || total > limit) return std::nullopt;
    split.emplace_back(header, block.substr(kSignature.size()));
    blocks.remove_prefix(sizeof header + block.size());
  }

  std::string out;
  out.reserve(total);
  for (const auto& [header, packed] : split) {
    if (!InflateBlock(stream, packed, header.inflatedBytes, out)) return std::nullopt;
  }
  return out;
}

}  // namespace platform
