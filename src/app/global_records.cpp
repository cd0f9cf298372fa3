// The global records, in their order of construction. They are destroyed in the reverse order.
#include "app/global_records.h"

#include <memory>

#include "app/framework.h"
#include "core/frame_clock.h"
#include "core/library_state.h"
#include "core/light.h"
#include "core/scene.h"
#include "media/avi_recorder.h"
#include "media/media_window.h"
#include "media/music.h"
#include "media/sound.h"
#include "platform/audio/audio_output.h"
#include "platform/graphics/device.h"
#include "platform/window/window.h"

namespace kq {

SceneState Scene;
LibraryState KQ;
DeviceFramework Framework;
LightRecord LightParams;

namespace {

template <class First, class... Rest>
void DestroyInReverse(First& first, Rest&... rest) {
  if constexpr (sizeof...(rest) > 0) DestroyInReverse(rest...);
  std::destroy_at(&first);
}

template <class... Records>
void Rebuild(Records&... records) {
  DestroyInReverse(records...);
  (std::construct_at(&records), ...);
}

}  // namespace

void RebuildGlobalRecords() { Rebuild(Scene, KQ, Framework, LightParams); }

SceneState::SceneState() {
  CPU_PossessionSet(false);
  SetVSyncFlag(true);
}

SceneState::~SceneState() = default;

LibraryState::LibraryState() {
  ImageHandle.fill(kNoImage);
  music = std::make_unique<MusicState>();
  media = std::make_unique<MediaState>();
}

LibraryState::~LibraryState() = default;

}  // namespace kq
