/*
 * Checks that memory reservations and loaded pictures are counted against a settable budget, and
 * that a load without room fails and leaves nothing held. The budget and the count are shared by
 * the whole process, so the fixture notes what is in use at its start, the tests measure from
 * there, and its destructor puts the default budget back.
 */
#include "platform/system/memory_budget.h"

#include <chrono>
#include <filesystem>

#include "core/image_table.h"
#include "core/library_state.h"
#include "core/textures.h"
#include "support/library_test.h"
#include "support/peak_resident.h"
#include "support/writers/claim_writer.h"
#include "support/writers/picture_writer.h"

namespace kq::test {
namespace {

using platform::MemoryInUse;
using platform::MemoryReservation;
using platform::SetMemoryBudget;

constexpr size_t kMiB = size_t{1} << 20;
constexpr platform::Size kLargest = {8192, 4096};

// Gives the file a time of writing of its own, so that its next load reads it anew instead of sharing the
// texture of the last.
void Rewrite(const std::string& name, int second) {
  // The loops pass a growing number of seconds, so two rewrites within one step of the clock still
  // get different times.
  std::filesystem::last_write_time(
      name, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(second));
}

class MemoryBudget : public LibraryTest {
 protected:
  ~MemoryBudget() override { SetMemoryBudget(platform::DefaultMemoryBudget()); }

  // Read once the base fixture is set up, so that what the library itself holds does not count in
  // the tests.
  const size_t idle = MemoryInUse();
};

TEST_F(MemoryBudget, ReservationsTakeWhatIsLeftAndGiveItBack) {
  SetMemoryBudget(idle + 100);
  std::optional<MemoryReservation> first = MemoryReservation::Try(60);
  ASSERT_TRUE(first);
  // 40 bytes are left of the 100, so 41 are refused. A refused Resize keeps the old 60 bytes.
  EXPECT_FALSE(MemoryReservation::Try(41));
  EXPECT_FALSE(first->Resize(101));
  EXPECT_EQ(first->Bytes(), 60);
  // Try reports a lack of room by an empty result, ReserveMemory by an exception.
  EXPECT_THROW(platform::ReserveMemory(41), std::bad_alloc);
  MemoryReservation second = platform::ReserveMemory(40);
  first->Resize(10);
  EXPECT_EQ(MemoryInUse(), idle + 50);
  first.reset();
  EXPECT_EQ(MemoryInUse(), idle + 40);
  // Only 60 bytes of the budget are left here, so the device ledger is not held to it.
  EXPECT_TRUE(MemoryReservation::Try(1'000'000, platform::MemoryLedger::Device));
}

TEST_F(MemoryBudget, TheDefaultIsTheSmallerOfTwoGibibytesAndHalfThePhysicalMemory) {
  const size_t physical = static_cast<size_t>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE);
  EXPECT_EQ(platform::DefaultMemoryBudget(), std::min(size_t{2} << 30, physical / 2));
}

// Every kind of picture file, each claiming the largest size in a few dozen bytes: with room for one picture
// at most, loading them all costs no more than the budget, and leaves nothing held.
TEST_F(MemoryBudget, PicturesThatClaimMoreThanIsLeftCostNothing) {
  const size_t budget = 192 * kMiB;
  SetMemoryBudget(idle + budget);
  // A peak does not fall again, so it also catches memory that a load took and gave back before it
  // failed.
  const size_t before = PeakResident();
  for (int round = 0; round < 4; ++round) {
    for (const ClaimingFile& file : WriteClaimingPictures(kLargest)) {
      const std::string name = "claim." + file.extension;
      SaveFile(name, file.bytes);
      EXPECT_FALSE(ImageLoad(name).texture) << name;
      EXPECT_EQ(MemoryInUse(), idle) << name;
    }
  }
  EXPECT_LT(PeakResident() - before, budget);
}

TEST_F(MemoryBudget, APictureWithRoomLoadsAndItsTextureHoldsItsShare) {
  // The texture takes 8192 * 4096 * 4 bytes = 128 MiB, but the load needs more than that while it
  // runs: 192 MiB were too few for this picture above.
  SetMemoryBudget(idle + 300 * kMiB);
  SaveFile("claim.kqi", WriteClaimingPictures(kLargest)[0].bytes);
  LoadedTexture loaded = ImageLoad("claim.kqi");
  ASSERT_TRUE(loaded.texture);
  EXPECT_EQ(MemoryInUse(), idle + 128 * kMiB);
  EXPECT_EQ(ImageLoad("claim.kqi").texture, loaded.texture);
  EXPECT_EQ(MemoryInUse(), idle + 128 * kMiB);
  // The rewritten file may not share the first texture, and the 172 MiB still free are too few for
  // a second load.
  Rewrite("claim.kqi", 1);
  EXPECT_FALSE(ImageLoad("claim.kqi").texture);
  loaded.texture.reset();
  EXPECT_EQ(MemoryInUse(), idle);
}

TEST_F(MemoryBudget, TwoHundredPicturesOfTheWindowsSizeLoadUnderTheDefault) {
  SetMemoryBudget(platform::DefaultMemoryBudget());
  if (platform::MemoryBudget() < size_t{2} << 30) GTEST_SKIP() << "the machine has less than 4 GiB";
  SaveFile("frame.kqi", WriteKqi(SolidBitmap({1280, 720}, 0xFF204060)));
  std::vector<TexturePtr> textures(200);
  for (int i = 0; i < 200; ++i) {
    Rewrite("frame.kqi", i);
    textures[i] = ImageLoad("frame.kqi").texture;
  }
  EXPECT_TRUE(std::ranges::all_of(textures, [](const TexturePtr& texture) { return texture != nullptr; }));
  // The height of 720 goes up to 1024 and the width stays 1280, so a texture takes 5 MiB and all
  // of them 1000 MiB.
  EXPECT_EQ(MemoryInUse() - idle, 200 * size_t{1280 * 1024 * 4});
}

// Their textures are of 2048 by 1024 with all their levels, of which memory keeps the top one.
TEST_F(MemoryBudget, TwoHundredPngPicturesOfTheWindowsSizeLoadIntoTheImageTableUnderTheDefault) {
  SetMemoryBudget(platform::DefaultMemoryBudget());
  if (platform::MemoryBudget() < size_t{2} << 30) GTEST_SKIP() << "the machine has less than 4 GiB";
  SaveFile("frame.png", WritePng(PaintBitmap(
                            {1280, 720}, [](int x, int y) { return platform::MakeArgb(255, x, y, x ^ y); })));
  for (int cell = 0; cell < 200; ++cell) {
    Rewrite("frame.png", cell);
    ASSERT_NE(LoadImage(KQ.ImageHandle[cell], "frame.png"), kNoImage) << cell;
  }
  // At 8 MiB each the top levels take 1600 MiB. With the smaller levels, a third more, they would
  // pass 2 GiB.
  EXPECT_EQ(MemoryInUse() - idle, 200 * size_t{2048 * 1024 * 4});
  // The size reported is the picture's own, not that of the 2048 by 1024 texture.
  EXPECT_EQ(GetImageSize(KQ.ImageHandle[199]), (Vector2{1280, 720}));
}

}  // namespace
}  // namespace kq::test
