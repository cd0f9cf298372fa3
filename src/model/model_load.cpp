#include "model/model_load.h"

#include <algorithm>
#include <utility>

#include "core/dialogs.h"
#include "core/files.h"
#include "core/frame_clock.h"
#include "core/library_state.h"
#include "core/log.h"
#include "media/sound.h"
#include "model/formats/kqp.h"
#include "model/geometry.h"
#include "model/importers.h"
#include "model/memory.h"
#include "model/model_table.h"
#include "model/motions.h"
#include "model/sanitize.h"
#include "model/skinning.h"

namespace kq {
namespace {

// Textures come from the model's folder, or from the current directory for a model without one. Sound 0
// stands for silence.
void LoadNamedFiles(Model3& model) {
  for (int i = 0; i < std::ssize(model.textures); ++i) {
    Model3Texture& entry = model.textures[i];
    if (!entry.used) continue;
    entry.path = JoinPath(entry.folder, entry.name);
    LoadModel3Texture(model.id, i, JoinPath(model.folder.empty() ? "." : model.folder, entry.path));
  }
  for (int i = 1; i < std::ssize(model.sounds); ++i) ModelSoundLoad(model.id, i, model.sounds[i]);
}

void LoadKqp(Model3& model, Bytes file, const std::string& path) {
  const HeaderFault fault = ReadKqp(file, model);
  if (fault == HeaderFault::TooOld) return ShowMessageBox("KQP 2004 以上に対応しています。\n\n" + path);
  if (fault != HeaderFault::None) return ShowMessageBox(HeaderFaultMessage(fault, kKqpFormat, path));
  model.fileName = path;
  LoadNamedFiles(model);
}

// `load` reads the file over a new model of the table, loads its textures and tells the user of a fault.
// It may leave any index unchecked, since `CompleteModel3` follows.
struct ModelFormat {
  std::string_view extension;
  void (*load)(Model3& model, Bytes file, const std::string& path);
};

constexpr ModelFormat kModelFormats[] = {
    {"dxf", ImportDxf}, {"lwo", ImportLwo}, {"mqo", ImportMqo}, {"mx", ImportMx},
    {"rok", ImportRok}, {"x", ImportXMesh}, {"kqp", LoadKqp},
};

bool HasBumpMap(const Model3Group& group) { return group.BumpSwitch && group.BumpTexture > 0; }

void CompleteModel3(Model3& model) {
  SanitizeModel3(model);
  BuildModel3Normals(model);
  AllocateRenderData(*GetModel3RenderData(model.id));
  MeasureBounds(model);
  if (KQ.layout.LayoutMode) model.animate = true;
  if (std::ranges::any_of(model.groups, HasBumpMap)) SetModel3RenderMode(&model, RenderMode::BumpMap);
  BuildBonePivots(model);
  AutoSkinModel3(model);
  model.setupNeeded = true;
}

// A model that fails to load keeps nothing of what was read: its slot stays until it is freed, since tracks
// may name its id, but its memory goes back now, in the midst of other loads.
void DropLoadedContent(Model3& model) {
  Model3 empty;
  empty.id = model.id;
  empty.folder = std::move(model.folder);
  empty.fileName = std::move(model.fileName);
  empty.path = std::move(model.path);
  model = std::move(empty);
  if (Model3RenderData* data = GetModel3RenderData(model.id)) ReleaseRenderObjects(*data);
}

}  // namespace

int Model3_Load(int id, const std::string& path) {
  if (id == kNoModel) id = Model3_Create();
  DebugTrace("Model3_Load id:%d %s", id, path.c_str());
  Model3* model = GetModel3(id);
  const auto file = RequireFileName(path) ? ReadContentFile(path) : std::nullopt;
  if (!model || !file) {
    RequestModel3Release(id);
    return kNoModel;
  }
  // A model that the memory budget cannot spare fails as a missing file does.
  try {
    for (const ModelFormat& format : kModelFormats) {
      if (HasExtension(path, format.extension)) format.load(*model, *file, path);
    }
    CompleteModel3(*model);
    GetModel3RenderData(id)->modelMemory = platform::ReserveMemory(HeldBytes(*model));
  } catch (const std::bad_alloc&) {
    LogCouldNotOpen(path);
    DropLoadedContent(*model);
    RequestModel3Release(id);
    return kNoModel;
  }
  model->loaded = true;
  ResetFrameClock();
  return id;
}

int AddModel3(Model3 model) {
  const int id = model.id = Model3_Create();
  if (id == kNoModel) return kNoModel;
  Model3& added = *GetModel3(id) = std::move(model);
  SetModel3RenderMode(&added, added.RenderMode);
  LoadNamedFiles(added);
  CompleteModel3(added);
  added.loaded = true;
  return id;
}

}  // namespace kq
