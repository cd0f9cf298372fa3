/*
 * Textures are made from painted pictures, and their mip levels are compared with a chain that
 * ChainFromThePicture works out separately. The tests also follow memory: where the lower levels
 * can be derived from the top one, a new texture reserves the top alone, and the first lock of a
 * lower level reserves the rest. Sizes are therefore checked before and after the locks, against
 * the memory in use when the fixture was built. A budget that has no room for the lower levels
 * must leave the top one usable.
 */
#include <bit>

#include "platform/graphics/stretch.h"
#include "platform/graphics/texture_loader.h"
#include "support/library_test.h"
#include "support/writers/picture_writer.h"

namespace platform {
namespace {

using namespace kq::test;

// No two neighbours alike, so that a texel taken from elsewhere shows.
Bitmap Painted(Size size) {
  return PaintBitmap(size, [](int x, int y) { return MakeArgb(255 - 3 * y, 37 * x, 11 * y + 5 * x, x * y); });
}

// Every level as the loader made and kept it before: by nearest neighbour from the picture itself, or
// linearly from the level above.
std::vector<Bitmap> ChainFromThePicture(const Bitmap& picture, Size size, Filter filter) {
  std::vector<Bitmap> chain;
  // Halving runs until the longer side is one texel: 64 gives 7 levels, and 12 gives 4, with
  // widths 12, 6, 3 and 1.
  const int levels = std::bit_width(static_cast<unsigned>(std::max(size.width, size.height)));
  for (int level = 0; level < levels; ++level) {
    // The shorter side reaches zero first when shifted, and is held at one.
    const Size levelSize = {std::max(size.width >> level, 1), std::max(size.height >> level, 1)};
    if (filter == Filter::Point) {
      chain.push_back(PaintBitmap(levelSize, [&](int x, int y) {
        return picture.At(x * picture.size.width / levelSize.width,
                          y * picture.size.height / levelSize.height);
      }));
      continue;
    }
    // This may refer to an element of the chain, so it has to be used up before push_back, which
    // can move the elements.
    const Bitmap& above = level == 0 ? picture : chain.back();
    Bitmap made = {levelSize, std::vector<Argb>(static_cast<size_t>(levelSize.width) * levelSize.height)};
    StretchLinear({above.size, above.pixels}, levelSize, made.pixels);
    chain.push_back(std::move(made));
  }
  return chain;
}

class MipChains : public LibraryTest {
 protected:
  // A test may have lowered the budget, which outlives the fixture.
  ~MipChains() override { SetMemoryBudget(DefaultMemoryBudget()); }

  const size_t idle = MemoryInUse();
};

// Odd sizes, sides of one pixel, and sides that reach one pixel long before the other does.
TEST_F(MipChains, LowerLevelsHoldWhatTheFilterMakesFromThePicture) {
  const std::pair<Size, Size> cases[] = {
      {{1, 1}, {1, 1}},     {{1, 9}, {1, 16}},    {{7, 1}, {8, 1}},     {{3, 5}, {4, 8}}, {{13, 6}, {16, 8}},
      {{31, 33}, {32, 64}}, {{100, 3}, {128, 4}}, {{64, 64}, {64, 64}}, {{5, 3}, {6, 3}}, {{9, 7}, {12, 5}}};
  for (const auto& [pictureSize, size] : cases) {
    const Bitmap picture = Painted(pictureSize);
    const size_t top = static_cast<size_t>(size.width) * size.height * sizeof(Argb);
    // With both sides powers of two, a texel x of a lower level takes the same picture texel as x
    // << level of the top, so point filtering can work from the top alone. Not so for 9 by 7 in 12
    // by 5: row 1 of the level two high needs picture row 1 * 7 / 2 = 3, but the top's five rows
    // hold picture rows 0, 1, 2, 4 and 5.
    const bool halves = std::has_single_bit(static_cast<unsigned>(size.width)) &&
                        std::has_single_bit(static_cast<unsigned>(size.height));
    for (const Filter filter : {Filter::Point, Filter::Linear}) {
      const std::vector<Bitmap> chain = ChainFromThePicture(picture, size, filter);
      const TexturePtr texture = CreateTextureFromBitmap(picture, size, 0, filter);
      ASSERT_TRUE(texture);
      const size_t full = TextureBytes({.size = size, .levels = 0});
      ASSERT_EQ(texture->Desc().levels, std::ssize(chain));
      // A chain of one level has nothing to put off, and its top is already its full size.
      const bool madeFromTop = chain.size() > 1 && (filter == Filter::Linear || halves);
      const auto where = testing::Message()
                         << pictureSize.width << " by " << pictureSize.height << " in " << size.width
                         << " by " << size.height << ", filter " << static_cast<int>(filter);
      EXPECT_EQ(texture->ByteSize(), madeFromTop ? top : full) << where;
      EXPECT_EQ(MemoryInUse(), idle + texture->ByteSize()) << where;
      // The smallest level is locked first, so its texels must be right although no level between
      // it and the top has been asked for.
      for (int level = std::ssize(chain) - 1; level >= 0; --level) {
        const auto texels = texture->Lock<const Argb>(level);
        EXPECT_TRUE(std::ranges::equal(texels, chain[level].pixels)) << where << ", level " << level;
      }
      EXPECT_EQ(texture->ByteSize(), full) << where;
      EXPECT_EQ(MemoryInUse(), idle + full) << where;
    }
  }
}

TEST_F(MipChains, LockingALowerLevelReservesTheChainOrGivesNoTexels) {
  const Size size = {64, 32};
  const size_t top = size.width * size.height * sizeof(Argb);
  // Exactly the 2048 texels of the top fit. The whole chain needs 2731.
  SetMemoryBudget(idle + top);
  const TexturePtr texture = CreateTextureFromBitmap(Painted({50, 20}), size, 0, Filter::Point);
  ASSERT_TRUE(texture);
  EXPECT_EQ(MemoryInUse(), idle + top);
  EXPECT_TRUE(texture->Lock(1).empty()) << "no room for the lower levels";
  EXPECT_TRUE(texture->Lock<const Argb>(6).empty());
  EXPECT_EQ(texture->Lock(0).size(), 64 * 32);
  EXPECT_EQ(texture->ByteSize(), top);

  // The failed locks must leave the texture able to make its lower levels once there is room.
  SetMemoryBudget(DefaultMemoryBudget());
  EXPECT_EQ(texture->Lock<const Argb>(6).size(), 1);
  EXPECT_EQ(texture->Lock(1).size(), 32 * 16);
  EXPECT_EQ(MemoryInUse(), idle + TextureBytes({.size = size, .levels = 0}));
  // The levels run from 0 to 6, as the longer side is 64.
  EXPECT_TRUE(texture->Lock(7).empty()) << "a level that it lacks";
  EXPECT_TRUE(texture->Lock(-1).empty());
}

// The sides of 300 by 200 grow to the next powers of two, 512 by 256, which makes 10 levels.
// Memory is measured before the first lock, so it must hold neither lower levels nor anything left
// from decoding.
TEST_F(MipChains, APictureFileReservesTheTopLevelOfItsTexture) {
  const Bitmap picture = Painted({300, 200});
  for (const auto& [name, bytes] :
       {std::pair{"a.png", WritePng(picture)}, {"a.tga", WriteTga(picture)}, {"a.dds", WriteDds(picture)}}) {
    SaveFile(name, bytes);
    for (const Filter filter : {Filter::Point, Filter::Linear}) {
      const LoadedTexture loaded = CreateTextureFromFile(name, {.filter = filter});
      ASSERT_TRUE(loaded.texture) << name;
      EXPECT_EQ(loaded.texture->Desc().levels, 10) << name;
      EXPECT_EQ(MemoryInUse() - idle, 512 * 256 * sizeof(Argb)) << name;
      const std::vector<Bitmap> chain = ChainFromThePicture(picture, {512, 256}, filter);
      for (const int level : {0, 4}) {
        EXPECT_TRUE(std::ranges::equal(loaded.texture->Lock<const Argb>(level), chain[level].pixels)) << name;
      }
    }
  }
}

}  // namespace
}  // namespace platform
