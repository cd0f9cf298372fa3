/*
 * Takes a content file from disk to bytes the library can parse, or to a message that says why it
 * cannot. `ReadCheckedFile` runs the whole chain: read the file, decode the tag and version,
 * compare them with the `FileFormat`, and show a message box on a fault. A file that cannot be
 * opened goes only to the log.
 */
#include "core/format_header.h"

#include "core/dialogs.h"
#include "core/log.h"
#include "platform/system/file_system.h"

namespace kq {

FormatHeader ReadFormatHeader(ByteReader& in) {
  // Three bytes here and four for the version make up `kFormatHeaderBytes`.
  const Bytes tag = in.Take(3);
  return {{tag.begin(), tag.end()}, in.Int32()};
}

HeaderFault CheckVersion(int version, const FileFormat& format) {
  // Both limits are accepted: for 2003050 to 2006060, version 2006060 passes and 2006061 is
  // `TooNew`.
  if (version < format.oldestVersion) return HeaderFault::TooOld;
  return version > format.newestVersion ? HeaderFault::TooNew : HeaderFault::None;
}

HeaderFault CheckHeader(const FormatHeader& header, const FileFormat& format) {
  // The tag decides first, so the version of a foreign file is never judged.
  return header.tag == format.tag ? CheckVersion(header.version, format) : HeaderFault::WrongTag;
}

std::string HeaderFaultMessage(HeaderFault fault, const FileFormat& format, const std::string& subject) {
  const std::string tag(format.tag);
  switch (fault) {
    case HeaderFault::WrongTag: return subject + " は、" + tag + "形式ではありません。";
    case HeaderFault::TooOld:
      return tag + "形式のバージョンが古いので\n読み込むことができません。\n\n" + subject;
    case HeaderFault::TooNew:
      return tag +
             "形式のバージョンが新しいので\n読み込むことができません。\n最新版へバージョンアップして下さい。"
             "\n\n" +
             subject;
    default: return {};
  }
}

bool RequireFileName(const std::string& name) {
  if (name.empty()) ShowMessageBox("ファイル名が指定されていません。");
  return !name.empty();
}

std::optional<std::vector<uint8_t>> ReadContentFile(const std::string& name) {
  std::optional<std::vector<uint8_t>> bytes = platform::ReadFile(name);
  if (!bytes) LogCouldNotOpen(name);
  return bytes;
}

std::optional<std::vector<uint8_t>> ReadCheckedFile(const std::string& name, const FileFormat& format) {
  std::optional<std::vector<uint8_t>> bytes = ReadContentFile(name);
  if (!bytes) return std::nullopt;
  ByteReader in(*bytes);
  const HeaderFault fault = CheckHeader(ReadFormatHeader(in), format);
  // The bytes still begin with the header, so a parser has to step over it again.
  if (fault == HeaderFault::None) return bytes;
  ShowMessageBox(HeaderFaultMessage(fault, format, name));
  return std::nullopt;
}

}  // namespace kq
