/*
 * Checks how picture files become textures: which pixels and format each kind gives, how sizes are
 * stretched, what damaged files do, and when loads share one texture. The tests write a file, load
 * it by name and read the texels back, or load it into the cells of KQ, which refer to slots in
 * the image table. Sharing is judged by comparing pointers and by the bytes counted as in use. A
 * shared texture lives as long as something holds it, so the tests watch it through weak pointers
 * where they must not keep it alive themselves.
 */
#include "core/textures.h"

#include <filesystem>
#include <thread>

#include "core/library_state.h"
#include "core/scene.h"
#include "platform/system/memory_budget.h"
#include "support/library_test.h"
#include "support/pictures.h"
#include "support/writers/picture_writer.h"

namespace kq::test {
namespace {

using platform::Bitmap;
using platform::PixelFormat;
using testing::ElementsAre;

// Both are 8 by 8: the PNG is 0x80C86432 throughout, the JPEG 0xC86432.
constexpr uint8_t kPng[] = {137, 80,  78, 71, 13, 10, 26, 10,  0,  0,  0,   13,  73, 72,  68,  82,
                            0,   0,   0,  8,  0,  0,  0,  8,   8,  6,  0,   0,   0,  196, 15,  190,
                            139, 0,   0,  0,  22, 73, 68, 65,  84, 24, 211, 99,  60, 145, 98,  212,
                            192, 128, 7,  48, 49, 16, 0,  195, 67, 1,  0,   242, 33, 1,   238, 160,
                            39,  253, 77, 0,  0,  0,  0,  73,  69, 78, 68,  174, 66, 96,  130};
constexpr uint8_t kJpeg[] = {
    255, 216, 255, 224, 0,   16,  74, 70, 73, 70, 0, 1,  1, 0,  0, 1,  0,  1,   0,   0,   255, 219,
    0,   67,  0,   1,   1,   1,   1,  1,  1,  1,  1, 1,  1, 1,  1, 1,  1,  1,   1,   1,   1,   1,
    1,   1,   1,   1,   1,   1,   1,  1,  1,  1,  1, 1,  1, 1,  1, 1,  1,  1,   1,   1,   1,   1,
    1,   1,   1,   1,   1,   1,   1,  1,  1,  1,  1, 1,  1, 1,  1, 1,  1,  1,   1,   1,   1,   1,
    1,   255, 219, 0,   67,  1,   1,  1,  1,  1,  1, 1,  1, 1,  1, 1,  1,  1,   1,   1,   1,   1,
    1,   1,   1,   1,   1,   1,   1,  1,  1,  1,  1, 1,  1, 1,  1, 1,  1,  1,   1,   1,   1,   1,
    1,   1,   1,   1,   1,   1,   1,  1,  1,  1,  1, 1,  1, 1,  1, 1,  1,  1,   1,   1,   1,   1,
    1,   1,   1,   1,   255, 192, 0,  17, 8,  0,  8, 0,  8, 3,  1, 17, 0,  2,   17,  1,   3,   17,
    1,   255, 196, 0,   20,  0,   1,  0,  0,  0,  0, 0,  0, 0,  0, 0,  0,  0,   0,   0,   0,   0,
    6,   255, 196, 0,   20,  16,  1,  0,  0,  0,  0, 0,  0, 0,  0, 0,  0,  0,   0,   0,   0,   0,
    0,   255, 196, 0,   20,  1,   1,  0,  0,  0,  0, 0,  0, 0,  0, 0,  0,  0,   0,   0,   0,   0,
    9,   255, 196, 0,   20,  17,  1,  0,  0,  0,  0, 0,  0, 0,  0, 0,  0,  0,   0,   0,   0,   0,
    0,   255, 218, 0,   12,  3,   1,  0,  2,  17, 3, 17, 0, 63, 0, 62, 43, 205, 131, 255, 217};

class Textures : public LibraryTest {
 protected:
  // Saving over an existing name counts as a new writing of the file, so a second call with other
  // bytes does not get the first texture back.
  static LoadedTexture Load(const std::string& name, std::span<const uint8_t> bytes) {
    SaveFile(name, bytes);
    return ImageLoad(name);
  }

  // Copies the texels out while the lock is held. The texture must not be null, and what comes
  // back is the stretched texture, not the picture.
  static std::vector<Argb> Texels(const LoadedTexture& loaded) {
    const auto texels = loaded.texture->Lock<const Argb>();
    return {texels.begin(), texels.end()};
  }

  // Opaque black shows whether a format turns that colour transparent, and the alpha of 0x80
  // whether it keeps alpha.
  const Bitmap picture = {{2, 2}, {0xFF000000, 0x80112233, 0xFF445566, 0xFF445566}};
};

TEST_F(Textures, EveryFormatGivesItsPixelsAndSaysWhetherItHasAlpha) {
  // Both lists have black turned into 0, which is fully transparent. In keyedOpaque the alpha of
  // 0x80 is lost as well, as for files that carry none.
  const std::vector<Argb> keyed = {0, 0x80112233, 0xFF445566, 0xFF445566};
  const std::vector<Argb> keyedOpaque = {0, 0xFF112233, 0xFF445566, 0xFF445566};
  // KQI and the PSD of five channels keep opaque black as it is. In the last case the content is a
  // BMP and decides over the extension.
  const std::tuple<const char*, FileBytes, std::vector<Argb>, PixelFormat> cases[] = {
      {"a.KQI", WriteKqi(picture), picture.pixels, PixelFormat::Unknown},
      {"raw.psd", WritePsd(picture, 3, false), keyedOpaque, PixelFormat::Unknown},
      {"packed.PSD", WritePsd(picture, 5, true), picture.pixels, PixelFormat::Unknown},
      {"a.bmp", WriteBmp(picture), keyedOpaque, PixelFormat::X8R8G8B8},
      {"a.ppm", WritePpm(picture), keyedOpaque, PixelFormat::X8R8G8B8},
      {"a.tga", WriteTga(picture), keyed, PixelFormat::A8R8G8B8},
      {"a.dds", WriteDds(picture), keyed, PixelFormat::A8R8G8B8},
      {"really a bmp.psd", WriteBmp(picture), keyedOpaque, PixelFormat::X8R8G8B8}};
  for (const auto& [name, bytes, texels, format] : cases) {
    const LoadedTexture loaded = Load(name, bytes);
    ASSERT_TRUE(loaded.texture) << name;
    EXPECT_EQ(Texels(loaded), texels) << name;
    EXPECT_EQ(loaded.info.format, format) << name;
  }
  // Texel 9 is the second pixel of the second row. The JPEG is lossy, so its colour is not
  // compared for equality.
  EXPECT_EQ(Texels(Load("png", kPng))[9], 0x80C86432);
  EXPECT_TRUE(ColorsAgree(Texels(Load("jpeg.bmp", kJpeg))[9], 0xC86432));
}

TEST_F(Textures, StretchToPowersOfTwoAndReportThePicturesOwnSize) {
  const Bitmap row = {{3, 1}, {0xFF000001, 0xFF000002, 0xFF000003}};
  for (const LoadedTexture& loaded : {Load("a.kqi", WriteKqi(row)), Load("a.bmp", WriteBmp(row))}) {
    // Texel i takes pixel i * 3 / 4 rounded down, which gives 0, 0, 1, 2: the first pixel is the
    // one doubled, and no colours are blended.
    EXPECT_THAT(Texels(loaded), ElementsAre(0xFF000001, 0xFF000001, 0xFF000002, 0xFF000003));
    EXPECT_EQ(loaded.info.width, 3);
  }
  const Bitmap wide = SolidBitmap({1025, 1}, 0xFFFFFFFF);
  // At 1025 pixels the KQI keeps its width and has one level. The BMP goes up to 2048 and carries
  // the full chain, 12 levels from 2048 down to 1.
  EXPECT_THAT(Load("a.kqi", WriteKqi(wide)).texture->Desc(),
              testing::FieldsAre(wide.size, 1, testing::_, testing::_, testing::_, true));
  EXPECT_EQ(Load("a.bmp", WriteBmp(wide)).texture->Desc().levels, 12);
}

TEST_F(Textures, DamagedAndAbsurdFilesGiveNoTexture) {
  Bitmap huge = picture;
  huge.pixels.clear();
  // The headers claim 60000 * 60000 * 4 bytes, about 14 GB, which does not fit in 32 bits, while
  // the files hold no pixels.
  huge.size = {60000, 60000};
  for (const auto& [name, bytes] : {std::pair{"huge.kqi", WriteKqi(huge)},
                                    {"huge.tga", WriteTga(huge)},
                                    {"huge.dds", WriteDds(huge)},
                                    {"huge.psd", WritePsd(huge, 3, false)},
                                    {"negative.kqi", WriteKqi({{-1, -1}})},
                                    {"cut.png", FileBytes(kPng, kPng + 30)},
                                    {"empty.bmp", {}}}) {
    EXPECT_FALSE(Load(name, bytes).texture) << name;
  }
  // This reads the last log line, so empty.bmp has to stay the last case.
  EXPECT_EQ(log.Lines().back(), "*** ERROR *** empty.bmp Loadできませんでした。");

  FileBytes cut = WriteKqi(picture);
  // The 8 bytes are the last two pixels. A KQI cut short in its pixels still loads, with zeros for
  // what is missing.
  cut.resize(cut.size() - 8);
  EXPECT_THAT(Texels(Load("cut.kqi", cut)), ElementsAre(0xFF000000, 0x80112233, 0, 0));
}

TEST_F(Textures, LoadingIntoACellReleasesWhatItHeld) {
  SaveFile("a.kqi", WriteKqi(picture));
  SaveFile("b.kqi", WriteKqi(picture));
  ImageHandle& cell = KQ.ImageHandle[7];
  // This takes slot 0, so the cell under test gets slot 1 and a mix-up of cell and slot numbers
  // would show.
  EXPECT_EQ(LoadImage(KQ.ImageHandle[0], "b.kqi"), 0);
  EXPECT_EQ(LoadImage(cell, "a.kqi"), 1);
  const std::weak_ptr<platform::Texture> first = GetImageSlot(cell)->texture;
  for (int i = 0; i < 10; ++i) {
    // A failed load also empties the cell, and the next load takes slot 1 again. Without that
    // reuse the table would grow past its two slots over the ten rounds.
    EXPECT_EQ(LoadImage(cell, "missing.kqi"), kNoImage);
    EXPECT_EQ(LoadImage(cell, "a.kqi"), 1);
  }
  EXPECT_TRUE(first.expired());
  EXPECT_EQ(Scene.ImageTable.size(), 2);
  EXPECT_EQ(GetImageSize(cell), (Vector2{2, 2}));
  // A handle that is not in the table gives a zero size.
  EXPECT_EQ(GetImageSize(99), Vector2{});
}

// A file loaded the same way while it stands on disk as it did gives the texture that its last load gave, by
// whatever name, for as long as anything holds that; the memory budget counts it once. A file written since
// gives a texture of its own, and so does a load of another kind.
TEST_F(Textures, LoadsOfOneFileShareItsTextureWhileItStandsAsItDid) {
  const Bitmap other = {{3, 1}, {0xFF000001, 0xFF000002, 0xFF000003}};
  const std::tuple<const char*, const char*, FileBytes, FileBytes> cases[] = {
      {"a.kqi", "A.KQI", WriteKqi(picture), WriteKqi(other)},
      {"p/a.psd", "P/A.psd", WritePsd(picture, 4, true), WritePsd(other, 4, true)},
      {"a.png", "./A.png", WritePng(picture), WritePng(other)},
  };
  const size_t idle = platform::MemoryInUse();
  for (const auto& [name, alias, bytes, rewritten] : cases) {
    const LoadedTexture first = Load(name, bytes);
    ASSERT_TRUE(first.texture) << name;
    const size_t held = platform::MemoryInUse();
    // The alias differs in case or has a leading \"./\", and must still be recognised as the same
    // file.
    const LoadedTexture again = ImageLoad(alias);
    EXPECT_EQ(again.texture, first.texture) << name;
    EXPECT_EQ(again.info.width, 2) << name;
    EXPECT_EQ(platform::MemoryInUse(), held) << name;

    // The first texture is still held here, so getting another one shows that the rewritten file
    // was read again.
    const LoadedTexture anew = Load(name, rewritten);
    ASSERT_TRUE(anew.texture) << name;
    EXPECT_NE(anew.texture, first.texture) << name;
    EXPECT_EQ(anew.info.width, 3) << name;
  }
  // The textures went with the loop's variables, so remembering them for sharing does not keep
  // them alive.
  EXPECT_EQ(platform::MemoryInUse(), idle);

  // Both temporaries live until the end of the statement, so the second load finds the texture of
  // the first.
  EXPECT_EQ(ImageLoad("a.png").texture, LoadColorKeyedTexture("a.png").texture);
  SaveFile("kqi.kqi", WriteKqi(picture));
  // Both names lead to one file on disk, but the extension picks another kind of load, which
  // cannot read a KQI. Holding the first texture keeps it there to be handed out by mistake.
  std::filesystem::create_hard_link("kqi.kqi", "kqi.png");
  const LoadedTexture kqi = ImageLoad("kqi.kqi");
  EXPECT_TRUE(kqi.texture);
  EXPECT_FALSE(ImageLoad("kqi.png").texture);
}

// Model textures load on the loader thread while the main thread loads pictures.
TEST_F(Textures, LoadsOnSeveralThreadsAtOnceShareOneTexture) {
  SaveFile("wide.png",
           WritePng(PaintBitmap({1024, 512}, [](int x, int y) { return platform::MakeArgb(255, x, y, 0); })));
  const size_t idle = platform::MemoryInUse();
  std::vector<TexturePtr> textures(8);
  {
    // The threads join at the end of this block, before the results are read. Each one writes only
    // its own element, and the vector keeps its size meanwhile.
    std::vector<std::jthread> threads;
    threads.reserve(textures.size());
    for (TexturePtr& texture : textures)
      threads.emplace_back([&] { texture = ImageLoad("wide.png").texture; });
  }
  ASSERT_TRUE(textures[0]);
  EXPECT_THAT(textures, testing::Each(textures[0]));
  // The budget counts one texture, so no thread's load left a second copy held.
  EXPECT_EQ(platform::MemoryInUse() - idle, textures[0]->ByteSize());
}

// The cells keep slots of their own, and the picture goes with the last of them.
TEST_F(Textures, CellsThatLoadOneFileShareItsPicture) {
  SaveFile("a.kqi", WriteKqi(picture));
  const size_t idle = platform::MemoryInUse();
  // Slots are handed out in order from an empty table, so the slot number equals the cell number.
  for (int cell = 0; cell < 10; ++cell) EXPECT_EQ(LoadImage(KQ.ImageHandle[cell], "a.kqi"), cell);
  EXPECT_EQ(GetImageSlot(0)->texture, GetImageSlot(9)->texture);
  EXPECT_EQ(platform::MemoryInUse() - idle, GetImageSlot(0)->texture->ByteSize());
  const std::weak_ptr<platform::Texture> shared = GetImageSlot(0)->texture;
  // Nine of the ten cells let go, and the last one must still have its picture.
  for (int cell = 0; cell < 9; ++cell) ReleaseImage(KQ.ImageHandle[cell]);
  EXPECT_EQ(GetImageSize(KQ.ImageHandle[9]), (Vector2{2, 2}));
  ReleaseImage(KQ.ImageHandle[9]);
  EXPECT_TRUE(shared.expired());
  EXPECT_EQ(platform::MemoryInUse(), idle);
}

}  // namespace
}  // namespace kq::test
