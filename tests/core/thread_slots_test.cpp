/*
 * Puts short-lived threads into the scene's slot table and rebuilds the global records, which has
 * to join those threads before it takes down the loader or a record.
 */
#include "core/thread_slots.h"

#include "anim/movie_record.h"
#include "app/global_records.h"
#include "core/library_state.h"
#include "core/scene.h"
#include "model/loader.h"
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
  // The thread writes to a local by reference, so the rebuild must join it before the test
  // returns.
  slots[5].thread = std::thread([&done] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    done = true;
  });
  RebuildGlobalRecords();
  EXPECT_TRUE(done);
  EXPECT_THAT(log.Lines(), Contains("スレッド 5 終了待ち"));
  EXPECT_THAT(log.Lines(), Contains("スレッド 5 終了"));
  // Slots left at number 0 log this line; slot 0 has ended and slot 5 carries its own number.
  EXPECT_THAT(log.Lines(), Contains("スレッド 0 終了").Times(6));
}

TEST_F(ThreadSlotTest, ItsThreadsEndBeforeTheLoaderAndAnyRecord) {
  Scene.ThreadSlotTable.slots[7].thread = std::thread([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(Scene.loader->State(), LoaderState::Running);
    EXPECT_FALSE(KQ.Movie->loaded);
  });
  RebuildGlobalRecords();
}

}  // namespace
}  // namespace kq::test
