/*
 * Opens an AVI stream at construction and numbers the frames handed to it from 0.
 */
#include "media/avi_recorder.h"

#include <algorithm>

namespace kq {

AviRecorder::AviRecorder(std::string_view fileName, int rate)
    : framesPerSecond(std::max(rate, 1)),
      stream(platform::AviWriter::Create(fileName, kDesignSize, framesPerSecond)),
      enabled(stream != nullptr) {}

bool WriteAviFrame(AviRecorder& recorder) {
  if (!recorder.enabled || !recorder.stream) return false;
  // The number advances even when the write fails.
  return recorder.stream->WriteFrame(recorder.frameCounter++, recorder.frame.Bits());
}

}  // namespace kq
