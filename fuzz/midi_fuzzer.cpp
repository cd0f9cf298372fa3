/*
 * Hands the raw input to the MIDI file reader and drops the result.
 */
#include "media/midi_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kq::ReadMidiFile({data, size});
  return 0;
}
