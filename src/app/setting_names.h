// What the settings dialog calls the values that it offers.
#pragma once

#include <string>

#include "app/device_enumeration.h"

namespace kq {

std::string DeviceTypeName(platform::DeviceType type);
std::string MultisampleTypeName(platform::MultisampleType type);
std::string VertexProcessingName(VertexProcessing type);
std::string PresentIntervalName(platform::PresentInterval interval);
std::string RefreshRateName(int hertz);
// As `FormatName` with the prefix, but it also knows the depth formats, which must be told apart here.
std::string SurfaceFormatName(platform::PixelFormat format);

}  // namespace kq
