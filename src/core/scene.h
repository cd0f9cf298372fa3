// `Scene`, the object that owns what is shown: the camera and the tables of pictures, models and figures.
// Records of the floors above are held by pointer and only named here; app/global_records.cpp makes them.
#pragma once

#include <memory>
#include <vector>

#include "core/image_table.h"
#include "core/math.h"
#include "core/thread_slots.h"
#include "platform/graphics/resources.h"

namespace kq {

struct KeyAnimationTable;
class LibDataLoader;
struct Model3Table;
struct Obj2Table;
struct ObjectTable;
struct ParticleList;

struct SceneState {
  SceneState();
  ~SceneState();

  Vector3 eye = {0, 0, -15};
  Vector3 lookAt;
  Vector3 up = {0, 1, 0};
  bool cpuPossession = false;
  bool vSync = true;
  Color shadowColor = {0, 0, 0, 0.2f};

  platform::TexturePtr blankTexture;
  platform::LoadedTexture toonRamp;
  std::vector<ImageSlot> ImageTable;

  std::unique_ptr<Obj2Table> cutOuts;
  std::unique_ptr<KeyAnimationTable> keyAnimations;
  std::unique_ptr<kq::ParticleList> ParticleList;

  std::unique_ptr<Model3Table> models;
  std::unique_ptr<ObjectTable> objects;
  std::unique_ptr<LibDataLoader> loader;
  kq::ThreadSlotTable ThreadSlotTable;
};

extern SceneState Scene;

}  // namespace kq
