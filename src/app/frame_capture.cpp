/*
 * Writes the back buffer to BMP files and feeds the recorder through one of them: the frame is
 * saved, read back, decoded and copied into the recorder's frame before that is written out.
 */
#include "app/frame_capture.h"

#include "app/framework.h"
#include "core/files.h"
#include "core/library_state.h"
#include "media/avi_recorder.h"
#include "platform/graphics/device.h"
#include "platform/graphics/image_decoder.h"
#include "platform/system/file_system.h"

namespace kq {
namespace {

constexpr char kSnapshotName[] = "avi.bmp";

// The top left corner of an area of `kDesignSize` centred in the window: with 200 pixels of extra
// width, x is 100. Outside `LayoutMode` it is 0, 0.
platform::Point RecordedCorner() {
  if (!KQ.layout.LayoutMode) return {};
  return {(KQ.WindowWidth - kDesignSize.width) / 2, (KQ.WindowHeight - kDesignSize.height) / 2};
}

}  // namespace

void SaveBackBuffer(std::string_view fileName) {
  if (!KQ.device) return;
  Framework.backBuffer = KQ.device->GetBackBufferDesc();
  platform::WriteFile(JoinPath(KQ.ExeFolder, fileName), EncodeBmp(KQ.device->ReadBackBuffer()));
}

bool IsRecording() { return KQ.PlaybackMode == PlaybackMode::Recording && KQ.recorder; }

// Needs a recorder, so `IsRecording` has to hold first.
void RecordFrame() {
  SaveBackBuffer(kSnapshotName);
  const auto file = platform::ReadFile(JoinPath(KQ.ExeFolder, kSnapshotName));
  if (const auto snapshot = file ? platform::DecodeImage(*file) : std::nullopt) {
    KQ.recorder->frame.CopyFrom(snapshot->bitmap, RecordedCorner());
  }
  WriteAviFrame(*KQ.recorder);
}

}  // namespace kq
