/*
 * Draws models through the render modes that rely on effects, and compares the pictures with the
 * plain modes or with computed brightness. `EffectModes` adds a bent arm and a bumpy wall to the
 * perspective scene of `EffectScene`. A mode may spend its first frame on loading, so the tests
 * draw one frame before they measure, or check that it is empty. Device resets come in between,
 * because an effect must survive them or be loaded again.
 */
#include "effect_scene.h"

namespace kq::test {
namespace {

using platform::Bitmap;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;

class EffectModes : public EffectScene {
 protected:
  // Returns the texture's number in this model, which is what a group's `texture` or `BumpTexture`
  // holds.
  static int AddPicture(Model3& model, const std::string& name, const Bitmap& picture) {
    SaveFile(name, WriteBmp(picture));
    return AddTexture(model, name);
  }

  static Model3& PlaceBentArm(RenderMode mode) {
    Model3 arm = ArmModel();
    arm.lighting = 0;
    arm.groups[0].texture = AddPicture(arm, "arm.bmp", {{2, 1}, {0xFFFF8000, 0xFF00FF80}});
    // The last bone that there can be, half of which moves a vertex.
    while (std::ssize(arm.bones) < kMaxBones) AddBone(arm, 2, {});
    // A skin that names the highest bone number fails visibly if the matrices of the last bones do
    // not reach the shader.
    arm.skins.back() = {.bone0 = kMaxBones - 1, .weight = 0.5f};
    // The sub-meshes are filled once the bones and skins are complete.
    FillSubMeshes(arm);
    // The arm is moved away here, so what follows is set on the placed model.
    Model3& placed = PlaceInMode(std::move(arm), mode, {1, -2, 0});
    placed.animate = true;
    placed.currentFrame = 20;
    return placed;
  }

  // A wall whose left half leans left and whose right half leans up, going by its normal map.
  static Model3& PlaceBumpyWall(int cells = 1) {
    Model3 wall;
    AddGrid(wall, {}, {8, 8}, cells, cells);
    // A channel c stands for 2c/255 - 1. In `kLeft`, red 0x26 gives -0.7, green 0x80 gives 0 and
    // blue 0xDA gives 0.7, a lean of 45 degrees. `kUp` has the low value in green, so up is the
    // negative direction there.
    constexpr Argb kLeft = 0xFF2680DA, kUp = 0xFF8026DA;
    wall.groups[0].BumpSwitch = true;
    wall.groups[0].BumpTexture = AddPicture(wall, "normals.bmp", {{4, 1}, {kLeft, kLeft, kUp, kUp}});
    return PlaceInMode(std::move(wall), RenderMode::Faces);
  }
};

TEST_F(EffectModes, SkinningOnTheDeviceMatchesSkinningOnTheProcessor) {
  Model3& arm = PlaceBentArm(RenderMode::SubMeshBuffers);
  const Bitmap expected = Frame();
  // At least 1000 pixels must show the arm, or two empty pictures would agree.
  ASSERT_LT(CountPixels(expected, kBackground), kSide * kSide - 1000);
  SetModel3RenderMode(&arm, RenderMode::BoneEffect);
  EXPECT_TRUE(PicturesAgree(Frame(), expected, 2, 4));
  EXPECT_TRUE(LooksTheSameAfterAReset());
  // With another pose the pictures must differ, which shows that the effect gets fresh matrices
  // and not those of the frame before.
  arm.currentFrame = 0;
  EXPECT_FALSE(PicturesAgree(Frame(), expected, 2, 500));
}

TEST_F(EffectModes, ContentMayBringABoneEffectInItsOwnStyle) {
  // The broken file beside the good one must cause no box, as the last line checks, so it is the
  // `.fxo` that counts.
  SaveText("System/HLSL/Bone.fx", "broken");
  // The `.fxo` holds source text. `VShade(2)` runs its loop once and gives the second bone `Last`
  // = 1 - `Weights[0]`. The technique `Unused` comes first and writes no colour, so the arm shows
  // only if `BoneRender` is the one chosen.
  SaveText("System/HLSL/Bone.fxo", R"(
    // スキニング機能
    #define MAX_MATRICES 128
    float4x3 matWorld[MAX_MATRICES] : WORLDMATRIXARRAY;
    float4x4 mViewProj : VIEWPROJECTION;
    texture Tex;
    sampler Samp = sampler_state { Texture = <Tex>; MipFilter = LINEAR; MinFilter = LINEAR; MagFilter = LINEAR; };
    struct VS_INPUT { float4 Pos : POSITION; float4 Weights : BLENDWEIGHT; int4 Indices : BLENDINDICES;
                      float4 Color : COLOR0; float3 Tex0 : TEXCOORD0; };
    struct VS_OUTPUT { float4 Pos : POSITION; float4 Diffuse : COLOR; float2 Tex0 : TEXCOORD0; };
    VS_OUTPUT VShade(VS_INPUT i, uniform int NumBones) {
      VS_OUTPUT o = (VS_OUTPUT)0;
      float Weights[4] = (float[4])i.Weights;
      int Indices[4] = (int[4])i.Indices;
      float3 Pos = 0.0f;
      float Last = 1.0f;
      for (int n = 0; n < NumBones - 1; n++) {
        Last -= Weights[n];
        Pos += mul(i.Pos, matWorld[Indices[n]]) * Weights[n];
      }
      Pos += mul(i.Pos, matWorld[Indices[NumBones - 1]]) * Last;
      o.Pos = mul(float4(Pos.xyz, 1.0f), mViewProj);
      o.Diffuse = i.Color;
      o.Tex0 = i.Tex0;
      return o;
    }
    float4 PShade(VS_OUTPUT i) : COLOR { return tex2D(Samp, i.Tex0) * i.Diffuse; }
    technique Unused { pass p0 { ColorWriteEnable = 0; } }
    technique BoneRender { pass p0 { VertexShader = compile vs_1_1 VShade(2); PixelShader = compile ps_1_1 PShade(); } })");
  Model3& arm = PlaceBentArm(RenderMode::SubMeshBuffers);
  const Bitmap expected = Frame();
  SetModel3RenderMode(&arm, RenderMode::BoneEffect);
  EXPECT_TRUE(PicturesAgree(Frame(), expected, 2, 4));
  EXPECT_TRUE(LooksTheSameAfterAReset());
  EXPECT_THAT(dialogs.texts, IsEmpty());
}

TEST_F(EffectModes, ABadEffectShowsItsBoxOnceForEachResetAndTheRestIsDrawn) {
  PlaceBentArm(RenderMode::BoneEffect);
  PlaceInMode(QuadModel(), RenderMode::Faces, {-4, 0, 0});
  SaveText("System/HLSL/Bone.fx", "\ntechnique T { nonsense }");
  const Bitmap picture = SecondFrame();
  // The quad at x = -4 ends near column 66, and the arm would start beyond the middle, at 128. Ink
  // that ends before column 85 is the quad alone.
  EXPECT_LT(BoundsOfInk(picture, kBackground).right, kSide / 3);
  EXPECT_GT(GreenAt(picture, {-4, 0, 0}), 100);

  std::filesystem::remove("System/HLSL/Bone.fx");
  // The reset makes the effect load again, now with neither file there, and the box names the
  // `.fxo`. Two frames are drawn before and after it, yet each pair adds one box.
  ResetInPerspective();
  SecondFrame();
  EXPECT_THAT(dialogs.texts, ElementsAre(HasSubstr("Bone.fx(2)"), EndsWith("/Data/System/HLSL/Bone.fxo")));
  EXPECT_EQ(dialogs.boxes.at(0).caption, "ERROR");
}

TEST_F(EffectModes, ANormalMapTurnsTheSurfaceTowardsOrAwayFromTheLight) {
  constexpr Vector3 kLeftHalf = {-2, 0, 0}, kRightHalf = {2, 0, 0};
  Model3& wall = PlaceBumpyWall();
  EXPECT_EQ(CountPixels(Frame(), kBackground), kSide * kSide) << "the first frame only loads";

  // A fifth is ambient, and the two halves' normals are 60 degrees apart.
  for (const auto& [light, facing, aslant] : {std::tuple{Vector3{-500, 0, -500}, kLeftHalf, kRightHalf},
                                              {Vector3{0, 500, -500}, kRightHalf, kLeftHalf}}) {
    SetLightPosition(light);
    const Bitmap picture = Frame();
    EXPECT_GE(GreenAt(picture, facing), 253);
    // The half that faces the light has full brightness. The other is 60 degrees off, and cos 60 =
    // 0.5 gives 0.6 of 255 = 153.
    EXPECT_NEAR(GreenAt(picture, aslant), 255 * (0.2 + 0.8 * 0.5), 4);
  }
  EXPECT_TRUE(LooksTheSameAfterAReset());

  ObjectGet(0)->rotation.aboutZ = 180;
  // The light is still the upper one from the loop. The half turn brings the half that leant up to
  // the left, now 90 degrees from the light, so only the ambient 51 remains.
  EXPECT_NEAR(GreenAt(Frame(), kLeftHalf), 255 * 0.2, 4) << "the half that leant up now leans down";
  wall.groups[0].BumpTexture = 0;
  // Without the map the flat wall is 45 degrees from the light, and cos 45 = 0.707 gives about
  // 195.
  EXPECT_NEAR(GreenAt(Frame(), kLeftHalf), 255 * (0.2 + 0.8 * 0.707), 8);
}

TEST_F(EffectModes, ABumpMappedGroupOfAnySizeIsDrawnWhole) {
  PlaceBumpyWall();
  const Bitmap coarse = SecondFrame();
  // The coarse wall would otherwise cover the same pixels and hide gaps in the fine one.
  ObjectGet(0)->visible = false;
  PlaceBumpyWall(70);
  // One frame is enough, as the wall before has already had the effect loaded. 70 by 70 cells make
  // 4900 quads in one group.
  EXPECT_TRUE(PicturesAgree(Frame(), coarse, 3));
}

TEST_F(EffectModes, TheRestPoseViewsShowABumpMappedModelAtRestInAnyLayout) {
  Model3 wall;
  AddGrid(wall, {}, {2, 2}, 1, 1, {.skin = BoundTo(1)});
  wall.bones[1].tracks[0][0].translation = {5, 0, 0};
  wall.groups[0].BumpSwitch = true;
  PlaceInMode(std::move(wall), RenderMode::BumpMap).animate = true;
  SecondFrame();
  const std::tuple<bool, int, int, float> cases[] = {
      {false, kPlainLayout, 0, 5},  {false, kPlainLayout, 14, 0}, {false, kPlainLayout, 17, 0},
      {false, kPlainLayout, 18, 5}, {true, kPlainLayout, 0, 0},   {true, kStageLayout, 13, 5},
      {true, kStageLayout, 15, 0}};
  // Sub-modes 14 to 17 show the rest pose even with the layout off, unlike fronts drawn from
  // faces. The plain layout shows it in sub-mode 0 as well once the layout is on.
  for (const auto& [on, screen, subMode, x] : cases) {
    KQ.layout = {.LayoutMode = on, .ScreenLayoutMode = screen, .viewSubMode = subMode};
    const Bitmap picture = Frame();
    // The quad can stand only at 0 or 5, so 5 - x is the place that must be empty.
    const auto [there, notThere] = std::pair(PixelOf({x, 0, 0}), PixelOf({5 - x, 0, 0}));
    EXPECT_NE(picture.At(there.x, there.y), kBackground) << on << ", " << screen << ", " << subMode;
    EXPECT_EQ(picture.At(notThere.x, notThere.y), kBackground) << on << ", " << screen << ", " << subMode;
  }
}

TEST_F(EffectModes, TheGroundTakesTheModelsPlaceUnderACirclingLight) {
  SetCameraEye({0, 25, -45});
  PlaceInMode(QuadModel(), RenderMode::BumpGround);
  EXPECT_EQ(CountPixels(Frame(), kBackground), kSide * kSide) << "the first frame only loads";
  const Bitmap first = Frame();
  KeepPicture(first);
  EXPECT_GT(GreenAt(first, {0, 0, 30}), 30);
  // The ground's far edge lies between z = 30 and z = 45.
  EXPECT_TRUE(PixelIs(first, PixelOf({0, 0, 45}), kBackground));

  // A round takes 125.7 draws.
  const auto after = [&](int draws) {
    while (--draws > 0) Frame();
    // The loop draws one frame fewer than asked and this is the last, so `after(63)` draws 63.
    return Frame();
  };
  const Bitmap opposite = after(63);
  KeepPicture(opposite, ".opposite");
  // 63 draws are half a round, which puts the light on the opposite side.
  EXPECT_FALSE(PicturesAgree(opposite, first, 30, 10000));
  ResetInPerspective();
  // Another 63 make 126, a full round to within a third of a draw. The light's angle therefore has
  // to carry on across the reset.
  EXPECT_TRUE(PicturesAgree(after(63), first, 5));
}

TEST_F(EffectModes, TheGroundWaitsQuietlyForItsFiles) {
  SetCameraEye({0, 25, -45});
  PlaceInMode(QuadModel(), RenderMode::BumpGround);
  for (const auto& [file, line] :
       {std::pair{"BumpGround/BumpGround.jpg", "*** Load Error *** BumpGround\\BumpGround.jpg"},
        {"BumpGround/BumpGround.x", "*** Init Error *** BUMP_GROUND()"}}) {
    std::filesystem::rename(file, "away");
    // These checks do not stop the test, so the file is put back even when one fails.
    EXPECT_EQ(CountPixels(SecondFrame(), kBackground), kSide * kSide);
    EXPECT_EQ(log.Lines().back(), line);
    std::filesystem::rename("away", file);
  }
  // Nothing is reset in between: the ground appears by itself once both files are back.
  EXPECT_GT(GreenAt(SecondFrame(), {}), 30);
  EXPECT_THAT(dialogs.texts, IsEmpty());
}

TEST_F(EffectModes, TheToonRampLightsInTwoSteps) {
  ASSERT_TRUE(LoadToonTexture());
  Model3 ball;
  AddEllipsoid(ball, {}, {4, 4, 4}, 32);
  PlaceInMode(std::move(ball), RenderMode::IndexedBuffers);
  for (const Vector3 toLight : {Vector3{1, 0, 0}, Vector3{0, 1, 0}}) {
    SetLightPosition(toLight * 500);
    const Bitmap picture = Frame();
    // Both points of a side must have the same brightness although their normals differ, which
    // smooth shading would not give. The lit side keeps the grey of 200, and the dark side has
    // 160/255 of it, about 125.
    for (const float along : {1.0f, 3.0f}) {
      EXPECT_NEAR(GreenAt(picture, toLight * along), 200, 3);
      EXPECT_NEAR(GreenAt(picture, toLight * -along), 200.0f * 160 / 255, 3);
    }
  }
  EXPECT_TRUE(LooksTheSameAfterAReset());
}

}  // namespace
}  // namespace kq::test
