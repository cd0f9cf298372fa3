#include "anim/movie_loader.h"
#include "anim/obj2_table.h"
#include "core/library_state.h"
#include "fuzz/fresh_library.h"
#include "fuzz/samples.h"

// Long enough for a short movie to end and go on to the next.
constexpr int kFrames = 40;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const kq::fuzz::FreshLibrary library;
  kq::fuzz::SaveSampleFiles();
  kq::Obj2_Load(kq::KQ.DataFolder, kq::fuzz::kSampleCutOutFile);
  kq::MovieLoad(library.Save("Movie.KQV", {data, size}));
  kq::fuzz::AdvanceFrames(kFrames);
  return 0;
}
