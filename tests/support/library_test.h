// The fixture under most tests: fresh global records without a window or a device, an empty data folder as
// the current directory, and the dialogs and the log captured.
#pragma once

#include <filesystem>

#include <gmock/gmock.h>

#include "support/fakes.h"
#include "support/writers/temp_folder.h"

namespace kq::test {

// Where the executable and its Data folder were built.
std::filesystem::path BuildFolder();

class LibraryTest : public testing::Test {
 protected:
  LibraryTest();
  ~LibraryTest() override;

  std::filesystem::path DataFolder() const { return exeFolder.Path() / "Data"; }
  // Copies the system's own files into the data folder.
  void InstallSystemFiles() const;

  TempFolder exeFolder;
  FakeDialogs dialogs;
  CapturedLog log;
};

}  // namespace kq::test
