/*
 * Draws small shapes through the device, reads the pixels back and compares them with values
 * worked out by hand, to pin down coordinates, depth, lighting, texturing, blending, frames and
 * resets. The fixture starts from a black picture and offers two kinds of shape: pretransformed
 * squares measured in pixels, and a lit wall that goes through the transforms. A test sets states
 * on the shared device, draws, and reads the result with Picture(). States stay in force from one
 * draw to the next, so the order of the statements within a test matters.
 */
#include "support/device_test.h"

#include <array>
#include <thread>

#include "platform/graphics/texture_loader.h"
#include "support/writers/picture_writer.h"

namespace platform {
namespace {

using namespace kq::test;
using S = RenderStates;

constexpr Argb kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kGreen = 0xFF00FF00,
               kBlue = 0xFF0000FF;

// A vertex whose position is already in pixels. The fields must stay in the order that kFvf
// describes, since Draw hands the array over under that format.
struct Flat {
  static constexpr uint32_t kFvf = fvf::kXyzRhw | fvf::kDiffuse | fvf::kTex1;
  Vector4 position;
  Argb color;
  Vector2 uv;
};

struct Solid {
  static constexpr uint32_t kFvf = fvf::kXyz | fvf::kNormal | fvf::kDiffuse | fvf::kSpecular;
  Vector3 position, normal;
  Argb diffuse, specular;
};

// Corners run clockwise on the screen from the top left, which makes a fan of two front-facing
// triangles. Square(2, 3, 4, kRed) has its corners at (2, 3), (6, 3), (6, 7) and (2, 7), with u
// and v going from 0 to 1.
std::array<Flat, 4> Square(float left, float top, float side, Argb color, float z = 0) {
  const auto corner = [&](float u, float v) {
    return Flat{{left + u * side, top + v * side, z, 1}, color, {u, v}};
  };
  return {corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1)};
}

TexturePtr MakeTexture(const Bitmap& picture) {
  return CreateTextureFromBitmap(picture, picture.size, 1, Filter::Point);
}

// The helpers do not put back the states they change: LitWall leaves its projection set, and Draw
// its vertex format.
class DeviceConventions : public DeviceTest {
 protected:
  DeviceConventions() { Wipe(); }

  // Colour goes to black, depth to 1, the far end, and stencil to 0. Without the depth part, a
  // second picture in the same test would be tested against the depths of the first.
  void Wipe() { device().Clear({kBlack, 1, 0}); }

  template <class Vertex, size_t N>
  void Draw(const std::array<Vertex, N>& vertices, PrimitiveType type = PrimitiveType::TriangleFan) {
    device().SetFVF(Vertex::kFvf);
    device().DrawPrimitiveUP(type, vertices);
  }

  void Fill(Argb color, float z = 0) { Draw(Square(0, 0, 64, color, z)); }

  // A wall across the whole view, so far from the light and the eye that both are straight ahead of it.
  Argb LitWall(Vector3 normal, Argb diffuse, Argb specular = 0) {
    Wipe();
    // The wall stands at z = 10000, and 10000 * 1e-5 = 0.1 puts it inside the depth range of 0 to
    // 1. x and y are left alone, so corners at -1 and 1 reach the edges of the view.
    device().SetTransform(Transform::Projection, MatrixScaling({1, 1, 1e-5f}));
    const auto corner = [&](float x, float y) { return Solid{{x, y, 1e4f}, normal, diffuse, specular}; };
    Draw(std::array{corner(-1, 1), corner(1, 1), corner(1, -1), corner(-1, -1)});
    return Picture().At(32, 32);
  }

  // The wall is 10000 away, so the range decides whether the light reaches it: 65000 does, 9000
  // does not. The attenuation is a constant divisor of the light.
  void SwitchOnLight(float range = 65000, float attenuation = 1) {
    // A material ambient of 1 lets the light's ambient through whole: 0.2 * 255 = 51. The power is
    // the exponent of the specular highlight.
    device().SetMaterial({.ambient = {1, 1, 1, 1}, .power = 20});
    device().SetLight(1, {.diffuse = {1, 1, 1},
                          .specular = {1, 1, 1},
                          .ambient = {0.2f, 0.2f, 0.2f},
                          .range = range,
                          .attenuation0 = attenuation});
    device().LightEnable(1, true);
  }
};

TEST_F(DeviceConventions, PixelCentresLieOnWholeCoordinatesFromTheTopLeft) {
  Draw(Square(2, 3, 4, kRed));
  // The right and bottom of a Rect lie outside it: a square of side 4 at (2, 3) inks columns 2 to
  // 5 and rows 3 to 6.
  EXPECT_EQ(BoundsOfInk(Picture(), kBlack), (Rect{2, 3, 6, 7}));

  // In 3D too: clip x = -0.99 is pixel 0.32, just past the centre of pixel 0.
  Wipe();
  // These vertices carry a normal, and lighting without a light would turn them black.
  device().SetRenderState(&S::lighting, false);
  const auto corner = [](float x, float y) { return Solid{{x, y, 0.5f}, {}, kRed, 0}; };
  Draw(std::array{corner(-0.99f, 0.99f), corner(0.01f, 0.99f), corner(0.01f, 0.49f), corner(-0.99f, 0.49f)});
  // The right edge is at (1 + 0.01) / 2 * 64 = 32.32, so column 32 is the last one in; the lower
  // edge at (1 - 0.49) / 2 * 64 = 16.32 makes row 16 the last.
  EXPECT_EQ(BoundsOfInk(Picture(), kBlack), (Rect{1, 1, 33, 17}));
}

TEST_F(DeviceConventions, ClipDepthRunsFromZeroToOneAndEqualDepthPasses) {
  Fill(kRed, -0.1f);
  Fill(kRed, 1.1f);
  EXPECT_TRUE(PixelIs(Picture(), {9, 9}, kBlack));
  Fill(kRed, 0.5f);
  Fill(kGreen, 0.5f);
  // Green has replaced red at the same depth of 0.5; blue at 0.6 is farther away and has to fail.
  Fill(kBlue, 0.6f);
  EXPECT_TRUE(PixelIs(Picture(), {9, 9}, kGreen));
}

TEST_F(DeviceConventions, ClockwiseIsTheFront) {
  auto backwards = Square(8, 0, 8, kGreen);
  std::ranges::reverse(backwards);
  // A cull mode names the winding that is thrown away: CounterClockwise leaves the red square at 0
  // to 8, Clockwise the green one at 8 to 16.
  for (const auto& [mode, ink] : {std::pair{CullMode::CounterClockwise, Rect{0, 0, 8, 8}},
                                  {CullMode::Clockwise, {8, 0, 16, 8}},
                                  {CullMode::None, {0, 0, 16, 8}}}) {
    Wipe();
    device().SetRenderState(&S::cullMode, mode);
    Draw(Square(0, 0, 8, kRed));
    Draw(backwards);
    EXPECT_EQ(BoundsOfInk(Picture(), kBlack), ink);
  }
}

TEST_F(DeviceConventions, FlatShadingTakesTheFirstVertexAndWireframeLeavesTheInside) {
  auto square = Square(8, 8, 40, kBlue);
  // Only the corner that both triangles of the fan share is red, so 40 * 40 = 1600 red pixels mean
  // that both took their colour from it.
  square[0].color = kRed;
  device().SetRenderState(&S::shadeMode, ShadeMode::Flat);
  Draw(square);
  EXPECT_EQ(CountPixels(Picture(), kRed), 1600);

  Wipe();
  device().SetRenderState(&S::fillMode, FillMode::Wireframe);
  Draw(square);
  EXPECT_TRUE(PixelIs(Picture(), {20, 8}, kRed));
  // This pixel is inside the square and off the diagonal from (8, 8) to (48, 48), which is drawn
  // as an edge of both triangles.
  EXPECT_TRUE(PixelIs(Picture(), {30, 15}, kBlack));
}

TEST_F(DeviceConventions, LightingIsAmbientPlusVertexColourTimesFacing) {
  EXPECT_EQ(LitWall({0, 0, -1}, kWhite), kBlack) << "lit, with no light";
  SwitchOnLight();
  // Ambient is 51 in every channel; a normal 60 degrees off adds half the vertex colour.
  EXPECT_TRUE(ColorsAgree(LitWall({0, 0.866f, -0.5f}, 0xFFC86400), 0xFF976533));
  EXPECT_TRUE(ColorsAgree(LitWall({0, 0, 1}, kRed), 0xFF333333)) << "facing away";
  // A normal of length 0.25 gives a quarter of 200: 50 + 51 = 101, or 0x65.
  EXPECT_TRUE(ColorsAgree(LitWall({0, 0, -0.25f}, 0xFFC80000), 0xFF653333)) << "not renormalised";
  SwitchOnLight(65000, 2);
  // The divisor of 2 applies to diffuse and ambient together: (200 + 51) / 2 = 125.5 gives 0x7E,
  // and 51 / 2 = 25.5 gives 0x1A.
  EXPECT_TRUE(ColorsAgree(LitWall({0, 0, -1}, 0xFFC80000), 0xFF7E1A1A)) << "attenuated by half";
  SwitchOnLight(9000);
  EXPECT_EQ(LitWall({0, 0, -1}, kWhite), kBlack) << "out of range";
}

TEST_F(DeviceConventions, NormalsGoThroughTheInverseTranspose) {
  SwitchOnLight();
  // Under the inverse transpose, stretching z by 2 halves a normal along z: 200 / 2 + 51 = 151, or
  // 0x97. The world matrix itself would double the normal, and red would saturate.
  device().SetTransform(Transform::World, MatrixScaling({1, 1, 2}));
  EXPECT_TRUE(ColorsAgree(LitWall({0, 0, -1}, 0xFFC80000), 0xFF973333));
}

TEST_F(DeviceConventions, SpecularIsAddedAfterTexturingWhileEnabled) {
  SwitchOnLight();
  // Black texels wipe out the lit colour, so what is left in the picture is the specular part.
  device().SetTexture(0, MakeTexture(SolidBitmap({1, 1}, kBlack)));
  EXPECT_EQ(LitWall({0, 0, -1}, kWhite, 0xFF004080), kBlack);
  device().SetRenderState(&S::specularEnable, true);
  EXPECT_TRUE(ColorsAgree(LitWall({0, 0, -1}, kWhite, 0xFF004080), 0xFF004080));
  // 0.966 to the power of 20 is one half.
  EXPECT_TRUE(ColorsAgree(LitWall({0, 0.2585f, -0.966f}, kWhite, 0xFF004080), 0xFF002040));
}

TEST_F(DeviceConventions, TexelsMapOntoPixelsAndModulate) {
  const Bitmap texels = PaintBitmap({64, 64}, [](int x, int y) { return MakeArgb(255, 4 * x, 4 * y, 200); });
  device().SetTexture(0, MakeTexture(texels));
  // Pixel x reads u = x / 64, which is the border between two texels. A linear filter would mix
  // the neighbours there.
  device().SetSamplerState(0, &Sampler::magFilter, Filter::None);
  Fill(kWhite);
  EXPECT_TRUE(PicturesAgree(Picture(), texels, 0));
  Fill(0xFF000080);
  // Vertex colour times texel: 128 * 200 / 255 is about 100, or 0x64.
  EXPECT_TRUE(PixelIs(Picture(), {40, 40}, 0xFF000064));
}

// A quarter of the size samples level 2. The device gets the lower levels that memory does not keep, and
// notes all of them.
TEST_F(DeviceConventions, AMinifiedPictureShowsTheLowerLevelThatItsFilterMakes) {
  const Bitmap picture =
      PaintBitmap({48, 40}, [](int x, int y) { return MakeArgb(255, 5 * x, 6 * y, 97 * (x ^ y)); });
  device().SetSamplerState(0, &Sampler::mipFilter, Filter::Point);
  Draw(Square(0, 0, 16, kWhite));
  std::vector<TexturePtr> kept;
  for (const Filter filter : {Filter::Point, Filter::Linear}) {
    const TexturePtr texture = CreateTextureFromBitmap(picture, {64, 64}, 0, filter);
    // A twin to read the expected level from. Locking makes a texture keep its lower levels in
    // memory, and the one that is drawn must go without them for the sizes checked below.
    const TexturePtr locked = CreateTextureFromBitmap(picture, {64, 64}, 0, filter);
    const Bitmap level2 = {{16, 16}, [&] {
                             const auto texels = locked->Lock<const Argb>(2);
                             return std::vector<Argb>(texels.begin(), texels.end());
                           }()};
    const size_t held = MemoryInUse(MemoryLedger::Device);
    Wipe();
    device().SetTexture(0, texture);
    Draw(Square(0, 0, 16, kWhite));
    const Bitmap drawn = Picture();
    EXPECT_TRUE(
        PicturesAgree(PaintBitmap({16, 16}, [&](int x, int y) { return drawn.At(x, y); }), level2, 0));
    EXPECT_EQ(MemoryInUse(MemoryLedger::Device) - held, TextureBytes({.size = {64, 64}, .levels = 0}));
    EXPECT_EQ(texture->ByteSize(), 64 * 64 * sizeof(Argb));
    kept.push_back(texture);  // so that the device's copy of none goes while another is noted
  }
}

// The device copies only what the memory budget admitted, and as much again at most: the lower levels of the
// pictures whose memory keeps the top level alone, a third of that level for a square picture and nearly all
// of it for a single row. So its ledger, which refuses nothing, stays within twice the budget beside the
// device's own objects, and what it copied goes with what content let go.
TEST_F(DeviceConventions, TheCopiesOfContentStayWithinTwiceWhatTheBudgetAdmitted) {
  constexpr size_t kBudget = size_t{4} << 20;
  const size_t content = MemoryInUse(), copies = MemoryInUse(MemoryLedger::Device);
  SetMemoryBudget(content + kBudget);
  const Bitmap picture = PaintBitmap({200, 100}, [](int x, int y) { return MakeArgb(255, x, y, 0); });
  // Square chains made from the top level by either filter, a row, and a single level.
  const std::tuple<Size, int, Filter> kinds[] = {{{256, 256}, 0, Filter::Linear},
                                                 {{256, 256}, 0, Filter::Point},
                                                 {{256, 1}, 0, Filter::Point},
                                                 {{256, 128}, 1, Filter::Point}};
  std::vector<TexturePtr> textures;
  // The loop ends when the budget refuses a picture and the loader returns null.
  for (int i = 0;; ++i) {
    // There are four kinds, and every fifth picture is locked, so the lock moves on through the
    // kinds: i = 4 is kind 0, i = 9 is kind 1.
    const auto& [size, levels, filter] = kinds[i % std::size(kinds)];
    TexturePtr texture = CreateTextureFromBitmap(picture, size, levels, filter);
    if (!texture) break;
    if (i % 5 == 4) texture->Lock(1);  // keeps its chain, and has it reserved, from then on
    device().SetTexture(0, texture);
    Draw(Square(0, 0, 16, kWhite));
    textures.push_back(std::move(texture));
  }
  Picture();
  const size_t admitted = MemoryInUse() - content, copied = MemoryInUse(MemoryLedger::Device) - copies;
  EXPECT_GT(textures.size(), 12);
  EXPECT_LE(admitted, kBudget);
  EXPECT_GT(copied, admitted);
  EXPECT_LE(copied, 2 * admitted);

  // The device shares in owning the texture that is set, so the last one must be replaced, and a
  // draw made without it, before clearing the vector can free everything.
  device().SetTexture(0, nullptr);
  Draw(Square(0, 0, 16, kWhite));
  Picture();
  textures.clear();
  EXPECT_EQ(MemoryInUse(), content);
  EXPECT_EQ(MemoryInUse(MemoryLedger::Device), copies);
  SetMemoryBudget(DefaultMemoryBudget());
}

TEST_F(DeviceConventions, SecondStageReadsCoordinatesMadeFromTheNormal) {
  device().SetRenderState(&S::lighting, false);
  device().SetTexture(1, MakeTexture({{2, 1}, {kRed, kGreen}}));
  EXPECT_EQ(LitWall({1, 0, 0}, kWhite), kWhite) << "the stage starts off";
  device().SetTextureStageState(1, &TextureStage::colorOp, TextureOp::Modulate);
  device().SetTextureStageState(1, &TextureStage::texCoordSource, TexCoordSource::CameraSpaceNormal);
  device().SetTextureStageState(1, &TextureStage::textureTransform, true);
  // Scaling comes first: a normal x of 1 becomes 0.25 + 0.5 = 0.75 and reads green, and -1 becomes
  // 0.25 and reads red. In the other order 1 would give (1 + 0.5) * 0.25 = 0.375, which is red.
  device().SetTransform(Transform::Texture1, MatrixScaling({0.25f, 1, 1}) * MatrixTranslation({0.5f, 0, 0}));
  EXPECT_EQ(LitWall({1, 0, 0}, kWhite), kGreen);
  EXPECT_EQ(LitWall({-1, 0, 0}, kWhite), kRed);
}

TEST_F(DeviceConventions, BlendsAndTestsAlpha) {
  device().SetRenderState(&S::alphaBlendEnable, true);
  device().SetRenderState(&S::srcBlend, Blend::SrcAlpha);
  device().SetRenderState(&S::destBlend, Blend::InvSrcAlpha);
  // Alpha 0x33 is 51 of 255, a fifth, and a fifth of full red over black is 51 again.
  Fill(0x33FF0000);
  EXPECT_TRUE(PixelIs(Picture(), {5, 5}, 0xFF330000));

  device().SetRenderState(&S::alphaBlendEnable, false);
  device().SetRenderState(&S::alphaTestEnable, true);
  device().SetRenderState(&S::alphaFunc, Compare::GreaterEqual);
  device().SetRenderState(&S::alphaRef, 100);
  // Alpha 0x64 equals the reference of 100 and passes; 0x63 is 99, so the blue that follows is
  // thrown away.
  Fill(0x6400FF00);
  Fill(0x630000FF);
  EXPECT_TRUE(PixelIs(Picture(), {5, 5}, kGreen));
}

TEST_F(DeviceConventions, StencilCountsAndMasks) {
  device().SetRenderState(&S::stencilEnable, true);
  device().SetRenderState(&S::stencilPass, StencilOp::Incr);
  // Black on black leaves no ink, only counts in the stencil: 1 under each square, and 2 where
  // they overlap, from 10 to 20 both ways.
  Draw(Square(0, 0, 20, kBlack));
  Draw(Square(10, 10, 20, kBlack));
  device().SetRenderState(&S::stencilRef, 2);
  // The reference stands on the left of the comparison: 2 <= stored value, which holds in the
  // overlap alone.
  device().SetRenderState(&S::stencilFunc, Compare::LessEqual);
  Fill(kRed);
  EXPECT_EQ(BoundsOfInk(Picture(), kBlack), (Rect{10, 10, 20, 20}));
}

TEST_F(DeviceConventions, RenderTargetsAreUprightAndReadAsEmptyWhileDrawnInto) {
  const TexturePtr target = Texture::Create({.size = {32, 32}, .usage = TextureUsage::RenderTarget});
  // The same texture is bound for reading and for drawing. If its own black content were read, the
  // square would come out black and leave no ink.
  device().SetTexture(0, target);
  device().SetRenderTarget(target);
  Wipe();
  Draw(Square(0, 0, 8, kRed));
  EXPECT_EQ(BoundsOfInk(device().ReadRenderTarget(target), kBlack), (Rect{0, 0, 8, 8}));
  device().SetRenderTarget(nullptr);
  Fill(kWhite);
  // The target's 32 pixels are stretched over 64, so its 8-pixel square comes out 16 wide, and
  // still at the top left.
  EXPECT_EQ(BoundsOfInk(Picture(), kBlack), (Rect{0, 0, 16, 16}));
}

TEST_F(DeviceConventions, TheViewportBoundsClearingButDoesNotMovePretransformedVertices) {
  EXPECT_EQ(device().SetViewport({60, 0, 8, 8}), Result::InvalidCall);
  device().SetViewport({8, 16, 16, 8});
  device().Clear({.color = kRed});
  // 10 and 18 count from the corner of the picture. Shifted by the viewport, the square would
  // start at (18, 34), outside the viewport.
  Draw(Square(10, 18, 2, kGreen));
  EXPECT_EQ(BoundsOfInk(Picture(), kBlack), (Rect{8, 16, 24, 24}));
  EXPECT_TRUE(PixelIs(Picture(), {11, 19}, kGreen));
}

TEST_F(DeviceConventions, AntialiasingSoftens3DEdgesOnly) {
  parameters.multisampleType = MultisampleType::Samples4;
  ASSERT_EQ(device().Reset(parameters), Result::Ok);
  Wipe();
  Fill(kWhite);
  EXPECT_EQ(CountPixels(Picture(), kWhite), 64 * 64);

  Wipe();
  device().SetRenderState(&S::lighting, false);
  const auto corner = [](float x, float y) { return Solid{{x, y, 0.5f}, {}, kWhite, 0}; };
  // The left edge runs through x = 32, the centre of pixel 32, and so covers half of its samples:
  // half white is 0x80.
  Draw(std::array{corner(0, 1), corner(1, 1), corner(1, -1), corner(0, -1)});
  EXPECT_TRUE(PixelIs(Picture(), {32, 20}, 0xFF808080));
}

TEST_F(DeviceConventions, BuffersDrawAndSurviveTheirDevice) {
  const auto vertices = std::make_shared<VertexBuffer>(4 * sizeof(Flat));
  const auto indices = std::make_shared<IndexBuffer>(6, IndexFormat::Index16);
  const TexturePtr texture = MakeTexture(SolidBitmap({1, 1}, kGreen));
  std::ranges::copy(std::array<uint16_t, 6>{0, 1, 2, 0, 2, 3}, indices->Lock<uint16_t>().begin());
  const auto draw = [&](size_t triangles) {
    Wipe();
    device().SetFVF(Flat::kFvf);
    device().SetTexture(0, texture);
    device().SetStreamSource(vertices, sizeof(Flat));
    device().SetIndices(indices);
    device().DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, triangles);
    return CountPixels(Picture(), kGreen);
  };
  // The second round changes a buffer that has been drawn from already; a stale copy would show 16
  // pixels instead of 64.
  for (const float side : {4.0f, 8.0f}) {
    std::jthread([&] {
      std::ranges::copy(Square(0, 0, side, kWhite), vertices->Lock<Flat>().begin());
    }).join();
    EXPECT_EQ(draw(2), side * side);
  }
  // Three triangles take nine indices and the buffer has six. The whole call draws nothing, not
  // just its third triangle.
  EXPECT_EQ(draw(3), 0) << "more than the buffer holds";
  // Nothing is filled again after this, so the new device must get vertices, indices and texels
  // from the objects' own memory. The draw lambda binds them anew.
  kq::KQ.device = nullptr;
  kq::KQ.device = Device::Create(parameters);
  EXPECT_EQ(draw(2), 64);
}

TEST_F(DeviceConventions, DrawsFromMemoryMergeUntilAStateOrATextureChanges) {
  const TexturePtr texture = MakeTexture(SolidBitmap({1, 1}, kRed));
  device().SetTexture(0, texture);
  for (int i = 0; i < 8; ++i) {
    // The state flips between the draws but is the same again at each of them, so the batch goes
    // on.
    device().SetRenderState(&S::lighting, false);
    Draw(Square(static_cast<float>(i), 0, 1, kWhite));
    device().SetRenderState(&S::lighting, true);
  }
  // Writing to a texture that waiting draws use must not reach those draws, or the eight red
  // squares would come out blue.
  texture->Lock()[0] = kBlue;
  Draw(Square(0, 8, 1, kWhite));
  EXPECT_EQ(CountPixels(Picture(), kRed), 8);
  EXPECT_EQ(CountPixels(Picture(), kBlue), 1);
  EXPECT_EQ(device().DrawCallCount(), 2);
}

// Uploads that go on for long ask whether the frame is waited for. One that is draws nothing more, is not
// shown, and leaves its uploads to the next frame.
TEST_F(DeviceConventions, AFrameThatIsWaitedForGivesUpBetweenItsUploads) {
  using namespace std::chrono_literals;
  FakeClock clock;
  int asked = 0;
  bool waited = true;
  device().SetFrameBreak([&] {
    ++asked;
    return waited;
  });
  device().Present();
  const TexturePtr red = MakeTexture(SolidBitmap({1, 1}, kRed)),
                   green = MakeTexture(SolidBitmap({1, 1}, kGreen)),
                   blue = MakeTexture(SolidBitmap({1, 1}, kBlue));
  const auto drawWith = [&](const TexturePtr& texture, float left) {
    device().SetTexture(0, texture);
    Draw(Square(left, 0, 8, kWhite));
  };
  drawWith(red, 0);
  EXPECT_EQ(asked, 0) << "the uploads have not taken long";
  clock.Sleep(60ms);
  drawWith(green, 8);
  EXPECT_EQ(asked, 1);
  const uint64_t draws = device().DrawCallCount();
  // The frame has been given up by now: neither the draw nor the clear goes through, the question
  // is not put again, and blue still waits for its upload.
  drawWith(blue, 16);
  device().Clear({kWhite});
  EXPECT_EQ(device().DrawCallCount(), draws);
  EXPECT_TRUE(blue->NeedsUpload());
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(device().FrameGivenUp());
  const uint64_t shown = device().ShownFrameCount();
  device().Present();
  EXPECT_EQ(device().ShownFrameCount(), shown);

  // With nobody waiting, the question is still put after 60 ms, but the frame goes on to its end
  // and is shown.
  waited = false;
  device().SetTexture(0, nullptr);
  Wipe();
  drawWith(red, 0);
  drawWith(green, 8);
  clock.Sleep(60ms);
  drawWith(blue, 16);
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(PixelIs(Picture(), {20, 4}, kBlue));
  device().Present();
  EXPECT_EQ(device().ShownFrameCount(), shown + 1);

  // The callback refers to locals of this test, so the device must not keep it beyond them.
  device().SetFrameBreak(nullptr);
}

// On a software rasteriser the draws of much content take seconds, and they too ask, between them, whether
// the frame is waited for. One that is keeps what it drew so far to itself: nothing more reaches the back
// buffer, and its present shows nothing, so that the window keeps the last whole frame.
TEST_F(DeviceConventions, AFrameThatIsWaitedForGivesUpBetweenItsDraws) {
  using namespace std::chrono_literals;
  FakeClock clock;
  constexpr int kSquares = 6;
  const auto vertices = std::make_shared<VertexBuffer>(kSquares * 4 * sizeof(Flat));
  // Each square again as a list of triangles, so often over that it goes to OpenGL without the batch.
  std::vector<std::vector<Flat>> lists(kSquares);
  for (int i = 0; i < kSquares; ++i) {
    const std::array<Flat, 4> square = Square(static_cast<float>(10 * i), 0, 8, kRed);
    std::ranges::copy(square, vertices->Lock<Flat>().begin() + 4 * i);
    // 25000 copies of six vertices make 150000 in each list. They cover the same pixels, so the
    // picture is that of a single copy.
    for (int copy = 0; copy < 25000; ++copy) {
      lists[i].insert(lists[i].end(), {square[0], square[1], square[2], square[0], square[2], square[3]});
    }
  }
  int asked = 0;
  bool waited = true;
  device().SetFrameBreak([&] {
    ++asked;
    return waited;
  });
  // Each draw takes 20 ms, so the fourth is the first to find the frame going on for long.
  const auto frame = [&](bool fromMemory) {
    Wipe();
    device().SetFVF(Flat::kFvf);
    device().SetStreamSource(vertices, sizeof(Flat));
    for (int i = 0; i < kSquares; ++i) {
      fromMemory ? device().DrawPrimitiveUP(PrimitiveType::TriangleList, lists[i])
                 : device().DrawPrimitive(PrimitiveType::TriangleFan, 4 * i, 2);
      clock.Sleep(20ms);
    }
    Draw(Square(0, 20, 8, kGreen));
    const Bitmap drawn = Picture();
    const uint64_t shown = device().ShownFrameCount();
    device().Present();
    return std::pair(drawn, device().ShownFrameCount() - shown);
  };
  for (const bool fromMemory : {false, true}) {
    SCOPED_TRACE(fromMemory ? "from memory" : "from a buffer");
    // The callback reaches these two through references, so each round sets them afresh.
    asked = 0;
    waited = true;
    device().Present();
    const auto [givenUp, givenUpShown] = frame(fromMemory);
    EXPECT_EQ(asked, 1);
    // The draws begin at 0, 20, 40 and 60 ms. The one at 60 asks and gives up, so squares 0 to 2
    // are there and the rest are not.
    for (int i = 0; i < kSquares; ++i) EXPECT_EQ(PixelIs(givenUp, {10 * i + 4, 4}, kRed), i < 3) << i;
    EXPECT_TRUE(PixelIs(givenUp, {4, 24}, kBlack));
    EXPECT_EQ(givenUpShown, 0);

    waited = false;
    const auto [whole, wholeShown] = frame(fromMemory);
    EXPECT_GT(asked, 1);
    EXPECT_EQ(CountPixels(whole, kRed), kSquares * 64);
    EXPECT_TRUE(PixelIs(whole, {4, 24}, kGreen));
    EXPECT_EQ(wholeShown, 1);
  }
  device().SetFrameBreak(nullptr);
}

// What runs in the break may resize the window, and so reset the device under the frame.
TEST_F(DeviceConventions, AResetDuringTheBreakGivesUpTheFrame) {
  using namespace std::chrono_literals;
  FakeClock clock;
  device().SetFrameBreak([&] {
    EXPECT_EQ(device().Reset(parameters), Result::Ok);
    // The answer is that nobody waits, so it is the reset alone that gives up the frame.
    return false;
  });
  Fill(kGreen);
  device().Present();
  const uint64_t shown = device().ShownFrameCount(), draws = device().DrawCallCount();
  clock.Sleep(60ms);
  device().SetTexture(0, MakeTexture(SolidBitmap({1, 1}, kRed)));
  Draw(Square(0, 0, 8, kWhite));
  device().Clear({kRed});
  EXPECT_TRUE(device().FrameGivenUp());
  EXPECT_EQ(device().DrawCallCount(), draws);
  device().Present();
  EXPECT_EQ(device().ShownFrameCount(), shown);

  device().SetFrameBreak(nullptr);
  Fill(kBlue);
  // Blue also shows that the reset took the red texture off its stage: modulated by red it would
  // be black.
  EXPECT_TRUE(PixelIs(Picture(), {4, 4}, kBlue)) << "the next frame draws";
}

TEST_F(DeviceConventions, StateBlocksTouchOnlyTheirStatesAndAResetRestoresAll) {
  StateBlock drawing;
  drawing.SetRenderState(&S::cullMode, CullMode::Clockwise);
  // The copy names the same states as drawing; Capture then replaces their values with the
  // device's present ones.
  StateBlock saved = drawing;
  device().Capture(saved);
  device().Apply(drawing);
  // This is set between capture and restore and belongs to neither block, so it has to outlast the
  // Apply of saved.
  device().SetTexture(0, MakeTexture(SolidBitmap({1, 1}, kRed)));
  Fill(kWhite);
  EXPECT_TRUE(PixelIs(Picture(), {5, 5}, kBlack));
  device().Apply(saved);
  Fill(kWhite);
  EXPECT_TRUE(PixelIs(Picture(), {5, 5}, kRed));

  // The culling and the red texture are both in force when the reset comes. Either of them left
  // over would spoil the white picture.
  device().Apply(drawing);
  parameters.backBufferSize = {32, 16};
  ASSERT_EQ(device().Reset(parameters), Result::Ok);
  Wipe();
  Fill(kWhite);
  EXPECT_EQ(CountPixels(Picture(), kWhite), 32 * 16);
}

TEST_F(DeviceConventions, PresentReturnsSixtyTimesASecondWithoutDrift) {
  using namespace std::chrono_literals;
  FakeClock clock;
  parameters.presentInterval = PresentInterval::One;
  ASSERT_EQ(device().Reset(parameters), Result::Ok);
  const auto timeOf = [&](int frames) {
    const auto start = Now();
    for (int frame = 1; frame <= frames; ++frame) {
      // Frame 25 of each fifty is late. Counted from the present before it, it is ready at 40 ms
      // against 16.7, the next at 43 against 33.3 and the third at 46 against 50, so by then the
      // delay is made up.
      Sleep(frame % 50 == 25 ? 40ms : 3ms);
      device().Present();
    }
    return std::chrono::round<std::chrono::milliseconds>(Now() - start);
  };
  // Puts the start of the measurement on the beat of the presents, so that 600 frames take 10
  // seconds exactly.
  device().Present();
  EXPECT_EQ(timeOf(600), 10s);
  Sleep(5s);
  // 1003 is the 3 ms before the first present plus sixty whole intervals: the schedule starts anew
  // there, and the presents do not rush to recover five seconds.
  EXPECT_EQ(timeOf(60), 1003ms) << "a stall is not made up for";
}

}  // namespace
}  // namespace platform
