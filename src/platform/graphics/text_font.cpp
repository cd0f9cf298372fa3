/*
 * Draws text as one textured quad per character, from glyphs packed into texture pages. `DrawText`
 * looks up each character through `CellOf`, which rasterises an unknown one into room that
 * `Reserve` finds and remembers the cell. Each cell shares ownership of its page, so full pages
 * live on after `page_` moves to a new one. `TextFontCache` hands out the fonts and keeps the most
 * recently requested.
 */
#include "platform/graphics/text_font.h"

#include <algorithm>
#include <array>
#include <bit>

#include "platform/system/scope_exit.h"
#include "platform/system/text_encoding.h"

namespace platform {
namespace {

constexpr int kTallestFont = 1024;
constexpr int kSmallestPage = 512;
constexpr size_t kFontsKept = 4;

// The members lie in the order that the vertex format calls for: position, diffuse colour, texture
// coordinates.
struct GlyphVertex {
  static constexpr uint32_t kFvf = fvf::kXyzRhw | fvf::kDiffuse | fvf::kTex1;
  Vector4 position;
  Argb color;
  Vector2 uv;
};

StateBlock TextStates() {
  StateBlock block;
  // Drawing sets its own texture for each glyph; recording the slot here makes the saved block
  // cover it, so the caller's texture comes back.
  block.SetTexture(0, nullptr);
  block.SetRenderState(&RenderStates::fillMode, FillMode::Solid);
  block.SetRenderState(&RenderStates::cullMode, CullMode::None);
  block.SetRenderState(&RenderStates::zEnable, false);
  block.SetRenderState(&RenderStates::stencilEnable, false);
  block.SetRenderState(&RenderStates::alphaTestEnable, false);
  block.SetRenderState(&RenderStates::alphaBlendEnable, true);
  block.SetRenderState(&RenderStates::blendOp, BlendOp::Add);
  block.SetRenderState(&RenderStates::srcBlend, Blend::SrcAlpha);
  block.SetRenderState(&RenderStates::destBlend, Blend::InvSrcAlpha);
  block.SetTextureStageState(0, &TextureStage::colorOp, TextureOp::Modulate);
  block.SetTextureStageState(0, &TextureStage::alphaOp, TextureOp::Modulate);
  block.SetTextureStageState(1, &TextureStage::colorOp, TextureOp::Disable);
  block.SetSamplerState(0, &Sampler::minFilter, Filter::Point);
  block.SetSamplerState(0, &Sampler::magFilter, Filter::Point);
  return block;
}

}  // namespace

// `savedStates_` starts as a copy so that it lists the same states as the drawing block; its
// values are replaced at each capture.
TextFont::TextFont(const FontDesc& desc)
    : desc_(desc), font_(desc), drawingStates_(TextStates()), savedStates_(drawingStates_) {}

Rect TextFont::Reserve(Size size) {
  // A page is at least twice the glyph's longer side: 200 texels still give 512, but 300 need
  // 1024.
  const int side = std::max<int>(kSmallestPage, std::bit_ceil(2u * std::max(size.width, size.height)));
  if (page_ && next_.x + size.width > page_->Desc().size.width) next_ = {0, next_.y + size.height};
  // The width is tested too, because a glyph wider than the current page would not fit even at the
  // start of a row.
  if (!page_ || next_.y + size.height > page_->Desc().size.height || size.width > page_->Desc().size.width) {
    page_ = Texture::Create({.size = {side, side}});
    next_ = {};
  }
  const Rect place = Rect::At(next_, size);
  next_.x = place.right;
  return place;
}

const TextFont::Cell& TextFont::CellOf(char32_t character) {
  if (const auto known = cells_.find(character); known != cells_.end()) return known->second;
  const Glyph glyph = font_.Rasterize(character);
  const Rect place = Reserve(glyph.size);
  // Taking a writing lock marks the page as changed, so the new glyph gets uploaded. The lock ends
  // with this method, before the caller draws from the page.
  const Locked<Argb> texels = page_->Lock();
  auto coverage = glyph.coverage.begin();
  for (int y = place.top; y < place.bottom; ++y) {
    for (int x = place.left; x < place.right; ++x) {
      // The colour is white and the coverage goes into alpha, so modulating with the vertex colour
      // tints the glyph and keeps its soft edges.
      texels[y * page_->Desc().size.width + x] = MakeArgb(*coverage++, 255, 255, 255);
    }
  }
  return cells_[character] = {page_, place};
}

void TextFont::DrawText(Device& device, std::string_view text, Point at, Argb color) {
  device.Capture(savedStates_);
  device.Apply(drawingStates_);
  // Restores the states on every way out of the scope, also when rasterising a glyph throws.
  const ScopeExit statesAgain([&] { device.Apply(savedStates_); });
  device.SetFVF(GlyphVertex::kFvf);
  Vector2 pen = {static_cast<float>(at.x), static_cast<float>(at.y)};
  while (!text.empty()) {
    const char32_t character = TakeCodePoint(text);
    if (character == '\n') pen = {static_cast<float>(at.x), pen.y + static_cast<float>(desc_.height)};
    // A line feed ends here as well, once it has moved the pen; other control characters draw
    // nothing and take no room.
    if (character < ' ') continue;

    const Cell& cell = CellOf(character);
    const auto side = static_cast<float>(cell.page->Desc().size.width);
    const auto corner = [&](int x, int y) {
      const Vector2 offset = {static_cast<float>(x - cell.place.left),
                              static_cast<float>(y - cell.place.top)};
      // Half a texel is added so that coordinates name texel centres, not the borders between
      // texels: column 0 of a 512 page is at 0.5 / 512.
      return GlyphVertex{{pen.x + offset.x, pen.y + offset.y, 0, 1},
                         color,
                         {(static_cast<float>(x) + 0.5f) / side, (static_cast<float>(y) + 0.5f) / side}};
    };
    const auto [left, top, right, bottom] = cell.place;
    device.SetTexture(0, cell.page);
    device.DrawPrimitiveUP(
        PrimitiveType::TriangleFan,
        std::array{corner(left, top), corner(right, top), corner(right, bottom), corner(left, bottom)});
    pen.x += static_cast<float>(cell.place.Width());
  }
}

std::shared_ptr<TextFont> TextFontCache::Get(const FontDesc& desc) {
  if (desc.height < 1 || desc.height > kTallestFont) return nullptr;
  const auto known = std::ranges::find(fonts_, desc, &TextFont::Desc);
  if (known != fonts_.end()) {
    // Moves the list node itself to the front, without allocating or copying a font.
    fonts_.splice(fonts_.begin(), fonts_, known);
  } else {
    fonts_.push_front(std::make_shared<TextFont>(desc));
    // A fifth font pushes out the one unused for longest. Callers that still hold it keep it alive
    // through their own pointer.
    if (fonts_.size() > kFontsKept) fonts_.pop_back();
  }
  return fonts_.front();
}

}  // namespace platform
