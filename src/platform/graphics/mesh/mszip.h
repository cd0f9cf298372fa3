// MSZIP, the compression of .x files: blocks of deflate data, each of which may refer back to the 32 KB
// inflated before it. They are inflated one at a time, so that what is held is a block and its history,
// whatever the length of the whole.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct z_stream_s;

namespace platform {

class MszipBlocks {
 public:
  // The caller keeps `blocks` alive.
  explicit MszipBlocks(std::string_view blocks);
  MszipBlocks(const MszipBlocks&) = delete;
  MszipBlocks& operator=(const MszipBlocks&) = delete;

  // What the blocks' headers say they inflate to, told before any is inflated; nothing when a header is
  // damaged.
  std::optional<size_t> InflatedBytes() const;
  // Appends the next block, inflated, to `out`. False once the blocks are used up or one is damaged.
  bool InflateNext(std::string& out);
  bool Damaged() const { return damaged_; }

 private:
  std::string_view rest_;
  struct CloseStream {
    void operator()(z_stream_s* stream) const;
  };
  std::unique_ptr<z_stream_s, CloseStream> stream_;
  std::string history_;
  bool damaged_ = false;
};

}  // namespace platform
