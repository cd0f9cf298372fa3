/*
 * Walks through MSZIP blocks and inflates them one by one, handing each the tail of the output
 * before it as a dictionary. Blocks can therefore be inflated only in order, and after one is
 * found damaged no more are given out.
 */
#include "platform/graphics/mesh/mszip.h"

#define ZLIB_CONST
#include <algorithm>
#include <cstdint>
#include <cstring>

#include <zlib.h>

namespace platform {
namespace {

// MAX_WBITS is 15, which makes 32,768 bytes.
constexpr size_t kWindowBytes = size_t{1} << MAX_WBITS;
constexpr std::string_view kSignature = "CK";

struct BlockHeader {
  uint16_t inflatedBytes;
  uint16_t packedBytes;  // with the signature
};

struct Block {
  size_t inflatedBytes = 0;
  std::optional<std::string_view> packed;  // without the signature; nothing when that is missing
};

// Takes the next block; nothing past the last one. The few bytes that cannot hold a header are no block.
std::optional<Block> TakeBlock(std::string_view& blocks) {
  if (blocks.size() <= sizeof(BlockHeader)) return std::nullopt;
  BlockHeader header;
  std::memcpy(&header, blocks.data(), sizeof header);
  // A block cut off by the end of the data is clipped: with 100 bytes claimed and 60 left, it
  // takes 60, and the prefix removed below stays in range.
  const std::string_view block = blocks.substr(sizeof header, header.packedBytes);
  blocks.remove_prefix(sizeof header + block.size());
  if (!block.starts_with(kSignature)) return Block{header.inflatedBytes};
  return Block{header.inflatedBytes, block.substr(kSignature.size())};
}

}  // namespace

void MszipBlocks::CloseStream::operator()(z_stream_s* stream) const {
  inflateEnd(stream);
  delete stream;
}

MszipBlocks::MszipBlocks(std::string_view blocks) : rest_(blocks), stream_(new z_stream{}) {
  // Negative window bits select raw deflate, without a zlib header or checksum.
  damaged_ = inflateInit2(stream_.get(), -MAX_WBITS) != Z_OK;
}

std::optional<size_t> MszipBlocks::InflatedBytes() const {
  size_t total = 0;
  // Works on a copy of the view, so InflateNext's position does not move. Blocks already taken are
  // not counted.
  std::string_view blocks = rest_;
  while (const std::optional<Block> block = TakeBlock(blocks)) {
    if (!block->packed) return std::nullopt;
    total += block->inflatedBytes;
  }
  return total;
}

bool MszipBlocks::InflateNext(std::string& out) {
  const std::optional<Block> block = damaged_ ? std::nullopt : TakeBlock(rest_);
  if (!block) return false;
  const size_t start = out.size();
  out.resize(start + block->inflatedBytes);

  z_stream& stream = *stream_;
  inflateReset(&stream);
  // The reset has emptied the window, and references into earlier blocks would fail without this.
  inflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(history_.data()), history_.size());
  const std::string_view packed = block->packed.value_or(std::string_view());
  stream.next_in = reinterpret_cast<const Bytef*>(packed.data());
  stream.avail_in = packed.size();
  stream.next_out = reinterpret_cast<Bytef*>(out.data() + start);
  stream.avail_out = block->inflatedBytes;
  // Output space left over means that the block held less than its header promised.
  damaged_ = !block->packed || inflate(&stream, Z_SYNC_FLUSH) < Z_OK || stream.avail_out != 0;
  if (damaged_) {
    out.resize(start);
    return false;
  }

  const std::string_view inflated(out.data() + start, block->inflatedBytes);
  if (inflated.size() >= kWindowBytes) {
    history_ = inflated.substr(inflated.size() - kWindowBytes);
  } else {
    history_.append(inflated);
    // Keeps the newest bytes: 30,000 and 10,000 more make 40,000, of which the first 7,232 go.
    history_.erase(0, history_.size() - std::min(history_.size(), kWindowBytes));
  }
  return true;
}

}  // namespace platform
