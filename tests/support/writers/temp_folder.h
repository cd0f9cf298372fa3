// A folder to write content into. It goes when this does.
#pragma once

#include <filesystem>
#include <string_view>

#include "support/writers/byte_writer.h"

namespace kq::test {

class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  ~TempFolder();

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Also makes the folders on the way.
void SaveFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);
// As Shift-JIS.
void SaveText(const std::filesystem::path& path, std::string_view text);

}  // namespace kq::test
