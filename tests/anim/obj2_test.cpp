/*
 * Covers KQA figures from bytes to the finished pose. The Kqa tests call ReadKqa on streams and
 * check its limits, the Obj2Pose tests compute poses without a device, and the Obj2Test fixture
 * loads files into the library's object table. UpdateObj2Pose turns the current frame into a pose
 * for each part, and BuildObj2Matrices then chains these poses through the parents, so the two
 * have to run in that order.
 */
#include "anim/obj2_pose.h"
#include "anim/obj2_table.h"
#include "platform/window/messages.h"
#include "support/damage.h"
#include "support/device_test.h"
#include "support/model_matchers.h"
#include "support/writers/animation_writer.h"
#include "support/writers/picture_writer.h"

namespace kq::test {
namespace {

using platform::Point;
using testing::ElementsAre;

std::vector<int> Parents(const Obj2& object) {
  std::vector<int> parents;
  for (const Obj2Part& part : object.parts) parents.push_back(part.parent);
  return parents;
}

TEST(Kqa, ReadsJointedFigures) {
  for (const int version : {2004000, 2004050}) {
    ByteWriter out;
    // The pivot is the first and the fifth of the eight numbers after the image name. The nines
    // mark values that must not end up in it.
    out.Text("KQA").Write(version, 1).String("腕.b").Write(3, 9, 9, 9, 4, 9, 9, 9);
    out.Write(3, 1).String("walk").Write(30, 0, 1).String("spare").Int32(99);
    out.Write(3, 0, 1);
    // Part names are stored from 2004050 on, and the older version leaves the name empty.
    if (version == 2004050) out.String("arm");
    // The key holds frame 5, then after one more number position 1 and 2, rotation 3, scale 4 and
    // 5, image 6 and the colour 7 to 10.
    out.Write(1, 1, 5, 1, 1.f, 2.f, 3.f, 4.f, 5.f, 6, 7, 8, 9, 10, 0, 0);

    const Obj2 object = ReadKqa(out.bytes);
    EXPECT_EQ(object.images.at(0).name, "腕.b");
    EXPECT_EQ(object.images.at(0).pivot, (Point{3, 4}));
    ASSERT_EQ(object.motions.size(), 1U);
    EXPECT_EQ(object.motions[0].length, 30);
    ASSERT_THAT(Parents(object), ElementsAre(0, 0, 1));
    EXPECT_EQ(object.parts[1].motions.at(0).size(), 1U);
    EXPECT_EQ(object.parts[2].name, version == 2004050 ? "arm" : "");
    const Obj2Key& key = object.parts[2].motions.at(0).at(0);
    EXPECT_EQ(std::tie(key.frame, key.position, key.rotation, key.scale, key.image),
              std::tuple(5, Vector2{1, 2}, 3, Vector2{4, 5}, 6));
    EXPECT_THAT(key.color, ElementsAre(7, 8, 9, 10));
  }
}

TEST(Kqa, ReadsFlipBooks) {
  ByteWriter out;
  out.Text("KQA").Write(2003000, 3, 0).String("a").String("b").Write(24, 3, 0, 0, 8, 1, 16, 2);
  const Obj2 object = ReadKqa(out.bytes);
  EXPECT_EQ(object.images.at(1).name, "b");
  EXPECT_EQ(object.motions[0].length, 24);
  const auto shows = [](int image) { return testing::Field(&Obj2Key::image, image); };
  // The file's image numbers count from one and 0 is kept, so 0, 1 and 2 become images 0, 0 and 1.
  EXPECT_THAT(object.parts.at(1).motions[0], ElementsAre(shows(0), shows(0), shows(1)));
}

TEST(Kqa, CutsListsToSizeAndParentsToATree) {
  Obj2 object = {.images = {40, {"picture"}}, .parts = {}};
  for (const int parent : {0, 2, 1, 3, 2, -1, 9, 4, 0, 0})
    object.parts.push_back({.parent = parent, .motions = {Obj2PartMotion(12)}});
  const Obj2 read = ReadKqa(WriteKqa(object));
  EXPECT_EQ(read.images.size(), 32U);
  // Eight of the ten parts are kept. Parts 1 and 2 name each other, and the ring is broken at part
  // 1. Part 3 names itself, 5 names -1 and 6 names 9, so all three go to 0. The valid links of
  // parts 4 and 7 stay.
  EXPECT_THAT(Parents(read), ElementsAre(0, 0, 1, 0, 2, 0, 0, 4));
  EXPECT_EQ(read.parts[7].motions[0].size(), 8U);
}

TEST(Kqa, EveryDamagedFileCanBePosed) {
  Obj2 object = {.images = {{"a"}}, .parts = {{}, {.motions = {{{}, {.frame = 9}}}}, {.parent = 1}}};
  for (const int version : {kKqa2003000, kKqa2004050}) {
    object.version = version;
    ForEachDamagedCopy(WriteKqa(object), kFormatHeaderBytes, [](const FileBytes& file) {
      Obj2 read = ReadKqa(file);
      // Runs both steps that follow reading, so that a bad index or link that got through would
      // show up here.
      UpdateObj2Pose(read);
      BuildObj2Matrices(read);
      EXPECT_FALSE(read.ShownImage(0));
    });
  }
}

TEST(Obj2Pose, MotionsAreClosedLoops) {
  Obj2 object = {.motions = {{.length = 30}}};
  object.parts[1].motions[0] = {{.frame = 5, .position = {0, 0}, .image = 1},
                                {.frame = 15, .position = {128, 0}, .image = 2}};
  const struct {
    int frame;
    float x;
    int image;
  } cases[] = {{5, 0, 1}, {10, 64, 1}, {15, 128, 2}, {25, 64, 2}, {0, 20, 2}};
  for (const auto [frame, x, image] : cases) {
    object.frame = frame;
    UpdateObj2Pose(object);
    EXPECT_FLOAT_EQ(object.parts[1].pose.position.x, x) << frame;
    EXPECT_EQ(object.parts[1].pose.image, image) << frame;
  }
}

TEST(Obj2Pose, ColoursThatOvershootAreClampedAndAPartWithoutKeysIsHidden) {
  Obj2 object = {.parts = {{.motions = {Obj2PartMotion()}}, {}}, .frame = 15};
  const std::array<int32_t, 4> outer = {0, 255, 10, 20}, inner = {255, 0, 10, 20};
  object.parts[1].motions[0] = {{.frame = 0, .color = outer},
                                {.frame = 10, .color = inner},
                                {.frame = 20, .color = inner},
                                {.frame = 30, .color = outer}};
  UpdateObj2Pose(object);
  // Midway between the inner keys the spline gives (9 * 255 + 9 * 255) / 16 = 287 for the first
  // channel and -510 / 16 = -32 for the second. They are clamped to 255 and 0, as an overflow
  // would spill into the neighbouring channels. The fourth channel, 20, becomes the top byte 0x14.
  EXPECT_EQ(object.parts[1].pose.color, 0x14FF000AU);
  EXPECT_FALSE(object.parts[0].pose.visible);
}

class Obj2Test : public DeviceTest {
 protected:
  Obj2Test() { SaveFile("a.bmp", WriteBmp(SolidBitmap({5, 8}, 0xFFFF0000))); }

  // Meant for content that loads, because the result of GetObj2 is dereferenced unchecked.
  static Obj2& Load(const Obj2& object) {
    SaveFile("o.kqa", WriteKqa(object));
    return *GetObj2(Obj2_Load(KQ.DataFolder, "o.kqa"));
  }
};

TEST_F(Obj2Test, OnlyTheNewestVersionKeepsItsPivots) {
  for (const int version : {kKqa2003000, kKqa2004000, kKqa2004050}) {
    const Obj2& object = Load({.version = version, .images = {{"a.bmp", {1, 1}}, {"gone.bmp", {1, 1}}}});
    // Older versions get the middle of the picture instead: 5 by 8 pixels give 2 and 4, rounded
    // down. A picture that cannot be loaded gets 16 and 16.
    EXPECT_EQ(object.images.at(0).pivot, (version == kKqa2004050 ? Point{1, 1} : Point{2, 4}));
    EXPECT_EQ(object.images.at(1).pivot, (version == kKqa2004050 ? Point{1, 1} : Point{16, 16}));
    EXPECT_EQ(object.images[0].name, KQ.DataFolder + "\\a.bmp");
  }
}

TEST_F(Obj2Test, APartShowsOnlyAnImageThatHasATexture) {
  Obj2 content = {.images = {{"a.bmp"}, {"gone.bmp"}}, .parts = {{}}};
  // In order: a good image, one whose file does not exist, one past the end of the list, a
  // negative one, and a hidden key.
  for (const Obj2Key& key : {Obj2Key{}, {.image = 1}, {.image = 2}, {.image = -1}, {.visible = 0}})
    content.parts.push_back({.motions = {{key}}});
  const Obj2& object = Load(content);
  UpdateAllObj2();
  EXPECT_EQ(object.ShownImage(1), 0);
  for (int part = 2; part <= 5; ++part) EXPECT_FALSE(object.ShownImage(part)) << part;
}

TEST_F(Obj2Test, APartFollowsItsParentWhereverThatStandsInTheList) {
  Obj2& object = Load({.images = {{"a.bmp"}},
                       .parts = {{},
                                 {.parent = 2, .motions = {{{.position = {10, 0}, .scale = {2, 2}}}}},
                                 {.motions = {{{.position = {100, 0}, .rotation = 90}}}}}});
  UpdateObj2Pose(object);
  BuildObj2Matrices(object);
  // The part's own pose comes first: 1 is scaled to 2 and moved to 12. Its parent then turns that
  // by 90 degrees onto y and moves it by 100 in x. The parent stands later in the list, so going
  // through the parts in order would not be enough.
  EXPECT_THAT(TransformPoint({1, 0, 0}, object.renderData.world[1]), IsAt(100, 12, 0));
}

TEST_F(Obj2Test, AUserWhoWaitsGoesBeforeThePicturesThatAreLeft) {
  const platform::Message close = {platform::MessageId::Close};
  log.PostWhenLogged("cue.bmp", {close});
  const Obj2& object = Load({.images = {{"cue.bmp"}, {"a.bmp"}}});
  EXPECT_THAT(object.renderData.imageInfo, testing::SizeIs(1));
  EXPECT_EQ(object.images[1].name, "") << "names nothing";
  EXPECT_EQ(platform::PeekMessage(), close);
  // Taking the close out of the queue lets the same content load in full this time.
  EXPECT_NE(Load({.images = {{"cue.bmp"}, {"a.bmp"}}}).renderData.imageInfo.at(1).texture, nullptr);
}

TEST_F(Obj2Test, RefusedFilesAreReportedAndLeaveADefaultObject) {
  SaveFile("tag", WriteKqv({}));
  SaveFile("old", WriteKqa({.version = 2002999}));
  SaveFile("new", WriteKqa({.version = 2004051}));
  // The versions lie just outside the accepted range on either side. A file that cannot be opened
  // is logged without a dialog, which is why three texts follow from four files.
  for (const char* file : {"gone", "tag", "old", "new"}) EXPECT_EQ(Obj2_Load(".", file), -1);
  EXPECT_THAT(dialogs.texts,
              ElementsAre(".\\tag は、KQA形式ではありません。",
                          "KQA形式のバージョンが古いので\n読み込むことができません。\n\n.\\old",
                          "KQA形式のバージョンが新しいので\n読み込むことができません。\n最新版へバージョンア"
                          "ップして下さい。\n\n.\\new"));
  EXPECT_THAT(log.Lines(), testing::Contains(".\\gone を開くことができませんでした。"));

  const Obj2& unknown = Load({.version = 2004020, .images = {{"a.bmp"}}});
  // The four refused loads returned -1 but still took up objects 0 to 3. A version between the
  // known ones loads as an empty object.
  EXPECT_EQ(unknown.id, 4);
  EXPECT_TRUE(unknown.images.empty());
}

TEST_F(Obj2Test, SlotsAreReusedAndReleasedObjectsMakeTheOthersMoveDown) {
  for (int i = 0; i < 3; ++i) Obj2_Create();
  // An object that is not in use keeps its place until the next creation takes it, while a
  // released one is removed from the table.
  GetObj2(1)->inUse = false;
  EXPECT_EQ(Obj2_Create(), 1);

  const Obj2* last = GetObj2(2);
  GetObj2(0)->renderData.released = GetObj2(1)->renderData.released = true;
  DeleteReleasedObj2();
  EXPECT_EQ(Obj2Count(), 1);
  // The pointer stays valid when the table closes up. Just the index and the id change, so an id
  // must not be kept across this call.
  EXPECT_EQ(GetObj2(0), last);
  EXPECT_EQ(last->id, 0);
}

}  // namespace
}  // namespace kq::test
