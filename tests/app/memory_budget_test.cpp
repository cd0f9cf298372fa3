// The player under a small memory budget, with content that claims far more: what fits loads and stays, the
// rest fails as missing files do, and the player plays on.
#include "platform/system/memory_budget.h"

#include "anim/kqb_slots.h"
#include "anim/obj2_table.h"
#include "core/image_table.h"
#include "support/peak_resident.h"
#include "support/player_test.h"
#include "support/writers/animation_writer.h"
#include "support/writers/claim_writer.h"
#include "support/writers/picture_writer.h"
#include "support/writers/program_writer.h"

namespace kq::test {
namespace {

using platform::MemoryInUse;

constexpr size_t kMiB = size_t{1} << 20;
constexpr size_t kBudget = 512 * kMiB;
constexpr platform::Size kLargest = {8192, 4096};
constexpr Argb kRed = 0xFFFF0000;
constexpr platform::Point kCentre = {640, 360};
// What the process itself has resident beside the content, with room to spare, and for what a sanitizer keeps
// of the memory freed.
constexpr size_t kPlayer = 512 * kMiB;

class BudgetedPlayer : public PlayerTest {
 protected:
  BudgetedPlayer() {
    SaveFile("red.bmp", WriteBmp(SolidBitmap({64, 64}, kRed)));
    platform::SetMemoryBudget(MemoryInUse() + kBudget);
  }
  ~BudgetedPlayer() override { platform::SetMemoryBudget(platform::DefaultMemoryBudget()); }

  // Held within the budget, resident within that and the device's copy of it.
  void ExpectWithinTheBudget() const {
    EXPECT_LE(MemoryInUse(), platform::MemoryBudget());
    EXPECT_LT(PeakResident() - start, kPlayer + kBudget + MemoryInUse(platform::MemoryLedger::Device));
  }

  const size_t start = PeakResident();
};

int LoadedImages(int first, int count) {
  int loaded = 0;
  for (int cell = first; cell < first + count; ++cell)
    loaded += GetImageSlot(KQ.ImageHandle[cell]) != nullptr;
  return loaded;
}

TEST_F(BudgetedPlayer, AMovieKeepsWhatFitsAndPlaysItsOtherTrack) {
  SaveFile("Movie.KQV", WriteKqv(ImageTracksMovie(SaveClaimingPictures(255, kLargest), "red.bmp")));
  ASSERT_TRUE(Start());
  RunFrames(120);
  EXPECT_TRUE(PixelIs(Picture(), kCentre, kRed));
  // The first kqi and the first PSD; the movie's own records leave too little for a second kqi.
  EXPECT_EQ(LoadedImages(0, 255), 2);
  EXPECT_EQ(KQ.Movie->MovieState, MovieState::Playing);
  ExpectWithinTheBudget();
}

TEST_F(BudgetedPlayer, AProgramRunsOnPastPicturesThatDoNotFit) {
  SaveFile("Program.KQS", WriteKqs(PictureLoadingProgram(SaveClaimingPictures(1000, kLargest))));
  ASSERT_TRUE(Start());
  RunFrames(120);
  EXPECT_TRUE(PixelIs(Picture(), {10, 10}, 0xFFFFFFFF));
  EXPECT_EQ(LoadedImages(0, 1000), 2);
  ExpectWithinTheBudget();
}

TEST_F(BudgetedPlayer, AMovieOfFiguresKeepsThemWithTheTexturesThatFit) {
  SaveFile("Movie.KQV", WriteKqv(FiguresMovie(SaveClaimingPictures(32, kLargest), "red.bmp")));
  ASSERT_TRUE(Start());
  RunFrames(120);
  EXPECT_TRUE(PixelIs(Picture(), kCentre, kRed));
  int figures = 0, textures = 0;
  for (int slot = 0; slot < kKQBSlotCount; ++slot) {
    if (const KQBModel* figure = LoadedKQBModel(slot)) {
      ++figures;
      textures += figure->textures[0].texture != nullptr;
    }
  }
  EXPECT_EQ(figures, 32);
  EXPECT_GE(textures, 1);
  ExpectWithinTheBudget();
}

TEST_F(BudgetedPlayer, ACutOutObjectKeepsTheImagesThatFit) {
  Obj2 figure;
  figure.images = {{"red.bmp", {32, 32}}};
  for (const std::string& name : SaveClaimingPictures(31, kLargest)) figure.images.push_back({name, {}});
  SaveFile("Start.KQA", WriteKqa(figure));
  ASSERT_TRUE(Start());
  RunFrames(120);
  EXPECT_TRUE(PixelIs(Picture(), {320, 240}, kRed));
  const std::vector<Obj2ImageInfo>& images = GetObj2(0)->renderData.imageInfo;
  ASSERT_EQ(images.size(), 32);
  // The red one, the first kqi and the first PSD.
  EXPECT_EQ(
      std::ranges::count_if(images, [](const Obj2ImageInfo& image) { return image.texture != nullptr; }), 3);
  ExpectWithinTheBudget();
}

}  // namespace
}  // namespace kq::test
