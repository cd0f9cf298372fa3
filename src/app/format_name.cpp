/*
 * Turns a pixel format into its name by searching a small table from the front.
 */
#include "app/format_name.h"

#include <utility>

namespace kq {

std::string FormatName(platform::PixelFormat format, bool withPrefix) {
  using enum platform::PixelFormat;
  constexpr std::pair<platform::PixelFormat, const char*> kNames[] = {
      {Unknown, "UNKNOWN"}, {R8G8B8, "R8G8B8"},     {A8R8G8B8, "A8R8G8B8"}, {X8R8G8B8, "X8R8G8B8"},
      {R5G6B5, "R5G6B5"},   {X1R5G5B5, "X1R5G5B5"}, {A1R5G5B5, "A1R5G5B5"}, {A4R4G4B4, "A4R4G4B4"},
      {Dxt1, "DXT1"},       {Dxt2, "DXT2"},         {Dxt3, "DXT3"},         {Dxt4, "DXT4"},
      {Dxt5, "DXT5"},       {Yuy2, "YUY2"},         {Uyvy, "UYVY"}};
  for (const auto& [known, name] : kNames) {
    if (known == format) return std::string(withPrefix ? "D3DFMT_" : "") + name;
  }
  // Carries no prefix even when one is asked for. `Unknown` itself is in the table and does not
  // get here.
  return "Unknown format";
}

}  // namespace kq
