/*
 * Gives a test a folder that lasts as long as its TempFolder object, and saves files, making their
 * parent folders as needed.
 */
#include "support/writers/temp_folder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace kq::test {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::string pattern = fs::temp_directory_path() / "kq-XXXXXX";
  // Replaces the X's in place, so the pattern must be a writable string.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
  path_ = fs::canonical(pattern);
}

TempFolder::~TempFolder() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void SaveFile(const fs::path& path, std::span<const uint8_t> bytes) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  // Overwriting in place makes some file systems wait for the disk.
  fs::remove(path);
  std::ofstream file(path, std::ios::binary);
  if (!file.write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes))) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

void SaveText(const fs::path& path, std::string_view text) { SaveFile(path, ByteWriter().Text(text).bytes); }

}  // namespace kq::test
