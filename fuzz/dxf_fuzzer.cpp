/*
 * Takes the input as a DXF model through loading, render modes and posing.
 */
#include "fuzz/fresh_library.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kq::fuzz::LoadAndExerciseModel("model.dxf", {data, size});
  return 0;
}
