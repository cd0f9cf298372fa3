/*
 * Hands the raw input to the KQI picture reader and drops the result.
 */
#include "core/picture_formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kq::ReadKqi({data, size});
  return 0;
}
