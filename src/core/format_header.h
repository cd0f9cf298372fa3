// The start of the library's own files: three letters and a version such as 2006060. One check and one set of
// messages serve them all.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/byte_reader.h"

namespace kq {

inline constexpr size_t kFormatHeaderBytes = 7;

struct FormatHeader {
  std::string tag;
  int version = 0;
};

FormatHeader ReadFormatHeader(ByteReader& in);

struct FileFormat {
  std::string_view tag;
  int oldestVersion;
  int newestVersion;
};

enum class HeaderFault { None, WrongTag, TooOld, TooNew };

HeaderFault CheckVersion(int version, const FileFormat& format);
HeaderFault CheckHeader(const FormatHeader& header, const FileFormat& format);

// What the user is told. `subject` is the file's name, with whatever the format adds to it.
std::string HeaderFaultMessage(HeaderFault fault, const FileFormat& format, const std::string& subject);

// Shows the message for an empty name, and says whether the name was usable.
bool RequireFileName(const std::string& name);
// The whole file; one that cannot be opened goes to the log.
std::optional<std::vector<uint8_t>> ReadContentFile(const std::string& name);
// As `ReadContentFile`; for a faulty header it shows the message and gives nothing.
std::optional<std::vector<uint8_t>> ReadCheckedFile(const std::string& name, const FileFormat& format);

}  // namespace kq
