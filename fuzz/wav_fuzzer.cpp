/*
 * Fills a wave record from the raw input and drops the result.
 */
#include "media/wave_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kq::WaveData wave;
  kq::FillWaveData(wave, {data, size});
  return 0;
}
