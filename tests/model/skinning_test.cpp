#include "model/skinning.h"

#include "model_fixture.h"

namespace kq::test {
namespace {

using Skinning = LibraryTest;

// In `ArmModel`: the top left corner of the upper quad, and where it is at frame 30.
constexpr int kTip = 4;
constexpr Vector3 kTipAtRest = {-0.5f, 4, 0};
constexpr Vector3 kTipTurned = {-2, 1.5f, 0};

// The same arm, turning about y so that its normals change too.
Model3 TwistingArm() {
  Model3 model = ArmModel();
  model.bones[2].tracks[0][1].rotation = Turn({0, 1, 0}, 90);
  return model;
}

TEST_F(Skinning, AWeightBlendsOrPicksOneBone) {
  const BoneMatrixSet bones[] = {{.pose = MatrixTranslation({4, 0, 0})},
                                 {.pose = MatrixTranslation({0, 8, 0})}};
  const auto skinned = [&](float weight, UnblendedBone unblended) {
    const Vector3 origin;
    const VertexSkin skin = {.bone0 = 0, .bone1 = 1, .weight = weight};
    Vector3 result;
    SkinPalette(bones).Skin({&origin, 1}, {&skin, 1}, unblended, {&result, 1});
    return result;
  };
  EXPECT_THAT(skinned(0.25f, UnblendedBone::First), IsAt(1, 6, 0));
  EXPECT_THAT(skinned(1, UnblendedBone::Second), IsAt(4, 0, 0));
  for (const float weight : {0.f, -1.f, 2.f, NAN}) {
    EXPECT_THAT(skinned(weight, UnblendedBone::First), IsAt(4, 0, 0));
    EXPECT_THAT(skinned(weight, UnblendedBone::Second), IsAt(0, 8, 0));
  }
}

TEST_F(Skinning, EachModeMovesWhatItDrawsFrom) {
  const std::pair<int, Vector3 (*)(const Model3&)> tips[] = {
      {0, [](const Model3& m) { return m.skinnedPositions[kTip]; }},
      {1, [](const Model3& m) { return DataOf(m).TriangleListMesh->groups[0].vertices[6].position; }},
      {2, [](const Model3& m) { return BufferVertices(m)[6].position; }},
      {3, [](const Model3& m) { return BufferVertices(m)[kTip].position; }},
      {4, [](const Model3& m) { return BufferVertices(m)[kTip].position; }},
      {6, [](const Model3& m) { return m.skinnedPositions[kTip]; }},
      {9, [](const Model3& m) { return DataOf(m).IndexedArrayMesh->groups[0].vertices[kTip].position; }}};
  for (const auto& [mode, tip] : tips) {
    SCOPED_TRACE(mode);
    Model3& model = AddInMode(ArmModel(), static_cast<RenderMode>(mode));
    model.currentFrame = 30;
    UpdateModelsPerFrame();
    EXPECT_THAT(tip(model), IsAt(kTipAtRest));
    ShowFrame(model, 30);
    EXPECT_THAT(tip(model), IsAt(kTipTurned));
  }
}

TEST_F(Skinning, ShadowsOutlinesAndLinesFollowInTheModesThatDrawFromCopies) {
  void (*const readers[])(Model3&) = {[](Model3& m) { m.ShadowKind = ShadowKind::Planar; },
                                      [](Model3& m) { m.ShadowKind = ShadowKind::TurnedPlanar; },
                                      [](Model3& m) { m.outline = true; },
                                      [](Model3& m) { AddFace(m, {Vector3{}}, {.group = 1}); }};
  for (const RenderMode mode :
       {RenderMode::IndexedBuffers, RenderMode::SubMeshBuffers, RenderMode::BoneEffect}) {
    Model3& unread = AddInMode(ArmModel(), mode);
    ShowFrame(unread, 30);
    EXPECT_THAT(unread.skinnedPositions[kTip], IsAt(kTipAtRest));
    for (const auto addReader : readers) {
      Model3 source = ArmModel();
      addReader(source);
      Model3& model = AddInMode(source, mode);
      ShowFrame(model, 30);
      EXPECT_THAT(model.skinnedPositions[kTip], IsAt(kTipTurned));
    }
  }
}

TEST_F(Skinning, NormalsFollowAsTheModelAsks) {
  Model3 source = TwistingArm();
  source.normals[kTip] = {0, 0, -2};
  const auto tipNormal = [&](RenderMode mode) {
    Model3& model = AddInMode(source, mode);
    ShowFrame(model, 30);
    return mode == RenderMode::VertexBuffers ? BufferVertices(model)[6].normal : model.skinnedNormals[kTip];
  };
  EXPECT_THAT(tipNormal(RenderMode::VertexBuffers), IsAt(-1, 0, 0));
  source.outline = true;
  EXPECT_THAT(tipNormal(RenderMode::IndexedBuffers), IsAt(-1, 0, 0));
  source.NormalRebuildMode = NormalRebuildMode::TurnWithBone;
  EXPECT_THAT(tipNormal(RenderMode::VertexBuffers), IsAt(-2, 0, 0));
  source.NormalRebuild = false;
  EXPECT_THAT(tipNormal(RenderMode::VertexBuffers), IsAt(0, 0, -2));
}

TEST_F(Skinning, AFaceThatCollapsesHasNoNormal) {
  Model3 source = ArmModel();
  source.bones[2].tracks[0][1].scale = {};
  Model3& model = AddInMode(source, RenderMode::Faces);
  ShowFrame(model, 30);
  EXPECT_EQ(model.faces[1].normal, Vector3{});
  EXPECT_EQ(model.skinnedNormals[kTip], Vector3{});
}

TEST_F(Skinning, ShadowPointsBorrowTheSkinOfAVertex) {
  Model3 source = ArmModel();
  source.ShadowMesh = {.enabled = true, .points = {{{0, 3, 0}, kTip}, {{0, 3, 0}, 999}}};
  Model3& model = Add(source);
  ShowFrame(model, 30);
  EXPECT_THAT(model.ShadowMesh.skinnedPoints, ElementsAre(IsAt(-1, 2, 0), IsAt(0, 3, 0)));
}

TEST_F(Skinning, FlaggedVerticesGoToTheNearestBone) {
  Model3 source;
  source.bones[1].pivot = {0, 2, 0};
  AddBone(source, 1, {0, 4, 0});  // the centres are at y = 4 and y = 6
  const Surface flagged = {.skin = {.bone1 = 2, .AutoSkinFlag = true}};
  AddFace(source, {{0, 0, 0}, {0, 5, 0}, {0, 5.1f, 0}}, flagged);
  AddFace(source, {{0, 6, 0}});
  const auto boundTo = [](uint8_t bone) { return VertexSkin{bone, 0, true, 1}; };
  EXPECT_THAT(Add(source).skins, ElementsAre(boundTo(1), boundTo(1), boundTo(2), BoundTo(0)));

  SetBoneCount(source, 1);
  EXPECT_EQ(Add(source).skins[0], boundTo(0));
}

}  // namespace
}  // namespace kq::test
