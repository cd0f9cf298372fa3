/*
 * Points the global records at a fresh folder for each test, then undoes the global hooks and
 * drains the message queue so that nothing carries over.
 */
#include "support/library_test.h"

#include "app/global_records.h"
#include "core/library_state.h"
#include "core/message_pump.h"
#include "platform/window/messages.h"

namespace kq::test {

namespace fs = std::filesystem;

fs::path BuildFolder() { return KQ_BUILD_FOLDER; }

LibraryTest::LibraryTest() {
  fs::create_directory(DataFolder());
  fs::current_path(DataFolder());
  KQ.ExeFolder = exeFolder.Path();
  KQ.DataFolder = DataFolder();
}

LibraryTest::~LibraryTest() {
  RebuildGlobalRecords();
  platform::SetWindowProcedure(nullptr);
  SetCommandsDuringLoads(nullptr);
  while (platform::PeekMessage()) continue;
  // Leaves the data folder here because `exeFolder`, which holds it, is destroyed only after this
  // body.
  fs::current_path(BuildFolder());
}

void LibraryTest::InstallSystemFiles() const {
  for (const char* folder : {"System", "BumpGround"}) {
    const fs::path source = BuildFolder() / "Data" / folder;
    if (fs::exists(source)) fs::copy(source, DataFolder() / folder, fs::copy_options::recursive);
  }
}

}  // namespace kq::test
