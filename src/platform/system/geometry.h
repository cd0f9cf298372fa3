// Points, sizes and rectangles in whole pixels, with the origin at the top left.
#pragma once

namespace platform {

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  int width = 0, height = 0;
  bool operator==(const Size&) const = default;
};

// `right` and `bottom` lie just outside.
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;

  static constexpr Rect At(Point origin, Size size) {
    return {origin.x, origin.y, origin.x + size.width, origin.y + size.height};
  }
  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr Size Extent() const { return {Width(), Height()}; }
  bool operator==(const Rect&) const = default;
};

}  // namespace platform
