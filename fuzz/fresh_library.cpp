#include "fuzz/fresh_library.h"

#include <algorithm>
#include <filesystem>

#include "anim/animation_clocks.h"
#include "app/global_records.h"
#include "core/library_state.h"
#include "fuzz/samples.h"
#include "model/model_load.h"
#include "model/model_table.h"
#include "model/motions.h"
#include "platform/window/dialogs.h"
#include "platform/window/messages.h"
#include "render/scene_renderer.h"
#include "render/text.h"
#include "support/answering_dialogs.h"
#include "support/writers/temp_folder.h"

namespace kq::fuzz {
namespace {

namespace fs = std::filesystem;

// For the whole run of the fuzzer.
struct Surroundings {
  Surroundings() {
    fs::create_directory(DataFolder());
    platform::SetDialogs(&dialogs);
  }
  ~Surroundings() { platform::SetDialogs(nullptr); }
  fs::path DataFolder() const { return exeFolder.Path() / "Data"; }

  test::TempFolder exeFolder;
  test::AnsweringDialogs dialogs;
};

Surroundings& TheSurroundings() {
  static Surroundings surroundings;
  return surroundings;
}

constexpr int kMotionsPosed = 4;

}  // namespace

FreshLibrary::FreshLibrary() {
  const Surroundings& surroundings = TheSurroundings();
  for (const auto& entry : fs::directory_iterator(surroundings.DataFolder())) fs::remove_all(entry.path());
  fs::current_path(surroundings.DataFolder());
  KQ.ExeFolder = surroundings.exeFolder.Path();
  KQ.DataFolder = surroundings.DataFolder();
  KQ.TickFactor = 1;
}

FreshLibrary::~FreshLibrary() {
  RebuildGlobalRecords();
  platform::SetWindowProcedure(nullptr);
  while (platform::PeekMessage()) continue;
}

std::string FreshLibrary::Save(const std::string& name, Input bytes) {
  test::SaveFile(name, bytes);
  return name;
}

std::array<int, 3> FramesToPose(int length) {
  const int last = std::max(length, 1) - 1;
  return {0, last / 2, last};
}

void ExerciseModel(int id) {
  Model3* model = GetModel3(id);
  if (!IsModel3Drawable(model)) return;
  const int motions = std::min(std::ssize(model->motions), std::ptrdiff_t{kMotionsPosed});
  for (int mode = 0; mode <= static_cast<int>(RenderMode::IndexedArrays); ++mode) {
    SetModel3RenderMode(model, static_cast<RenderMode>(mode));
    for (int motion = 0; motion < motions; ++motion) {
      SelectModel3Motion(model, motion);
      for (const int frame : FramesToPose(model->motions[motion].length)) {
        model->currentFrame = frame;
        AdvanceFrames(1);
      }
    }
  }
}

void LoadAndExerciseModel(const std::string& name, Input bytes) {
  const FreshLibrary library;
  SaveSampleFiles();
  ExerciseModel(Model3_Load(kNoModel, FreshLibrary::Save(name, bytes)));
}

void AdvanceFrames(int frames) {
  for (int i = 0; i < frames; ++i) {
    AdvanceAnimationClocks();
    // The drawing of the frame, which needs a device, would have emptied it.
    Renderer.text.TextQueue.clear();
  }
}

}  // namespace kq::fuzz
