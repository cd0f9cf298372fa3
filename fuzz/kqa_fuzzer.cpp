/*
 * Loads the input as a cut-out figure and, if that succeeds, runs the clocks for two frames from
 * the start, middle and end of its current motion.
 */
#include "anim/obj2_table.h"
#include "core/library_state.h"
#include "fuzz/fresh_library.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const kq::fuzz::FreshLibrary library;
  kq::Obj2* object = kq::GetObj2(kq::Obj2_Load(kq::KQ.DataFolder, library.Save("figure.kqa", {data, size})));
  if (!object) return 0;
  for (const int frame : kq::fuzz::FramesToPose(object->motions[object->motion].length)) {
    object->frame = frame;
    kq::fuzz::AdvanceFrames(2);
  }
  return 0;
}
