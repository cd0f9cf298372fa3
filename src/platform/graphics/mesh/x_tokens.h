// The body of a .x file as tokens that are the same for the text and the binary form. Separators, comments
// and GUIDs are left out, since exporters place them as they please, and a binary list gives its numbers one
// by one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

enum class XEncoding { Text, Binary32, Binary64 };

struct XToken {
  enum class Kind { End, Name, String, Number, Open, Close };
  Kind kind = Kind::End;
  std::string_view text;  // Shift-JIS; a number of the text form has its characters here too
  double number = 0;
};

class XTokens {
 public:
  // The caller keeps `body` alive.
  XTokens(std::string_view body, XEncoding encoding) : rest_(body), encoding_(encoding) {}

  // `End` for ever once the body is used up or damaged.
  XToken Next() { return encoding_ == XEncoding::Text ? NextOfText() : NextOfBinary(); }
  // Passes over as many numbers as `Next` would, without reading their values. False where something else
  // comes first.
  bool SkipNumbers(size_t count);

 private:
  XToken NextOfText();
  void SkipPast(char last);
  XToken QuotedString();
  XToken Word();

  XToken NextOfBinary();
  XToken ListEntry();
  std::string_view Take(size_t count);
  template <class T>
  T Read();

  std::string_view rest_;
  XEncoding encoding_;
  uint32_t leftInList_ = 0;
  bool listOfFloats_ = false;
};

}  // namespace platform
