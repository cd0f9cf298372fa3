// The global records, in their order of construction. They are destroyed in the reverse order.
#include "app/global_records.h"

#include <memory>

#include "anim/key_animation.h"
#include "anim/kqb_slots.h"
#include "anim/movie_record.h"
#include "anim/obj2_table.h"
#include "anim/part_animation.h"
#include "anim/particles.h"
#include "app/framework.h"
#include "core/frame_clock.h"
#include "core/library_state.h"
#include "core/light.h"
#include "core/scene.h"
#include "media/avi_recorder.h"
#include "media/media_window.h"
#include "media/music.h"
#include "media/sound.h"
#include "model/loader.h"
#include "model/model_table.h"
#include "model/objects.h"
#include "platform/audio/audio_output.h"
#include "platform/graphics/device.h"
#include "platform/window/window.h"
#include "program/program_state.h"
#include "render/scene_renderer.h"

namespace kq {

SceneState Scene;
SceneRenderer Renderer;
LibraryState KQ;
DeviceFramework Framework;
LightRecord LightParams;

namespace {

// Made last, so that the threads have ended before any record that they use goes.
struct ThreadGuard {
  // Both calls go through `Scene`, so it must still be alive here. As the last record made, this
  // one is the first destroyed.
  ~ThreadGuard() {
    Scene.ThreadSlotTable.JoinAll();
    Scene.loader->StopLoaderThread();
  }
} threadGuard;

// Recurses to the end of the pack before it destroys anything, so (A, B, C) goes as C, B, A.
template <class First, class... Rest>
void DestroyInReverse(First& first, Rest&... rest) {
  if constexpr (sizeof...(rest) > 0) DestroyInReverse(rest...);
  std::destroy_at(&first);
}

// The comma fold builds from left to right in the same storage, so the globals keep their
// addresses.
template <class... Records>
void Rebuild(Records&... records) {
  DestroyInReverse(records...);
  (std::construct_at(&records), ...);
}

}  // namespace

// The arguments must follow the order of the definitions above, with `threadGuard` last, or
// threads could outlive what they use.
void RebuildGlobalRecords() { Rebuild(Scene, Renderer, KQ, Framework, LightParams, threadGuard); }

SceneState::SceneState() {
  models = std::make_unique<Model3Table>();
  objects = std::make_unique<ObjectTable>();
  cutOuts = std::make_unique<Obj2Table>();
  keyAnimations = std::make_unique<KeyAnimationTable>();
  // The `kq::` is needed because the member of the same name hides the type in here.
  ParticleList = std::make_unique<kq::ParticleList>();
  loader = std::make_unique<LibDataLoader>();
  CPU_PossessionSet(false);
  SetVSyncFlag(true);
}

// Defaulted here, where the includes make the owned types complete, as `unique_ptr` needs in order
// to delete them.
SceneState::~SceneState() = default;

LibraryState::LibraryState() {
  ImageHandle.fill(kNoImage);
  Movie = std::make_unique<kq::Movie>();
  KQBSlots = std::make_unique<kq::KQBSlots>();
  PartAnimationSlots = std::make_unique<kq::PartAnimationSlots>();
  music = std::make_unique<MusicState>();
  media = std::make_unique<MediaState>();
}

LibraryState::~LibraryState() = default;

}  // namespace kq
