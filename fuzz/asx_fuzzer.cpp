/*
 * Hands the raw input to the ASX playlist reader and drops the result.
 */
#include "media/asx_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kq::ReadAsx({data, size});
  return 0;
}
