/*
 * Checks how KQB files are read, loaded into slots and skinned. The first tests feed bytes
 * straight to `ReadKqb`; the fixture's tests save a file and go through `LoadKQB` into slot 3,
 * since `SkinKQBModels` works on the loaded models and leaves its result in `skinned`. `Arm` is
 * the common model, small enough for its bent positions to be worked out by hand.
 */
#include "anim/kqb_pose.h"
#include "anim/kqb_slots.h"
#include "core/frame_clock.h"
#include "core/numeric.h"
#include "platform/window/messages.h"
#include "support/damage.h"
#include "support/library_test.h"
#include "support/model_matchers.h"
#include "support/writers/animation_writer.h"
#include "support/writers/picture_writer.h"

namespace kq::test {
namespace {

using testing::ElementsAre;

// A shoulder at (100, 0) that turns by 90 degrees at frame 30, and an elbow 10 further out.
KQBModel Arm() {
  return {.vertices = {{105, 0}, {115, 0}, {115, 0}, {115, 0}},
          .skins = {{1}, {2}, {2, 0, 0.25f}, {2, 0, 0}},
          .polygons = {{.corners = {{0}, {1}, {2}}}},
          .groups = {{}},
          .bones = {{.keys = {{{.offset = {50, 50}}}}},
                    {.rest = {{100, 0}}, .keys = {{{}, {.frame = 30, .angle = 90}}}},
                    {.parent = 1, .rest = {{10, 0}}}}};
}

TEST(Kqb, ReadsEveryBlock) {
  ByteWriter out;
  // After the version come the counts of vertices, colours and uvs, and then the three arrays with
  // nothing between them. There is no count for the skins that follow, as each vertex has one.
  out.Text("KQB").Int32(2004000).Int16(1).Int16(1).Int16(2);
  out.Write(1.f, 2.f).Write(3.f, 4.f, 5.f, 6.f).Write(0.f, 0.f, 0.5f, 1.f);
  out.Int16(1).Int16(0).Write(0.25f, 0);
  out.Int16(1).Int32(1).Byte(1).Int16(0).Int16(0).Int16(1).Zeros(10).Int32(7);
  // An entry that is not in use is a bare 0 without a name; the motions below are written in the
  // same way.
  out.Int16(2).Write(0, 1).String("肌.bmp");
  out.Int32(1).String("body").Write(1, 9.f, 8.f, 7.f, 6.f, 3).Zeros(21);
  out.Write(0, 1, 0, 0);
  out.Write(2, 0, 1).String("wave").Int32(24);
  out.Int32(2).String("root").Zeros(24).Write(0, 0);
  // Each bone has a count of keys for each motion, used or not: none for motion 0 here, and one
  // for motion 1, at frame 6.
  out.String("arm").Write(0, 1.f, 2.f, 3.f, 4.f, 5.f).Write(0, 1, 6, 7.f, 8.f, 9.f, 10.f, 11.f);

  const KQBModel model = ReadKqb(out.bytes);
  EXPECT_THAT(model.vertices, ElementsAre(Vector2{1, 2}));
  EXPECT_THAT(model.colors, ElementsAre(Color{3, 4, 5, 6}));
  EXPECT_EQ(std::tie(model.skins.at(0).bone1, model.skins.at(0).weight), std::tuple(1, 0.25f));
  EXPECT_EQ(model.uvs.at(model.polygons.at(0).corners.at(0).uv), (Vector2{0.5f, 1}));
  // The group's number is kept as it was read, though the file has only one group.
  EXPECT_EQ(model.polygons[0].group, 7);
  EXPECT_EQ(model.textures.at(1).name, "肌.bmp");
  const KQBGroup& group = model.groups.at(0);
  EXPECT_EQ(std::tie(group.texture, group.color, group.drawMode), std::tuple(1, Color{9, 8, 7, 6}, 3));
  EXPECT_EQ(model.switches.vertexColors, 1);
  // The first motion is not in use and has no length in the file, so 60 is the default.
  EXPECT_EQ(std::tie(model.motions.at(0).frames, model.motions.at(1).frames), std::tuple(60, 24));
  const KQBBone& arm = model.bones.at(1);
  EXPECT_EQ(std::tie(arm.rest.position, arm.rest.angle, arm.rest.scale),
            std::tuple(Vector2{1, 2}, 3, Vector2{4, 5}));
  const KQBKey& key = arm.keys.at(1).at(0);
  EXPECT_EQ(std::tie(key.frame, key.offset, key.angle, key.scale),
            std::tuple(6, Vector2{7, 8}, 9, Vector2{10, 11}));
  // Writing the model again must give the same bytes, which also lets the other tests rely on
  // `WriteKqb` for their files.
  EXPECT_EQ(WriteKqb(model, 2004000), out.bytes);
}

TEST(Kqb, GroupsListTheUsedPolygonsThatAreLeft) {
  KQBModel content = Arm();
  content.groups.resize(2);
  // The first polygon names a missing vertex and is dropped, so the others move down by one. The
  // unused one and the one of group 2, which does not exist, keep their places at 1 and 3 but are
  // listed nowhere.
  content.polygons = {{.corners = {{99}}}, {.group = 1}, {.used = false}, {}, {.group = 2}, {.group = 1}};
  const KQBModel model = ReadKqb(WriteKqb(content));
  EXPECT_THAT(model.groups.at(0).polygons, ElementsAre(2));
  EXPECT_THAT(model.groups.at(1).polygons, ElementsAre(0, 4));
}

class KqbTest : public LibraryTest {
 protected:
  static KQBModel& Load(const KQBModel& model) {
    SaveFile("m.kqb", WriteKqb(model));
    EXPECT_TRUE(LoadKQB(3, "m.kqb"));
    return *LoadedKQBModel(3);
  }
  static std::vector<Vector3> Skinned(const KQBModel& model) {
    SkinKQBModels();
    std::vector<Vector3> points;
    for (const Vector2 point : model.skinned) points.push_back({point.x, point.y, 0});
    return points;
  }
};

TEST_F(KqbTest, VerticesFollowOneBoneOrTwo) {
  KQBModel& arm = Load(Arm());
  EXPECT_THAT(Skinned(arm), ElementsAre(IsAt(105, 0, 0), IsAt(115, 0, 0), IsAt(115, 0, 0), IsAt(115, 0, 0)));
  arm.frame = 30;
  // The weight is the first bone's share: 0.25 * (100, 15) + 0.75 * (115, 0) is (111.25, 3.75).
  // Bone 0 leaves a vertex where it is, in spite of its key's offset of (50, 50). A weight of 0
  // gives the vertex wholly to the first bone, so the last point equals the second.
  const auto bent = ElementsAre(IsAt(100, 5, 0), IsAt(100, 15, 0), IsAt(111.25f, 3.75f, 0), IsAt(100, 15, 0));
  EXPECT_THAT(Skinned(arm), bent);

  arm.frame = 0;
  // While the frame is held nothing is skinned anew, so the bent points stay although the clock is
  // back at 0.
  SetFrameHold(true);
  EXPECT_THAT(Skinned(arm), bent);
}

TEST_F(KqbTest, TheRestAngleOnlyMovesTheChildrensBindOrigins) {
  KQBModel content = Arm();
  content.bones[1].rest.angle = 90;
  const std::vector<Vector3> points = Skinned(Load(content));
  EXPECT_THAT(points[0], IsAt(105, 0, 0));
  // Bound at (100, -10), posed at (110, 0).
  EXPECT_THAT(points[1], IsAt(125, 10, 0));
}

TEST_F(KqbTest, LoadsUsedTexturesInThePlatformsFormatsOnly) {
  SaveFile("a.bmp", WriteBmp(SolidBitmap({3, 5}, 0xFFFF0000)));
  SaveFile("a.kqi", WriteKqi(SolidBitmap({3, 5}, 0xFFFF0000)));
  const KQBModel& model = Load({.textures = {{}, {true, "a.bmp"}, {true, "a.kqi"}}});
  EXPECT_EQ(model.textures[1].size, (platform::Size{3, 5}));
  // Covers an index on either side of the list, the unused entry 0, and the KQI picture, which
  // gets no texture.
  for (int texture = -1; texture <= 3; ++texture)
    EXPECT_EQ(model.TextureOf({.texture = texture}) != nullptr, texture == 1);
}

TEST_F(KqbTest, AUserWhoWaitsGoesBeforeThePicturesThatAreLeft) {
  const platform::Message close = {platform::MessageId::Close};
  SaveFile("a.bmp", WriteBmp(SolidBitmap({3, 5}, 0xFFFF0000)));
  const KQBModel content = {.textures = {{}, {true, "a.bmp"}}};
  // With a message waiting, the model is still loaded but its picture is given up, and the entry
  // is emptied. The message must still be in the queue afterwards; `PeekMessage` then takes it
  // out, so the second load gets its texture.
  platform::PostMessage(close);
  EXPECT_THAT(Load(content).textures[1], testing::FieldsAre(false, "", platform::Size{}, nullptr))
      << "names nothing";
  EXPECT_EQ(platform::PeekMessage(), close);
  EXPECT_NE(Load(content).textures[1].texture, nullptr);
}

TEST_F(KqbTest, RefusedFilesAreReportedAndLeaveTheSlotAlone) {
  const KQBModel* model = &Load(Arm());
  SaveFile("tag", WriteKqv({}));
  SaveFile("old", WriteKqb({}, 2003999));
  SaveFile("new", WriteKqb({}, 2004021));
  for (const char* file : {"", "gone", "tag", "old", "new"}) EXPECT_FALSE(LoadKQB(3, file));
  // Five files are refused but four dialogs are shown: the file that does not exist is refused
  // silently.
  EXPECT_THAT(dialogs.texts,
              ElementsAre("ファイル名が指定されていません。", "tag は、KQB形式ではありません。",
                          "KQB形式のバージョンが古いので\n読み込むことができません。\n\nold",
                          "KQB形式のバージョンが新しいので\n読み込むことができません。\n最新版へバージョンア"
                          "ップして下さい。\n\nnew"));
  // The file is good, so it is the slot's number that is refused.
  EXPECT_FALSE(LoadKQB(32, "m.kqb"));

  SaveFile("between", WriteKqb({}, 2004010));
  // For a version between the two limits the result depends on the slot: false for 4, which has
  // held nothing, and true for 3, which goes on holding its model.
  EXPECT_FALSE(LoadKQB(4, "between"));
  EXPECT_TRUE(LoadKQB(3, "between"));
  EXPECT_EQ(LoadedKQBModel(3), model);
}

TEST_F(KqbTest, EveryDamagedFileCanBeSkinnedAndDrawn) {
  KQBModel& model = Load(Arm());
  EXPECT_EQ(model.polygons.size(), 1U) << "it needs neither colours nor uvs";
  ForEachDamagedCopy(WriteKqb(Arm()), kFormatHeaderBytes, [&](const FileBytes& file) {
    // Assigned into the loaded model, so that `SkinKQBModels` finds the damaged content in its
    // slot.
    model = ReadKqb(file);
    SkinKQBModels();
    for (const KQBPolygon& polygon : model.polygons) {
      ASSERT_LE(polygon.corners.size(), 4U);
      for (const KQBCorner& corner : polygon.corners) {
        // Each corner that survives reading must lead to existing entries in all three arrays,
        // even though `Arm` itself brings no colours or uvs.
        ASSERT_TRUE(HasIndex(model.skinned, corner.vertex) && HasIndex(model.colors, corner.color) &&
                    HasIndex(model.uvs, corner.uv));
      }
    }
  });
}

}  // namespace
}  // namespace kq::test
