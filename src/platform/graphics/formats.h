// Colours and the formats of pixels. The numbers are the ones that files and callers know.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/system/geometry.h"

namespace platform {

// Alpha in the top byte, blue in the low one.
using Argb = uint32_t;

// Only the low 8 bits of each channel count.
constexpr Argb MakeArgb(int alpha, int red, int green, int blue) {
  const auto byte = [](int channel) { return static_cast<Argb>(channel) & 0xFF; };
  return byte(alpha) << 24 | byte(red) << 16 | byte(green) << 8 | byte(blue);
}

struct Color {
  float r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Color&) const = default;
};

// The colour of an ARGB value, with channels from 0 to 1.
constexpr Color ToColor(Argb argb) {
  const auto channel = [argb](int shift) { return static_cast<float>(argb >> shift & 0xFF) / 255; };
  return {channel(16), channel(8), channel(0), channel(24)};
}

// A picture in memory, top row first.
struct Bitmap {
  Size size;
  std::vector<Argb> pixels;

  Argb At(int x, int y) const { return pixels[static_cast<size_t>(y) * size.width + x]; }
};

constexpr uint32_t FourCc(const char (&code)[5]) {
  return code[0] | code[1] << 8 | code[2] << 16 | code[3] << 24;
}

enum class PixelFormat : uint32_t {
  Unknown = 0,
  R8G8B8 = 20,
  A8R8G8B8 = 21,
  X8R8G8B8 = 22,
  R5G6B5 = 23,
  X1R5G5B5 = 24,
  A1R5G5B5 = 25,
  A4R4G4B4 = 26,
  R3G3B2 = 27,
  A8R3G3B2 = 29,
  X4R4G4B4 = 30,
  A2B10G10R10 = 31,
  A2R10G10B10 = 35,
  P8 = 41,
  L8 = 50,
  D32 = 71,
  D15S1 = 73,
  D24S8 = 75,
  D24X8 = 77,
  D24X4S4 = 79,
  D16 = 80,
  R16F = 111,
  R32F = 114,
  Dxt1 = FourCc("DXT1"),
  Dxt2 = FourCc("DXT2"),
  Dxt3 = FourCc("DXT3"),
  Dxt4 = FourCc("DXT4"),
  Dxt5 = FourCc("DXT5"),
  Uyvy = FourCc("UYVY"),
  Yuy2 = FourCc("YUY2"),
};

}  // namespace platform
