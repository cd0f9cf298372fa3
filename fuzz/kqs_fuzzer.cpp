#include "fuzz/fresh_library.h"
#include "fuzz/samples.h"
#include "program/interpreter.h"
#include "program/program_state.h"

// A slice may wait for many loads, so a few must do.
constexpr int kSlices = 8;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const kq::fuzz::FreshLibrary library;
  kq::fuzz::SaveSampleFiles();
  kq::AllocProgramState();
  kq::ClearProgram();
  kq::LoadProgramFile(library.Save("Program.KQS", {data, size}));
  kq::ResetProgramRun();
  for (int i = 0; i < kSlices; ++i) {
    kq::RunProgramSlice();
    kq::fuzz::AdvanceFrames(1);
  }
  return 0;
}
