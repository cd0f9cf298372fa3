#pragma once

#include <string>

#include "platform/graphics/formats.h"

namespace kq {

// "D3DFMT_X8R8G8B8", or "X8R8G8B8" without the prefix; "Unknown format" for one that has no name here.
std::string FormatName(platform::PixelFormat format, bool withPrefix);

}  // namespace kq
