#include <algorithm>
#include <vector>

#include "figures.h"
#include "platform/graphics/device.h"

namespace kq::bench {
namespace {

using namespace platform;

constexpr int kPicturesInAFrame = 3;

struct TexturedVertex {
  Vector4 position;
  Vector2 uv;
};

// The largest that a picture's texture may be, as a picture file makes it: memory keeps its top level, and
// its lower levels are made for each upload.
TexturePtr LargestPictureTexture() {
  TexturePtr texture = Texture::Create({.size = {kMaxTextureSide, kMaxTexturePixels / kMaxTextureSide},
                                        .levels = 0,
                                        .mipChain = MipChain::PointFromTop});
  Argb colour = 0xFF000000;
  for (Argb& texel : texture->Lock()) texel = colour += 0x010307;
  return texture;
}

// A small quad with each has the device upload its whole chain; reading the back buffer waits for that.
void DrawFrameWith(Device& device, const std::vector<TexturePtr>& textures) {
  constexpr TexturedVertex kQuad[] = {
      {{0, 0, 0, 1}, {0, 0}}, {{64, 0, 0, 1}, {1, 0}}, {{0, 32, 0, 1}, {0, 1}}, {{64, 32, 0, 1}, {1, 1}}};
  device.SetFVF(fvf::kXyzRhw | fvf::kTex1);
  for (const TexturePtr& texture : textures) {
    device.SetTexture(0, texture);
    device.DrawPrimitiveUP(PrimitiveType::TriangleStrip, kQuad);
  }
  device.SetTexture(0, nullptr);
  device.ReadBackBuffer();
}

// The first frame that shows large pictures against copying their top levels into memory of their own:
// the device cannot have its copy for less. Its copy holds a third more, the lower levels, and the driver
// clears its fresh memory before it copies into it, so this stays well above 1.
void FirstUploadOfLargePicturesAgainstCopyingThem(benchmark::State& state) {
  const auto device = Device::Create({.backBufferSize = {64, 32}});
  ReportFigure(state, "times", 2, [&] {
    std::vector<double> uploads, copies;
    for (int round = 0; round < 5; ++round) {
      std::vector<TexturePtr> textures(kPicturesInAFrame);
      std::ranges::generate(textures, LargestPictureTexture);
      uploads.push_back(Seconds([&] { DrawFrameWith(*device, textures); }));
      copies.push_back(Seconds([&] {
        for (const TexturePtr& texture : textures) {
          const auto top = texture->Lock<const Argb>();
          const std::vector<Argb> copy(top.begin(), top.end());
          benchmark::DoNotOptimize(copy.data());
        }
      }));
      textures.clear();
      device->Present();
    }
    state.counters["ms"] = 1000 * Median(uploads) / kPicturesInAFrame;
    return Median(uploads) / Median(copies);
  });
}
KQ_FIGURE(FirstUploadOfLargePicturesAgainstCopyingThem);

}  // namespace
}  // namespace kq::bench
