/*
 * Renders small scenes and measures single pixels to check stencil shadows, the shadow map, bloom
 * and blur by distance. The fixtures build on a cube above a floor, where the floor is object 0
 * and the cube object 1, and the tests rely on that order. Several tests also reset the device and
 * expect the same picture, so whatever an effect creates there must come back.
 */
#include "effect_scene.h"

namespace kq::test {
namespace {

using platform::Bitmap;
using testing::Contains;
using testing::IsEmpty;

// A cube of side 4 floats with its centre 6 above a floor, and is seen from above and in front.
class FloatingCube : public EffectScene {
 protected:
  FloatingCube() {
    SetCameraEye({0, 30, -30});
    PlaceInMode(Floor(14), RenderMode::Faces);
    cube = &PlaceInMode(BoxModel(4), RenderMode::Faces, {-4, 6, 0});
    cube->groups[0].DrawMode = DrawMode::Flat;
  }

  Model3* cube = nullptr;
};

class StencilShadow : public FloatingCube {
 protected:
  StencilShadow() {
    KQ.GpuLevel = 1;
    KQ.LibrarySettings.StencilShadowMode = true;
    // From this far the light is nearly parallel at 45 degrees, so each point's shadow shifts in x
    // by its height.
    SetLightPosition({-5000, 5000, 0});
    // An unlit floor shows plain 255, which makes a shadow of four fifths exactly 204, or 0xCC.
    GetModel3(0)->lighting = 0;
    cube->ShadowKind = ShadowKind::Volume;
  }

  static constexpr Vector3 kInShadow = {2, 0, 0};
};

TEST_F(StencilShadow, DarkensByAFifthJustWhereItFalls) {
  for (const RenderMode mode : {RenderMode::Faces, RenderMode::VertexBuffers, RenderMode::IndexedBuffers}) {
    SetModel3RenderMode(cube, mode);
    const Bitmap picture = Frame();
    // From x = -6 + 4 to x = -2 + 8, and from z = -2 to 2.
    const platform::Point first = PixelOf({-1.5f, 0, 1.5f}), last = PixelOf({5.5f, 0, -1.5f});
    for (int y = first.y; y <= last.y; ++y) {
      for (int x = first.x; x <= last.x; ++x) ASSERT_TRUE(PixelIs(picture, {x, y}, 0xFFCCCCCC, 1));
    }
    for (const Vector3 outside : {Vector3{-2.5f, 0, -1}, {6.5f, 0, 0}, {2, 0, 2.5f}, {2, 0, -2.5f}}) {
      EXPECT_EQ(GreenAt(picture, outside), 255);
    }
    // The darkening must not touch pixels where nothing was drawn.
    EXPECT_TRUE(PixelIs(picture, {1, 1}, kBackground));
  }
  EXPECT_TRUE(LooksTheSameAfterAReset());
}

TEST_F(StencilShadow, FollowsTheObjectAndOutlastsAPictureLeftOnTheDevice) {
  // A quarter turn about its own centre maps the cube onto itself, so the shadow has to stay where
  // it was.
  ObjectGet(1)->rotation.aboutY = 90;
  PlaceInMode(QuadModel(), RenderMode::Faces, {9, 1, 9}).ShadowKind = ShadowKind::Blob;
  EXPECT_NEAR(GreenAt(Frame(), kInShadow), 204, 1);
}

TEST_F(StencilShadow, NeedsAVisibleCasterWithTrianglesToHandAndTheSetting) {
  // In this mode the model gives the shadow no triangles to work with. The separate shadow mesh
  // below, filled with the same faces and points, brings the shadow back.
  SetModel3RenderMode(cube, RenderMode::TriangleList);
  EXPECT_EQ(GreenAt(Frame(), kInShadow), 255);

  cube->ShadowMesh = {.enabled = true, .faces = cube->faces};
  for (const Vector3 position : cube->positions) cube->ShadowMesh.points.push_back({position});
  EXPECT_NEAR(GreenAt(Frame(), kInShadow), 204, 1);

  ObjectGet(1)->visible = false;
  EXPECT_EQ(GreenAt(Frame(), kInShadow), 255);
  ObjectGet(1)->visible = true;
  KQ.GpuLevel = 0;
  EXPECT_EQ(GreenAt(Frame(), kInShadow), 255);
}

class ShaderFrame : public FloatingCube {
 protected:
  ShaderFrame() {
    KQ.LibrarySettings.ShaderMode = true;
    // The shadow map is then seen from (-800, 800, 0): further off than its own far plane.
    SetLightPosition({-720, 560, 200});
  }
};

TEST_F(ShaderFrame, TheShadowMapCastsAShadow) {
  const Bitmap picture = Frame();
  // 0.707 is the cosine of 45 degrees, the angle of the light on the floor. This gives about 231,
  // and 185 in shadow.
  const double lit = 255 * (0.2 + 0.707);
  EXPECT_NEAR(GreenAt(picture, {2, 0, 0}), 0.8 * lit, 2);
  for (const Vector3 outside : {Vector3{8, 0, 0}, {2, 0, 4}, {2, 0, -4}, {-10, 0, -10}}) {
    EXPECT_NEAR(GreenAt(picture, outside), lit, 2);
  }
  EXPECT_NEAR(GreenAt(picture, {-4, 8, 0}), lit * 200 / 255, 2) << "the cube's top is not in its own shadow";
  EXPECT_TRUE(PixelIs(picture, {1, 1}, kBackground));
  EXPECT_TRUE(LooksTheSameAfterAReset());
  EXPECT_THAT(dialogs.texts, IsEmpty());
  // The targets are made once for the first frame and once more after the reset.
  EXPECT_THAT(log.Lines(), Contains("Shader TexSize 1024×1024").Times(2));
}

TEST_F(ShaderFrame, BloomSpreadsAHighlightBeyondItsGroup) {
  // A small tile that mirrors the highlights' light into the eye.
  SetCameraEye({12, 24, 12});
  ObjectGet(0)->visible = ObjectGet(1)->visible = false;
  Model3& tile = PlaceInMode(Floor(1), RenderMode::Faces);
  // A black tile shows nothing but its highlight, so every bright pixel comes from the specular
  // pass or its bloom.
  tile.groups[0].colour = {0, 0, 0, 255};
  // The tile ends at x = 1, so light at this point can only have spread there.
  constexpr Vector3 kBeside = {1.25f, 0, 0};
  KQ.LibrarySettings.bBloom = true;
  EXPECT_EQ(GreenAt(Frame(), {}), 0);

  tile.groups[0].SpecularPassGroup = true;
  const Bitmap picture = Frame();
  EXPECT_GT(GreenAt(picture, {}), 240);
  EXPECT_GT(GreenAt(picture, kBeside), 30);
  EXPECT_EQ(GreenAt(picture, {4, 0, 0}), 0);
  EXPECT_TRUE(LooksTheSameAfterAReset());

  KQ.LibrarySettings.bBloom = false;
  EXPECT_EQ(GreenAt(Frame(), kBeside), 0);
}

TEST_F(ShaderFrame, WhatIsFarBehindTheOriginIsBlurred) {
  SetCameraEye({0, 0, -15});
  ObjectGet(0)->visible = ObjectGet(1)->visible = false;
  // A wall with a dark square on it, which looks the same at either distance.
  const auto softPixels = [&](float z) {
    // Wall and square grow with the distance from the eye, 15 or 60, so both pictures would match
    // without blur.
    Model3 wall = QuadModel(z + 15);
    AddGrid(wall, {0, 0, -0.1f}, Vector2{0.3f, 0.3f} * (z + 15), 1, 1, {.group = 1});
    wall.groups[1].colour = {0, 0, 0, 255};
    PlaceInMode(std::move(wall), RenderMode::Faces, {0, 0, z});
    const Bitmap picture = Frame();
    // Each wall is hidden after its frame, so the two calls do not disturb each other in either
    // order.
    ObjectGet(ObjectCount() - 1)->visible = false;
    // Pixels that are neither the wall's colour nor black are blends along the square's edge, and
    // blur makes more of them.
    return kSide * kSide - CountPixels(picture, picture.At(9, 9)) - CountPixels(picture, kBlack);
  };
  EXPECT_GT(softPixels(45), softPixels(0) + 300);
}

TEST_F(ShaderFrame, WithoutAShadowMapTheFixedFunctionTakesOver) {
  CreateShaderTargets();
  // Taking the shadow map away after the targets are made lets the next frames find it gone. The
  // floor must still be lit, and drawing itself switches the setting off.
  Renderer.shaderPipeline.targets->shadowMap = nullptr;
  EXPECT_GT(GreenAt(SecondFrame(), {8, 0, 0}), 100);
  EXPECT_FALSE(KQ.LibrarySettings.ShaderMode);
}

}  // namespace
}  // namespace kq::test
