/*
 * Loads the input into bone model slot 0 and, if that succeeds, runs two frames from the start,
 * middle and end of its motion.
 */
#include "anim/kqb_slots.h"
#include "fuzz/fresh_library.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const kq::fuzz::FreshLibrary library;
  if (!kq::LoadKQB(0, library.Save("figure.kqb", {data, size}))) return 0;
  kq::KQBModel& model = *kq::LoadedKQBModel(0);
  for (const int frame : kq::fuzz::FramesToPose(model.motions[model.motion].frames)) {
    model.frame = frame;
    kq::fuzz::AdvanceFrames(2);
  }
  return 0;
}
