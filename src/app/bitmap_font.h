// The framework's debug font: the printable ASCII characters in one texture, with the buffer and the states
// for drawing them. Its device objects follow the device: init and restore after it is made, invalidate and
// restore around a reset, invalidate and delete before it goes.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/graphics/device.h"
#include "platform/window/font.h"

namespace kq {

struct BitmapFontDesc {
  std::string face;
  int points = 0;
  bool bold = false;
  bool italic = false;
  bool depthTest = false;
};

class BitmapFont {
 public:
  struct TexRect {
    float left = 0, top = 0, right = 0, bottom = 0;
  };

  explicit BitmapFont(BitmapFontDesc desc) : desc_(std::move(desc)) {}

  // The glyphs shrink when they do not fit a texture of `maxTextureWidth`.
  platform::Result InitFontObjects(int maxTextureWidth);
  void RestoreFontObjects(bool targetBlends);
  void InvalidateFontObjects();
  void DeleteFontObjects() { texture_ = nullptr; }

  const platform::TexturePtr& Atlas() const { return texture_; }
  float TextScale() const { return textScale_; }
  // Where the character lies in the font's texture, with the spacing on both sides.
  TexRect TexCoords(char character) const { return texCoords_.at(character - kFirstCharacter); }

 private:
  static constexpr char kFirstCharacter = ' ';
  static constexpr char kLastCharacter = '~';

  platform::FontDesc ScaledFont() const;
  // Paints as well when there is a texture. `MoreData` when the glyphs do not fit.
  platform::Result LayOutGlyphs(int side);

  BitmapFontDesc desc_;
  float textScale_ = 1;
  std::array<TexRect, kLastCharacter - kFirstCharacter + 1> texCoords_{};
  platform::TexturePtr texture_;
  platform::VertexBufferPtr vertices_;
  std::optional<platform::StateBlock> savedStates_;
  std::optional<platform::StateBlock> drawingStates_;
};

}  // namespace kq
