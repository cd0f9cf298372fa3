/*
 * Checks the .kqp reader against one file laid out by hand and against files the writer makes in
 * each version. Most tests go through Read, which runs ReadKqp and then SanitizeModel3, so what
 * they expect of bad indexes is the work of both together. The damage test at the end goes through
 * the library instead and draws the models. Older versions lack some fields, and those must come
 * out as defaults.
 */
#include "model/formats/kqp.h"

#include <random>

#include "core/library_state.h"
#include "model/motions.h"
#include "model/sanitize.h"
#include "model_fixture.h"
#include "support/writers/kqp_writer.h"
#include "support/writers/picture_writer.h"

namespace kq::test {
namespace {

using Kqp = LibraryTest;

// In ascending order. The comparisons with version in the tests below mark where a field first
// appears in the file.
constexpr int kVersions[] = {2004002, 2005000, 2006000, 2008000, 2009000};

Model3 Read(const FileBytes& file) {
  Model3 model;
  // Expects a good header, but goes on after a failure, so the caller then sees an empty or
  // partial model.
  EXPECT_EQ(ReadKqp(file, model), HeaderFault::None);
  SanitizeModel3(model);
  return model;
}

// Has something in every section of the file.
Model3 RichModel() {
  Model3 model = ArmModel();
  AddFace(model, {{0, 0, 0}, {1, 1, 1}}, {.group = 1});
  FillSubMeshes(model);
  model.displacementTexture = AddTexture(model, "表.kqi");
  model.subdivisionPasses = 1;
  model.outline = true;
  model.skins[0] = {.bone0 = 2, .bone1 = 1, .AutoSkinFlag = true, .weight = 0.25f};
  Model3Group& group = model.groups[1];
  group.name = "ソ";
  group.kept.mark = 3;
  group.Mirror = group.SpecularPassGroup = group.AlphaTestSwitch = true;
  group.AlphaReference = 77;
  AddMotion(model, {"走る", 24, false, 0});
  // The second key changes the texture at frame 9, so both the number of keys and their content
  // have something to lose.
  model.motions[1].groupTracks[1].keys = {{.frame = 0}, {.frame = 9, .texture = 1}};
  model.bones[2].name = "腕";
  return model;
}

TEST_F(Kqp, ReadsAFileLaidOutByHand) {
  ByteWriter out;
  // Three letters and the version, then the counts of positions, normals, colours and uvs.
  out.Text("???").Int32(2008000).Int32(1).Int32(1).Int32(1).Int32(1);
  out.Write(1.f, 2.f, 3.f).Write(0.f, 1.f, 0.f).Write(9.f, 8.f, 7.f, 6.f).Write(0.5f, 0.75f);
  // The skin: two bones, the weight and the flag. Any flag other than 0 counts as set, here 7.
  out.Byte(1).Byte(0).Float(0.25f).Byte(7);
  // One face with a single corner, which is why the group lists it among its points and lines.
  out.Int16(1).Byte(1).Zeros(16).Int32(0);
  // Three textures, each with a state first. State 0 has no name after it, 2 has a name but is not
  // in use, and 1 is in use.
  out.Int16(3).Int32(0).Int32(2).String("idle").Int32(1).String("b.png").Int16(0).Float(2);
  out.Int32(1).String("肌").Int32(2).Write(1.f, 2.f, 3.f, 4.f).Int32(3).Byte(5).Zeros(16);
  out.Write(1, 44, 2, 1, 10, 20, 30);
  out.Byte(0).Zeros(5).Byte(1).Zeros(9).Byte(1).Int16(2).Zeros(11).Float(6);
  out.Write(0, 1, 0, 1.5f).Int16(2);
  out.Int32(1).Int32(0).Int32(1).Int32(12).Int16(0).Int16(2).Zeros(16).String("歩く").Int32(48);
  out.Int32(2).String("根").Zeros(44).Int32(0);
  out.String("腕").Int32(0).Write(4.f, 5.f, 6.f).Zeros(28).Int32(1).Int32(8).Write(7.f, 0.f, 0.f).Zeros(28);
  out.Byte(1).Int16(128).Byte(0).Int16(0);

  const Model3 model = Read(out.bytes);
  EXPECT_EQ(model.uvs.at(0), (Vector2{0.5f, 0.75f}));
  EXPECT_EQ(model.skins.at(0), (VertexSkin{.bone0 = 1, .AutoSkinFlag = true, .weight = 0.25f}));
  EXPECT_FALSE(model.textures.at(1).used);
  EXPECT_EQ(model.textures.at(2).name, "b.png");
  const Model3Group& group = model.groups.at(0);
  EXPECT_THAT(group.pointsAndLines, ElementsAre(0));
  EXPECT_EQ(group.DrawMode, DrawMode::Flat);
  EXPECT_TRUE(group.DoubleSided && group.SpecularEnable && group.SpecularPassGroup && group.BumpSwitch);
  EXPECT_FALSE(group.Mirror || group.TextureSwitch);
  EXPECT_THAT(group.SpecularColour, ElementsAre(10, 20, 30));
  EXPECT_EQ(group.BumpTexture, 2);
  EXPECT_EQ(group.kept.factors[3], 6);
  EXPECT_EQ(group.AlphaReference, 128);
  EXPECT_EQ(std::tuple(model.lighting, model.VertexColourSwitch, model.outlineWidth),
            std::tuple(0, true, 1.5f));
  const Model3Motion& motion = model.motions.at(0);
  EXPECT_EQ(std::tuple(motion.name, motion.length, motion.loop, motion.nextMotion),
            std::tuple("歩く", 48, false, 0));
  EXPECT_THAT(motion.groupTracks[0].keys, ElementsAre(GroupTrackKey{.frame = 12, .texture = 2}));
  EXPECT_THAT(model.bones.at(1).pivot, IsAt(4, 5, 6));
  EXPECT_THAT(model.bones[1].tracks.at(0).at(0).translation, IsAt(7, 0, 0));
}

TEST_F(Kqp, EachVersionGivesWhatItHasRoomFor) {
  const Model3 source = RichModel();
  for (const int version : kVersions) {
    SCOPED_TRACE(version);
    const FileBytes file = WriteKqp(source, version);
    const Model3 model = Read(file);
    EXPECT_EQ(model.version, version);
    EXPECT_EQ(model.positions, source.positions);
    EXPECT_EQ(model.skins, source.skins);
    EXPECT_EQ(model.faces.at(1).corners, source.faces[1].corners);
    EXPECT_EQ(model.textures.at(1).name, "表.kqi");
    EXPECT_EQ(model.groups.at(1).name, "ソ");
    EXPECT_TRUE(model.groups[1].Mirror && model.outline);

    // The first version has no bone names, tracks or motions, so the defaults stand in.
    EXPECT_EQ(model.bones.at(2).name, version >= 2005000 ? "腕" : "ボーン_02");
    EXPECT_EQ(model.bones[2].tracks.at(0), version >= 2005000 ? source.bones[2].tracks[0] : BoneTrack(2));
    EXPECT_EQ(model.motions.back().name, version >= 2005000 ? "走る" : "モーション名");
    EXPECT_EQ(model.RenderMode, version >= 2006000 ? RenderMode::Displaced : RenderMode::IndexedBuffers);
    EXPECT_EQ(model.subdivisionPasses, version >= 2006000 ? 1 : 4);
    EXPECT_THAT(GroupTrackOf(model.motions.back(), 1).keys, SizeIs(version >= 2006000 ? 2 : 0));
    // Only version 2006000 loses the mark and gives the default 10. The versions before and after
    // it keep the 3.
    EXPECT_EQ(model.groups[1].kept.mark, version == 2006000 ? 10 : 3);
    EXPECT_EQ(model.groups[1].AlphaReference, version >= 2008000 ? 77 : 1);
    // The source does not loop. Files before 2008000 cannot say so and give the default, which is
    // true.
    EXPECT_EQ(model.motions.back().loop, version < 2008000);
    EXPECT_THAT(model.groups[0].subMesh.faces, SizeIs(version >= 2009000 ? 4 : 0));
  }
}

TEST_F(Kqp, WhatExceedsACapacityIsPassedOver) {
  Model3 source = QuadModel();
  // Only four corners can be kept, but the reader must still pass over all six to find the next
  // field.
  source.faces[0].cornerCount = 6;
  SetGroupCount(source, 300);
  source.textures.resize(300);
  SetBoneCount(source, 200);
  source.motions[0].groupTracks[0].keys.resize(20);
  source.motions[0].loop = false;
  // The groups' sub-meshes share one capacity.
  for (const int group : {0, 1}) {
    GroupSubMesh& mesh = source.groups[group].subMesh;
    mesh.positions.resize(3);
    mesh.normals.resize(3);
    mesh.colours.resize(3);
    mesh.uvs.resize(3);
    // The two groups ask for 130,020 faces together, 20 more than the 130,000 expected below.
    mesh.faces.assign(PolygonCapacity + 10, {.cornerCount = 3});
  }

  const Model3 model = Read(WriteKqp(source));
  EXPECT_EQ(model.groups.at(0).subMesh.faces.size() + model.groups.at(1).subMesh.faces.size(),
            2 * PolygonCapacity);
  EXPECT_EQ(model.faces.at(0).cornerCount, 4);
  EXPECT_THAT(model.groups, SizeIs(256));
  EXPECT_THAT(model.textures, SizeIs(256));
  EXPECT_THAT(model.bones, SizeIs(128));
  EXPECT_THAT(model.motions[0].groupTracks[0].keys, SizeIs(16));
  // Reading this field correctly shows that everything above the capacities was skipped by its
  // exact length. One byte too many or too few would have shifted it.
  EXPECT_FALSE(model.motions[0].loop) << "the file's last field";
}

TEST_F(Kqp, IndexesOutOfRangeAreDroppedOrBounded) {
  Model3 source = GridModel(3, 1);
  // The grid has 4 * 2 = 8 positions, so 8 is one past the last, and the face is dropped.
  source.faces[0].corners[3].position = 8;
  // There is only group 0, so this face is dropped as well.
  source.faces[1].group = 1;
  // Here the position is good and only the other indexes are bad, so the face stays, with a zero
  // normal, full colour and zero uv in their place.
  source.faces[2].corners[0] = {.position = 2, .normal = -1, .colour = 8, .uv = 1 << 30};
  source.skins[0] = {.bone0 = 200, .bone1 = 1};
  source.groups[0].texture = 5;
  // A bone that is its own parent would make a walk up the bones endless.
  source.bones[1].parent = 1;
  // A model must have at least one motion, so an empty list is filled with a default of length 60.
  source.motions.clear();

  const Model3 model = Read(WriteKqp(source));
  ASSERT_THAT(model.faces, SizeIs(1));
  const FaceCorner corner = model.faces[0].corners[0];
  EXPECT_EQ(model.normals.at(corner.normal), Vector3{});
  EXPECT_EQ(model.colours.at(corner.colour), kFullColour);
  EXPECT_EQ(model.uvs.at(corner.uv), Vector2{});
  EXPECT_EQ(model.skins[0], (VertexSkin{.bone1 = 1}));
  EXPECT_EQ(model.groups[0].texture, 0);
  EXPECT_EQ(model.bones[1].parent, 0);
  EXPECT_EQ(model.motions.at(0).length, 60);
  EXPECT_THAT(BoneTrackOf(model.bones[1], 0), IsEmpty());
}

// Tracks cost what the file holds of them: none for a motion of the second version, a few bytes for those of
// later ones, and default keys one full track and a share of the file's bytes.
TEST_F(Kqp, TracksAreMadeOnlyAsTheFileHoldsThem) {
  Model3 source = QuadModel();
  SetGroupCount(source, kMaxGroups);
  AppendDefaultMotions(source.motions, 64);
  // A track for every group, but only number 1 has a key. Reading needs tracks 0 and 1 and no
  // more.
  source.motions[3].groupTracks.assign(kMaxGroups, {});
  source.motions[3].groupTracks[1].keys = {{.frame = 5}};
  const Model3 motions = Read(WriteKqp(source, kKqpWithMotions));
  ASSERT_THAT(motions.motions, SizeIs(64));
  EXPECT_TRUE(
      std::ranges::all_of(motions.motions, [](const Model3Motion& m) { return m.groupTracks.size() <= 1; }));
  const Model3 tracks = Read(WriteKqp(source));
  EXPECT_THAT(tracks.motions[3].groupTracks, SizeIs(2));
  EXPECT_THAT(GroupTrackOf(tracks.motions[3], 1).keys, SizeIs(1));
  EXPECT_THAT(tracks.motions[4].groupTracks, IsEmpty());

  Model3 bones = QuadModel();
  SetBoneCount(bones, kMaxBones);
  for (Model3Bone& bone : bones.bones) bone.tracks = {BoneTrack(1000)};
  const FileBytes file = WriteKqp(bones, kKqpFirst);
  size_t keys = 0;
  for (const Model3Bone& bone : Read(file).bones) keys += BoneTrackOf(bone, 0).size();
  // A full track for every bone would be kMaxBones * 1000 keys. The limit grows with the size of
  // the file, so a small file cannot ask for much memory.
  EXPECT_LE(keys, 1024 + file.size() / 4);
  EXPECT_THAT(Read(file).bones[0].tracks.at(0), SizeIs(1000));
}

TEST_F(Kqp, AShortFileGivesWhatWasRead) {
  FileBytes file = WriteKqp(GridModel(2, 1));
  // Letters and version take 7 bytes, four counts 16, six vertices 55 each and the face count 4,
  // together 357. A face is its corner count, four corners of four ints and its group, 69 bytes.
  constexpr size_t kUpToTheFaces = 7 + 16 + 6 * (12 + 12 + 16 + 8 + 7) + 4, kFaceBytes = 1 + 64 + 4;
  // 357 + 138 - 1 = 494 bytes, so the second face lacks its last byte and must not be kept.
  file.resize(kUpToTheFaces + 2 * kFaceBytes - 1);
  const Model3 model = Read(file);
  EXPECT_THAT(model.positions, SizeIs(6));
  EXPECT_THAT(model.faces, SizeIs(1));
  // Bones and lighting come after the faces in the file, so these are the defaults.
  EXPECT_THAT(model.bones, SizeIs(2));
  EXPECT_EQ(model.lighting, 1);
}

void LoadAndPlayInEveryMode(const FileBytes& file) {
  SaveFile("damaged.kqp", file);
  Model3& model = *GetModel3(Model3_Load(kNoModel, "damaged.kqp"));
  // Each pass turns a quad into four, and a damaged byte may ask for many passes, which would take
  // too long here.
  model.subdivisionPasses = std::min(model.subdivisionPasses, 2);
  for (int mode = 0; mode <= 9; ++mode) {
    SetModel3RenderMode(&model, static_cast<RenderMode>(mode));
    SelectModel3Motion(&model, mode % 2);
    // The frame moves on with the mode, from 0 to 63, so different parts of the motions are
    // played.
    ShowFrame(model, 7 * mode);
  }
  FreeModel3(model.id);
}

TEST_F(Kqp, NoDamageMakesAModelUnsafe) {
  // The displacement texture of RichModel, so that the displaced mode has a picture to work with.
  SaveFile("表.kqi", WriteKqi(SolidBitmap({3, 3}, 0xFF808080)));
  // The default seed is the same in each run, so a failure can be repeated.
  std::minstd_rand random;
  for (const int version : kVersions) {
    const FileBytes file = WriteKqp(RichModel(), version);
    // Starts behind the header, since a damaged header would end the load before the sections are
    // read. Steps of 1 to 4 bytes keep the number of loads down.
    for (size_t at = kFormatHeaderBytes; at < file.size(); at += 1 + random() % 4) {
      FileBytes damaged = file;
      damaged[at] = std::array{0x00, 0x7F, 0x80, 0xFF}[random() % 4];
      LoadAndPlayInEveryMode(damaged);
      // Cuts the file just before the changed byte, so this second load tests a short file with no
      // other damage.
      damaged.resize(at);
      LoadAndPlayInEveryMode(damaged);
    }
  }
}

}  // namespace
}  // namespace kq::test
