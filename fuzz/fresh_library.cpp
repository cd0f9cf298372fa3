#include "fuzz/fresh_library.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <vector>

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

// The flags of libFuzzer whose value is a path.
constexpr std::array kPathFlags = {"-artifact_prefix=",    "-exact_artifact_path=", "-dict=",
                                   "-merge_control_file=", "-features_dir=",        "-mutation_graph_file="};

std::string Absolute(std::string_view path) { return path.empty() ? "" : fs::absolute(path).string(); }

// The seeds are a list of files with commas between, or a file that holds such a list.
std::string AbsoluteSeeds(std::string_view list) {
  if (list.starts_with('@')) return '@' + Absolute(list.substr(1));
  std::string seeds;
  for (size_t start = 0; start <= list.size();) {
    const size_t end = std::min(list.find(',', start), list.size());
    if (start > 0) seeds += ',';
    seeds += Absolute(list.substr(start, end - start));
    start = end + 1;
  }
  return seeds;
}

std::string AbsoluteArgument(std::string_view argument) {
  if (!argument.starts_with('-')) return Absolute(argument);
  for (const std::string_view flag : kPathFlags) {
    if (argument.starts_with(flag)) return std::string(flag) + Absolute(argument.substr(flag.size()));
  }
  constexpr std::string_view kSeeds = "-seed_inputs=";
  if (argument.starts_with(kSeeds))
    return std::string(kSeeds) + AbsoluteSeeds(argument.substr(kSeeds.size()));
  return std::string(argument);
}

}  // namespace

// libFuzzer reads the corpus and writes what it finds by the paths of its command line after this, while
// every input makes the data folder the current directory. So those paths are made absolute here, and the
// crash files, which would go to the current directory, go to the one the fuzzer was started in.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static std::vector<std::string> arguments;
  static std::vector<char*> pointers;
  bool artifactPrefix = false, ignored = false;
  for (int i = 0; i < *argc; ++i) {
    const std::string_view argument = (*argv)[i];
    // The program's name, and what follows -ignore_remaining_args=1, are none of libFuzzer's.
    const bool libFuzzers = i > 0 && !ignored;
    arguments.push_back(libFuzzers ? AbsoluteArgument(argument) : std::string(argument));
    artifactPrefix = artifactPrefix || (libFuzzers && argument.starts_with("-artifact_prefix="));
    ignored = ignored || argument == "-ignore_remaining_args=1";
  }
  if (!artifactPrefix && !arguments.empty()) {
    arguments.insert(arguments.begin() + 1, "-artifact_prefix=" + (fs::current_path() / "").string());
  }
  pointers.reserve(arguments.size() + 1);
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  *argc = static_cast<int>(arguments.size());
  *argv = pointers.data();
  return 0;
}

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
