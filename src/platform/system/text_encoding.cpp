/*
 * Converts between the two encodings with iconv and reads UTF-8 by code points on its own. Each
 * thread keeps one converter for each direction, opened at its first use. Malformed text yields
 * question marks instead of an error.
 */
#include "platform/system/text_encoding.h"

#include <QString>
#include <algorithm>
#include <bit>

#include <iconv.h>

namespace platform {
namespace {

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x80; });
}

bool IsUtf8Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

class Converter {
 public:
  Converter(const char* from, const char* to)
      : handle_(iconv_open(to, from)), fromUtf8_(std::string_view(from) == "UTF-8") {}
  Converter(const Converter&) = delete;
  ~Converter() {
    if (IsOpen()) iconv_close(handle_);
  }

  std::string Convert(std::string_view text) {
    // ASCII is the same in both encodings. Without a converter the text comes back unconverted.
    if (IsAscii(text) || !IsOpen()) return std::string(text);
    constexpr size_t kWorstGrowth = 3;
    // Enough for the worst case, a half-width kana: the one byte 0xB1 becomes U+FF71, three bytes
    // in UTF-8. So a stop of iconv below is about the input, not about room.
    std::string result(text.size() * kWorstGrowth, '\0');
    char* in = const_cast<char*>(text.data());
    char* out = result.data();
    size_t inLeft = text.size();
    size_t outLeft = result.size();
    while (iconv(handle_, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) {
      *out++ = '?';
      --outLeft;
      // iconv stops at the start of what it cannot convert. From UTF-8 the whole character is
      // skipped, so it leaves one "?" and not one for each byte; from Shift-JIS a single byte is
      // skipped.
      do {
        ++in;
        --inLeft;
      } while (fromUtf8_ && inLeft > 0 && IsUtf8Continuation(*in));
    }
    result.resize(result.size() - outLeft);
    return result;
  }

 private:
  bool IsOpen() const { return reinterpret_cast<intptr_t>(handle_) != -1; }

  iconv_t handle_;
  bool fromUtf8_;
};

}  // namespace

std::string ShiftJisToUtf8(std::string_view text) {
  // An iconv handle carries conversion state, so threads must not share one.
  thread_local Converter converter("CP932", "UTF-8");
  return converter.Convert(text);
}

std::string Utf8ToShiftJis(std::string_view text) {
  thread_local Converter converter("UTF-8", "CP932");
  return converter.Convert(text);
}

size_t ShiftJisLength(std::string_view text) {
  constexpr char32_t kFirstHalfWidthKana = 0xFF61;
  constexpr char32_t kLastHalfWidthKana = 0xFF9F;
  size_t length = 0;
  while (!text.empty()) {
    const char32_t c = TakeCodePoint(text);
    // "A", U+FF71 and U+3042 count 1 + 1 + 2 = 4.
    length += c < 0x80 || (c >= kFirstHalfWidthKana && c <= kLastHalfWidthKana) ? 1 : 2;
  }
  return length;
}

char32_t TakeCodePoint(std::string_view& text) {
  const unsigned char lead = text.front();
  text.remove_prefix(1);
  if (lead < 0x80) return lead;
  // The leading ones give the length: 0xE3 has three, so two bytes follow and its low four bits
  // are kept. E3 81 82 becomes U+3042. A stray continuation byte has a single one and is refused.
  const int following = std::countl_one(lead) - 1;
  if (following < 1 || following > 3) return U'?';
  char32_t c = lead & (0x3F >> following);
  for (int i = 0; i < following; ++i) {
    // The byte that breaks the sequence stays in `text`, to be read as the start of the next
    // character.
    if (text.empty() || !IsUtf8Continuation(text.front())) return U'?';
    c = c << 6 | (text.front() & 0x3F);
    text.remove_prefix(1);
  }
  return c;
}

std::string FoldFileName(std::string_view name) {
  constexpr char16_t kWaveDash = 0x301C;
  constexpr char16_t kFullWidthTilde = 0xFF5E;
  return QString::fromUtf8(name.data(), std::ssize(name))
      .normalized(QString::NormalizationForm_C)
      .toCaseFolded()
      .replace(QChar(kWaveDash), QChar(kFullWidthTilde))
      .toStdString();
}

}  // namespace platform
