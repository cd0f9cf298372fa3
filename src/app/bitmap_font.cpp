/*
 * Builds the font's texture and the resources for drawing from it. One layout routine both
 * measures and paints: it runs without a texture until a side is found that holds all glyphs, and
 * once more with the new texture to paint them. The vertex buffer and the states are made in a
 * separate step, so they can be dropped and rebuilt while the texture stays.
 */
#include "app/bitmap_font.h"

#include <cmath>

#include "core/numeric.h"

namespace kq {
namespace {

using namespace platform;

constexpr int kSmallestAtlas = 128;
constexpr int kPointsPerInch = 72;
constexpr size_t kVertexBufferBytes = 9600;

void Paint(Texture& atlas, const Glyph& glyph, Point at) {
  constexpr uint16_t kWhite = 0x0FFF;
  const Locked<uint16_t> texels = atlas.Lock<uint16_t>();
  const int side = atlas.Desc().size.width;
  for (int y = 0; y < glyph.size.height; ++y) {
    for (int x = 0; x < glyph.size.width; ++x) {
      // Each channel has 4 bits, so only the upper half of the coverage is kept: 200 becomes 12
      // and the texel 0xCFFF. Coverage below 16 leaves the texel empty.
      const int alpha = glyph.coverage[y * glyph.size.width + x] >> 4;
      texels[(at.y + y) * side + at.x + x] = alpha == 0 ? 0 : alpha << 12 | kWhite;
    }
  }
}

StateBlock DrawingStates(const TexturePtr& atlas, bool depthTest, bool blends) {
  StateBlock block;
  block.SetTexture(0, atlas);
  block.SetRenderState(&RenderStates::zEnable, depthTest);
  block.SetRenderState(&RenderStates::alphaBlendEnable, blends);
  if (blends) {
    block.SetRenderState(&RenderStates::srcBlend, Blend::SrcAlpha);
    block.SetRenderState(&RenderStates::destBlend, Blend::InvSrcAlpha);
  }
  block.SetRenderState(&RenderStates::alphaTestEnable, true);
  // The faintest alpha a texel can store, 1 of 15, is 17 of 255 and passes. With opaque vertices,
  // only empty texels are rejected, which keeps the background intact even without blending.
  block.SetRenderState(&RenderStates::alphaRef, 8);
  block.SetRenderState(&RenderStates::alphaFunc, Compare::GreaterEqual);
  block.SetRenderState(&RenderStates::fillMode, FillMode::Solid);
  block.SetRenderState(&RenderStates::cullMode, CullMode::CounterClockwise);
  block.SetRenderState(&RenderStates::stencilEnable, false);
  block.SetRenderState(&RenderStates::colorWriteEnable, 0xF);
  // The glyphs are white, so modulating by the diffuse colour gives the text the colour of its
  // vertices.
  block.SetTextureStageState(0, &TextureStage::colorOp, TextureOp::Modulate);
  block.SetTextureStageState(0, &TextureStage::colorArg1, TextureArg::Texture);
  block.SetTextureStageState(0, &TextureStage::colorArg2, TextureArg::Diffuse);
  block.SetTextureStageState(0, &TextureStage::alphaOp, TextureOp::Modulate);
  block.SetTextureStageState(0, &TextureStage::alphaArg1, TextureArg::Texture);
  block.SetTextureStageState(0, &TextureStage::alphaArg2, TextureArg::Diffuse);
  block.SetTextureStageState(0, &TextureStage::texCoordSource, TexCoordSource::Vertex);
  block.SetTextureStageState(0, &TextureStage::textureTransform, false);
  block.SetTextureStageState(1, &TextureStage::colorOp, TextureOp::Disable);
  block.SetTextureStageState(1, &TextureStage::alphaOp, TextureOp::Disable);
  block.SetSamplerState(0, &Sampler::minFilter, Filter::Point);
  block.SetSamplerState(0, &Sampler::magFilter, Filter::Point);
  block.SetSamplerState(0, &Sampler::mipFilter, Filter::None);
  return block;
}

}  // namespace

FontDesc BitmapFont::ScaledFont() const {
  // Adding half the divisor rounds to the nearest pixel: at 96 dots per inch, 10 points give 996 /
  // 72, which is 13.
  const int pixels =
      (desc_.points * Truncate(kDotsPerInch * textScale_) + kPointsPerInch / 2) / kPointsPerInch;
  // By the Windows convention, a negative height asks for a character height instead of a cell
  // height.
  return {desc_.face, -pixels, desc_.bold, desc_.italic};
}

Result BitmapFont::LayOutGlyphs(int side) {
  const Font font(ScaledFont());
  // An 'x' cell 20 pixels high gives a margin of 6 on each side of a glyph.
  const int spacing = Truncate(std::ceil(0.3 * font.Measure('x').height));
  const auto unit = [side](int pixels) { return static_cast<float>(pixels) / static_cast<float>(side); };
  Point at = {spacing, 0};
  for (char character = kFirstCharacter; character <= kLastCharacter; ++character) {
    const Size size = font.Measure(character);
    if (at.x + size.width + spacing > side) at = {spacing, at.y + size.height + 1};
    // After the line break above, the width test still catches a glyph that is wider than a whole
    // line. Coordinates written before a failure count for nothing until a later run succeeds.
    if (at.y + size.height > side || at.x + size.width > side) return Result::MoreData;
    if (texture_) Paint(*texture_, font.Rasterize(character), at);
    texCoords_[character - kFirstCharacter] = {unit(at.x - spacing), unit(at.y),
                                               unit(at.x + size.width + spacing), unit(at.y + size.height)};
    // Twice the spacing, so that the right margin of this glyph and the left one of the next do
    // not overlap.
    at.x += size.width + 2 * spacing;
  }
  return Result::Ok;
}

Result BitmapFont::InitFontObjects(int maxTextureWidth) {
  // The trial layouts must not paint into an earlier atlas, whose side may differ.
  texture_ = nullptr;
  textScale_ = 1;
  int side = kSmallestAtlas;
  while (Failed(LayOutGlyphs(side))) side *= 2;
  if (side > maxTextureWidth) {
    // The scale starts at the ratio of the sides, so 1024 against a limit of 256 gives 0.25. It
    // then shrinks by a tenth at a time until the glyphs fit or the font height rounds to zero
    // pixels, which ends the loop.
    textScale_ = static_cast<float>(maxTextureWidth) / static_cast<float>(side);
    side = maxTextureWidth;
    while (Failed(LayOutGlyphs(side)) && ScaledFont().height < 0) textScale_ *= 0.9f;
  }
  texture_ = Texture::Create({.size = {side, side}, .format = PixelFormat::A4R4G4B4});
  // This run paints, and its result tells whether the glyphs fitted in the end.
  return texture_ ? LayOutGlyphs(side) : Result::InvalidCall;
}

void BitmapFont::RestoreFontObjects(bool targetBlends) {
  vertices_ = std::make_shared<VertexBuffer>(kVertexBufferBytes);
  savedStates_ = drawingStates_ = DrawingStates(texture_, desc_.depthTest, targetBlends);
}

void BitmapFont::InvalidateFontObjects() {
  vertices_ = nullptr;
  savedStates_ = drawingStates_ = std::nullopt;
}

}  // namespace kq
