// Snapshots of the back buffer, and their recording into `KQ.recorder`. The player itself uses neither.
#pragma once

#include <string_view>

namespace kq {

// Writes a BMP file into the executable's folder. A failure is not reported.
void SaveBackBuffer(std::string_view fileName);

// True in `PlaybackMode::Recording`, provided there is a recorder.
bool IsRecording();
// Adds the back buffer to the recording, by way of the snapshot "avi.bmp". When that cannot be read back, the
// frame before is repeated.
void RecordFrame();

}  // namespace kq
