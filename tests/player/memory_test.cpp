// Content that claims much in small files, through the real player under its default memory budget.
#include "platform/system/memory_budget.h"
#include "support/peak_resident.h"
#include "support/player_process.h"
#include "support/writers/animation_writer.h"
#include "support/writers/claim_writer.h"
#include "support/writers/picture_writer.h"
#include "support/writers/program_writer.h"

namespace kq::test {
namespace {

constexpr Argb kRed = 0xFFFF0000, kWhite = 0xFFFFFFFF;
constexpr platform::Point kCentre = {640, 360};
constexpr size_t kMiB = size_t{1} << 20;
// What the player has resident while it plays a small movie, with room to spare.
constexpr size_t kIdlePlayer = 400 * kMiB;

// The full claims spend the whole default budget, and the device's copy of what it holds as much again:
// some 4 GB. The suite runs the same content with claims that fit, and tests the budget at work in the
// player's own process; these run on their own with --gtest_also_run_disabled_tests.
struct ClaimCase {
  std::string name;
  platform::Size claim;
};

class Memory : public PlayerProcessTest, public testing::WithParamInterface<ClaimCase> {
 protected:
  void SetUp() override { SaveFile("red.bmp", WriteBmp(SolidBitmap({64, 64}, kRed))); }

  std::vector<std::string> Pictures(int count) const { return SaveClaimingPictures(count, GetParam().claim); }

  // What it holds of content stays within the budget, and the device's copy of that within as much again.
  void PlaysOnWithinTheBudgetAndCloses(platform::Point at, Argb color) {
    Launch();
    EXPECT_TRUE(Shows(at, color));
    const size_t peak = PeakResident(std::to_string(player->Id()));
    RecordProperty("PeakResidentMiB", std::to_string(peak / kMiB));
    EXPECT_LT(peak, kIdlePlayer + 2 * platform::DefaultMemoryBudget());
    Xdotool({"key", "Escape"});
    EXPECT_EQ(ExitCode(), 0);
  }
};

TEST_P(Memory, AMovieOfImageTracksThatClaimMuchPlaysItsOtherTrack) {
  SaveFile("Movie.KQV", WriteKqv(ImageTracksMovie(Pictures(255), "red.bmp")));
  PlaysOnWithinTheBudgetAndCloses(kCentre, kRed);
}

TEST_P(Memory, AProgramThatLoadsAThousandClaimingPicturesRunsOn) {
  SaveFile("Program.KQS", WriteKqs(PictureLoadingProgram(Pictures(1000))));
  PlaysOnWithinTheBudgetAndCloses({10, 10}, kWhite);
}

TEST_P(Memory, AMovieOfFiguresWhosePicturesClaimMuchPlaysItsOtherTrack) {
  SaveFile("Movie.KQV", WriteKqv(FiguresMovie(Pictures(32), "red.bmp")));
  PlaysOnWithinTheBudgetAndCloses(kCentre, kRed);
}

INSTANTIATE_TEST_SUITE_P(, Memory, testing::Values(ClaimCase{"Fitting", {512, 256}}),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(DISABLED_, Memory, testing::Values(ClaimCase{"Largest", {8192, 4096}}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kq::test
