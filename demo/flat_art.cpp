// What lies over the scene: the title, the band under the captions, and a carp streamer with bones.
#include "demo.h"
#include "paint.h"
#include "platform/window/font.h"
#include "support/writers/animation_writer.h"
#include "support/writers/picture_writer.h"
#include "support/writers/temp_folder.h"

namespace kq::demo {
namespace {

using namespace test;

// One line of text, and how much of each pixel it covers.
class Lettering {
 public:
  // Joins the glyphs side by side, column by column. It reads `height` rows from each glyph, so
  // the font's bitmaps must have at least that many.
  Lettering(std::u32string_view text, int height, platform::Point centre) {
    const platform::Font font({.face = "IPAGothic", .height = height, .bold = true, .fixedPitch = true});
    for (const char32_t character : text) {
      const platform::Glyph glyph = font.Rasterize(character);
      for (int x = 0; x < glyph.size.width; ++x) {
        std::vector<uint8_t>& column = columns_.emplace_back();
        for (int y = 0; y < height; ++y) column.push_back(glyph.coverage[y * glyph.size.width + x]);
      }
    }
    // Comes after the loop because the width of the line is known only once all columns are in.
    origin_ = {centre.x - static_cast<int>(columns_.size()) / 2, centre.y - height / 2};
  }

  float Coverage(Vector2 at) const {
    // A point left of or above the text gives a negative number, which becomes huge as a size_t.
    // One comparison with the size thus rejects both sides, and x is checked before it picks a
    // column.
    const auto x = static_cast<size_t>(static_cast<int>(at.x) - origin_.x);
    const auto y = static_cast<size_t>(static_cast<int>(at.y) - origin_.y);
    return x < columns_.size() && y < columns_[x].size() ? static_cast<float>(columns_[x][y]) / 255 : 0;
  }

 private:
  std::vector<std::vector<uint8_t>> columns_;
  platform::Point origin_;
};

// The units of both CarpAt's shapes and the model's vertices. The picture keeps the same ratio, 4
// to 1.
constexpr Vector2 kCarpSize = {320, 80};

// The head is on the left.
Color CarpAt(Vector2 uv) {
  constexpr Color kBody = Rgb(0xE83C48), kWhite = Rgb(0xFFFFFF);
  // p.y is the distance from the middle line, so the upper and lower halves mirror each other.
  const Vector2 p = {uv.x * kCarpSize.x, std::abs(uv.y - 0.5f) * kCarpSize.y};
  // The body is 24.5 at the mouth, 36 at its fullest near uv.x = 0.34 and about 14.2 at 0.84,
  // where the tail takes over at the same height and widens to 38.2, just within the picture's 40.
  const float halfHeight =
      uv.x < 0.84f ? 13 + 23 * std::sin(ToRadians(30 + 175 * uv.x)) : 14.2f + 150 * (uv.x - 0.84f);
  const bool fork = p.x > 288 + 0.8f * p.y;
  // Clear pixels keep the body's red, because Paint averages colour and alpha separately and
  // another colour would tint the outline.
  if (p.x < 4 || p.y > halfHeight || fork) return Rgb(0xE83C48, 0);
  if (p.x < 12) return Rgb(0xFFD850);

  // With a radius of 0 this is the plain distance from the eye's centre. The eye lies within the
  // head's disc, so it has to be tested first.
  const float eye = Disc(p, {40, 0}, 0);
  if (eye < 16) return eye < 8 ? Rgb(0x202840) : kWhite;
  if (std::abs(Disc(p, {20, 0}, 54)) < 2.5f) return kWhite;
  if (Disc(p, {20, 0}, 54) < 0) return kBody;
  // Rays from the point {235, 0} fan out over the tail, a quarter of each white. The divisor is at
  // least 33 here, since the tail starts at 268.8.
  if (uv.x > 0.84f) return std::fmod(p.y / (p.x - 235) * 9, 1.0f) < 0.25f ? kWhite : kBody;

  // Scales repeat every 17 across and 20 down, with every other column shifted by half a scale so
  // that they interlock.
  const int column = static_cast<int>(p.x / 17);
  const Vector2 inScale = {std::fmod(p.x, 17.0f),
                           std::fmod(p.y + static_cast<float>(column % 2) * 10, 20.0f)};
  const float rim = Disc(inScale, {1, 10}, 13);
  return std::abs(rim) < 1.2f ? kWhite : rim < 0 ? Mix(kBody, Rgb(0xFFA078), inScale.x / 14) : kBody;
}

}  // namespace

std::string WriteTitle() {
  constexpr platform::Size kSize = {1024, 256};
  const Lettering title(U"はるのダンス", 112, {512, 104}),
      subtitle(U"KQ リアルタイムムービー", 34, {512, 196});
  SaveFile(
      "title.kqi", WriteKqi(Paint(kSize, [&](Vector2 uv) {
        const Vector2 at = {uv.x * kSize.width, uv.y * kSize.height};
        // A pill from x = 88 to 936. Outside it is clear, the outer 7 pixels are a pink border,
        // and the rest is nearly opaque white under the two lines of text.
        const float plate = Stroke(at, {200, 128}, {824, 128}, 112);
        const Color paper = plate > 0 ? Rgb(0xF478A0, 0) : plate > -7 ? Rgb(0xF478A0) : Rgb(0xFFFFFF, 232);
        return Mix(Mix(paper, Rgb(0xE8487C), title.Coverage(at)), Rgb(0x40589C), subtitle.Coverage(at));
      })));
  return "title.kqi";
}

std::string WriteCaptionBand() {
  SaveFile("band.kqi", WriteKqi(Paint({1024, 64}, [](Vector2 uv) {
             // The alpha rises from 0 at either end to 170 a sixth of the way in; at uv.x = 1/12
             // it is 85.
             return Rgb(0x18284C, 170 * std::min(6 * (0.5f - std::abs(uv.x - 0.5f)), 1.0f));
           })));
  return "band.kqi";
}

std::string WriteCarpStreamer() {
  constexpr int kJoints = 5, kSlicesPerJoint = 4, kSlices = kJoints * kSlicesPerJoint, kKeys = 6;
  SaveFile("carp.tga", WriteTga(Paint({256, 64}, CarpAt)));
  KQBModel carp = {
      .colors = {Rgb(0xFFFFFF)}, .textures = {{true, "carp.tga"}}, .groups = {{.color = Rgb(0xFFFFFF)}}};

  // A wave runs from the head to the tail.
  carp.bones.resize(1);
  for (int joint = 0; joint < kJoints; ++joint) {
    // Bone 0 is the root, so joint n becomes bone n + 1 and hangs from bone n, 64 units further
    // along. The first sits on the root itself.
    KQBBone& bone = carp.bones.emplace_back(
        KQBBone{.parent = joint, .rest = {{joint == 0 ? 0 : kCarpSize.x / kJoints, 0}}});
    for (int key = 0; key < kKeys; ++key) {
      // Each joint lags 75 degrees behind the one before it, which makes the wave travel. The
      // first swings less, to keep the head calm.
      const float phase = ToRadians(360.0f * key / kKeys - 75.0f * joint);
      bone.keys[0].push_back({.frame = carp.motions[0].frames * key / kKeys,
                              .angle = (joint == 0 ? 6.0f : 13.0f) * std::sin(phase)});
    }
  }

  for (int slice = 0; slice <= kSlices; ++slice) {
    const float u = static_cast<float>(slice) / kSlices;
    // Each bone has the middle of its stretch to itself, and shares the ends with its neighbours.
    const float along = std::clamp(u * kJoints - 0.5f, 0.0f, kJoints - 1.0f);
    // At u = 0.4, `along` is 1.5, so bones 2 and 3 take half each; at u = 0.5 it is 2 and bone 3
    // has all the weight. At the tail the second index is held to the last bone, with no weight
    // left for it.
    const auto bone = static_cast<uint16_t>(1 + along);
    for (const float v : {0.0f, 1.0f}) {
      carp.vertices.push_back({u * kCarpSize.x, (v - 0.5f) * kCarpSize.y});
      carp.uvs.push_back({u, v});
      carp.skins.push_back({bone, std::min<uint16_t>(bone + 1, kJoints), static_cast<float>(bone) - along});
    }
    const auto corner = [&](int offset) {
      const auto vertex = static_cast<uint16_t>(2 * slice + offset);
      return KQBCorner{.vertex = vertex, .uv = vertex};
    };
    // Corners 2 and 3 belong to the next slice, which adds them on its own pass, so the last slice
    // makes no polygon. The order goes round the rim; 0, 1, 2, 3 would cross over.
    if (slice < kSlices) carp.polygons.push_back({.corners = {corner(0), corner(2), corner(3), corner(1)}});
  }
  SaveFile("carp.kqb", WriteKqb(carp));
  return "carp.kqb";
}

}  // namespace kq::demo
