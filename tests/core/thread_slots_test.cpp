#include "core/thread_slots.h"

#include "app/global_records.h"
#include "core/scene.h"
#include "support/library_test.h"

namespace kq::test {
namespace {

using testing::Contains;
using ThreadSlotTest = LibraryTest;

TEST_F(ThreadSlotTest, TheSceneWaitsForItsThreadsAndSkipsEndedSlots) {
  bool done = false;
  auto& slots = Scene.ThreadSlotTable.slots;
  slots[0].state = ThreadSlot::State::Ended;
  slots[5].number = 5;
  slots[5].thread = std::thread([&done] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    done = true;
  });
  RebuildGlobalRecords();
  EXPECT_TRUE(done);
  EXPECT_THAT(log.Lines(), Contains("スレッド 5 終了待ち"));
  EXPECT_THAT(log.Lines(), Contains("スレッド 5 終了"));
  EXPECT_THAT(log.Lines(), Contains("スレッド 0 終了").Times(6));
}

}  // namespace
}  // namespace kq::test
