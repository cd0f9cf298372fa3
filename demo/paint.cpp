/*
 * Turns formulas into pictures: Paint asks a colour function for points of the unit square and
 * averages the answers into pixels. Such functions combine signed distances, which say how far a
 * point is from a shape's edge, with Mix, which holds its share between 0 and 1, so a scaled
 * distance can serve directly as a soft edge. Scatter and Noise supply variation computed from
 * their arguments alone, so a picture comes out the same each time.
 */
#include "paint.h"

#include <algorithm>

#include "render/primitives.h"
#include "support/writers/picture_writer.h"

namespace kq::demo {

Color Mix(Color a, Color b, float share) {
  share = std::clamp(share, 0.0f, 1.0f);
  return {std::lerp(a.r, b.r, share), std::lerp(a.g, b.g, share), std::lerp(a.b, b.b, share),
          std::lerp(a.a, b.a, share)};
}

// Only the upper end is held, so the brightness must not be negative. Alpha stays as it is.
Color Shaded(Color color, float brightness) {
  const auto shade = [brightness](float channel) { return std::min(channel * brightness, 255.0f); };
  return {shade(color.r), shade(color.g), shade(color.b), color.a};
}

float Disc(Vector2 point, Vector2 centre, float radius) {
  return std::hypot(point.x - centre.x, point.y - centre.y) - radius;
}

// Measures in a space where the oval is a unit circle, then scales back by the smaller radius. The
// sign and the edge are exact, but other distances are estimates unless the radii are equal.
float Oval(Vector2 point, Vector2 centre, Vector2 radii) {
  const Vector2 offset = point - centre;
  return Disc({offset.x / radii.x, offset.y / radii.y}, {}, 1) * std::min(radii.x, radii.y);
}

float Stroke(Vector2 point, Vector2 from, Vector2 to, float halfWidth) {
  const Vector2 along = to - from, offset = point - from;
  // The nearest point's place along the line. Holding it between 0 and 1 gives round ends; `from`
  // and `to` must differ, or this divides 0 by 0.
  const float share = (offset.x * along.x + offset.y * along.y) / (along.x * along.x + along.y * along.y);
  return Disc(point, from + along * std::clamp(share, 0.0f, 1.0f), halfWidth);
}

float Scatter(int x, int y) {
  // The 1 keeps cell {0, 0} from staying 0 through the multiplications. Unsigned arithmetic wraps,
  // so large and negative cells are fine.
  uint32_t bits = static_cast<uint32_t>(x) * 0x9E3779B1 + static_cast<uint32_t>(y) * 0x7F4A7C15 + 1;
  for (int round = 0; round < 2; ++round) bits = (bits ^ bits >> 15) * 0x2C1B3C6D;
  return static_cast<float>(bits >> 16) / 0xFFFF;
}

float Noise(Vector2 uv, int cells) {
  const Vector2 at = uv * static_cast<float>(cells);
  const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
  const auto ease = [](float position) {
    const float t = position - std::floor(position);
    return t * t * (3 - 2 * t);
  };
  const auto along = [&](int row) {
    // The remainders make the last cell blend into the first, so the pattern repeats without a
    // seam. They need uv not to be negative.
    return std::lerp(Scatter(x % cells, row % cells), Scatter((x + 1) % cells, row % cells), ease(at.x));
  };
  return std::lerp(along(y), along(y + 1), ease(at.y));
}

platform::Bitmap Paint(platform::Size size, const std::function<Color(Vector2 uv)>& colorAt) {
  return test::PaintBitmap(size, [&](int x, int y) {
    const auto sample = [&](float right, float down) {
      return colorAt({(static_cast<float>(x) + right) / static_cast<float>(size.width),
                      (static_cast<float>(y) + down) / static_cast<float>(size.height)});
    };
    // Four samples, each in its own quarter of the pixel and no two in line, smooth steep as well
    // as level edges. Each counts for a quarter.
    const Color upper = Mix(sample(0.375f, 0.125f), sample(0.875f, 0.375f), 0.5f);
    const Color lower = Mix(sample(0.125f, 0.625f), sample(0.625f, 0.875f), 0.5f);
    return ClampedColor(Mix(upper, lower, 0.5f));
  });
}

}  // namespace kq::demo
