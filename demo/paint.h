// Paints pictures from formulas. A shape is its signed distance: negative inside. Colours run from 0 to 255.
#pragma once

#include <functional>

#include "core/math.h"

namespace kq::demo {

constexpr Color Rgb(Argb rgb, float alpha = 255) {
  return {static_cast<float>(rgb >> 16 & 0xFF), static_cast<float>(rgb >> 8 & 0xFF),
          static_cast<float>(rgb & 0xFF), alpha};
}

// `share` of `b`, held between 0 and 1.
Color Mix(Color a, Color b, float share);
Color Shaded(Color color, float brightness);

float Disc(Vector2 point, Vector2 centre, float radius);
float Oval(Vector2 point, Vector2 centre, Vector2 radii);
float Stroke(Vector2 point, Vector2 from, Vector2 to, float halfWidth);

// From 0 to 1, the same for the same cell.
float Scatter(int x, int y);
// Smooth, from 0 to 1, with `cells` bumps along each side of the unit square, across whose edges it wraps.
float Noise(Vector2 uv, int cells);

// `colorAt` takes a point of the unit square, and is asked several times for each pixel.
platform::Bitmap Paint(platform::Size size, const std::function<Color(Vector2 uv)>& colorAt);

}  // namespace kq::demo
