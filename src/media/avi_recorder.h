// Records frames of 1280 × 720 into an AVI file. The player creates no recorder.
#pragma once

#include <memory>
#include <string_view>

#include "core/library_state.h"
#include "media/dib.h"
#include "platform/video/avi_writer.h"

namespace kq {

struct AviRecorder {
  // The recorder is enabled when the file could be created, and completes the file when it is destroyed. A
  // rate below 1 counts as 1.
  AviRecorder(std::string_view fileName, int rate);

  Dib frame{kDesignSize};
  int framesPerSecond;
  std::unique_ptr<platform::AviWriter> stream;
  bool enabled;
  int frameCounter = 0;
};

// Appends the recorder's frame as it stands. False when the recorder is not enabled or the write fails.
bool WriteAviFrame(AviRecorder& recorder);

}  // namespace kq
