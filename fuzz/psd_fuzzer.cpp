/*
 * Decodes the input as a PSD picture and converts what was readable to a bitmap.
 */
#include "core/picture_formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (const auto image = kq::LoadPsdImage({data, size})) kq::ToBitmap(*image);
  return 0;
}
