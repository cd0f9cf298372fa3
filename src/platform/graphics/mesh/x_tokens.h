// The body of a .x file as tokens that are the same for the text and the binary form. Separators, comments
// and GUIDs are left out, since exporters place them as they please, and a binary list gives its numbers one
// by one. A compressed body is inflated as its tokens are read, and reads as the same body in plain would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/graphics/mesh/mszip.h"

namespace platform {

enum class XEncoding { Text, Binary32, Binary64 };

struct XToken {
  enum class Kind { End, Name, String, Number, Open, Close };
  Kind kind = Kind::End;
  // Shift-JIS, up to `XTokens::kMaxTextBytes`, valid until the next token; a number of the text form has
  // its characters here too.
  std::string_view text;
  double number = 0;
};

class XTokens {
 public:
  // A word or string keeps its first bytes, up to this; the rest is read over. So the tokens of a compressed
  // body need no more than a few blocks of it at a time.
  static constexpr size_t kMaxTextBytes = 4096;

  // The caller keeps `body` alive.
  XTokens(std::string_view body, XEncoding encoding) : rest_(body), encoding_(encoding) {}
  // The caller keeps `blocks` alive, and asks them after the last token whether one was damaged.
  XTokens(MszipBlocks& blocks, XEncoding encoding) : rest_(window_), encoding_(encoding), blocks_(&blocks) {}
  XTokens(const XTokens&) = delete;
  XTokens& operator=(const XTokens&) = delete;

  // `End` for ever once the body is used up or damaged.
  XToken Next() { return encoding_ == XEncoding::Text ? NextOfText() : NextOfBinary(); }
  // Passes over as many numbers as `Next` would, without reading their values. False where something else
  // comes first.
  bool SkipNumbers(size_t count);

 private:
  // Makes at least `bytes` of what is left readable at once, where the body still holds that many.
  bool Fill(size_t bytes) { return rest_.size() >= bytes || Refill(bytes); }
  bool Refill(size_t bytes);
  // Passes over up to `count` bytes, and returns how many there were.
  size_t Discard(size_t count);

  XToken NextOfText();
  bool SkipNumbersOfText(size_t count);
  void SkipSeparators();
  void SkipPast(char last);
  XToken QuotedString();
  XToken Word();
  void SkipRestOfWord();

  XToken NextOfBinary();
  bool SkipNumbersOfBinary(size_t count);
  XToken ListEntry();
  std::string_view TakeText(size_t count);
  std::string_view Take(size_t count);
  template <class T>
  T Read();

  std::string window_;  // what has been inflated and not yet read, when the body is compressed
  std::string_view rest_;
  XEncoding encoding_;
  MszipBlocks* blocks_ = nullptr;  // none once they are used up
  std::string longText_;           // the kept start of a token that had to be read over further
  uint32_t leftInList_ = 0;
  bool listOfFloats_ = false;
};

}  // namespace platform
