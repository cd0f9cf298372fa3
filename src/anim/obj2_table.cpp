/*
 * Keeps the scene's cut-out objects in slots addressed by index and fills a slot from a file. A
 * load claims a slot, parses the file into its object, reserves memory for the result and then
 * loads the pictures one by one. Removal is a separate sweep over objects marked as released; it
 * renumbers the rest, so an id kept across a sweep may name another object, while a pointer to a
 * surviving object stays good.
 */
#include "anim/obj2_table.h"

#include <algorithm>

#include "anim/formats/kqa.h"
#include "core/files.h"
#include "core/frame_clock.h"
#include "core/log.h"
#include "core/message_pump.h"
#include "core/numeric.h"
#include "core/scene.h"
#include "platform/system/allocator.h"

namespace kq {
namespace {

std::vector<std::unique_ptr<Obj2>>& Objects() { return Scene.cutOuts->objects; }

// Halves are whole pixels: a picture of 5 by 4 gets the pivot 2, 2. The loop goes by `imageInfo`,
// which is shorter than `images` when the last pictures were not loaded.
void CentrePivots(Obj2& object) {
  for (size_t i = 0; i < object.renderData.imageInfo.size(); ++i) {
    const platform::Size size = object.renderData.imageInfo[i].size;
    object.images[i].pivot = {size.width / 2, size.height / 2};
  }
}

}  // namespace

int Obj2Count() { return static_cast<int>(Objects().size()); }

Obj2* GetObj2(int id) { return HasIndex(Objects(), id) ? Objects()[id].get() : nullptr; }

int Obj2_Create() {
  // Without a free slot the search ends at the end of the table, so the id equals the count and a
  // slot is added. The null that this adds is replaced at once.
  const auto id = static_cast<int>(std::ranges::find(Objects(), false, &Obj2::inUse) - Objects().begin());
  if (id == Obj2Count()) Objects().emplace_back();
  Objects()[id] = std::make_unique<Obj2>(Obj2{.id = id});
  DebugTrace("KQ.Obj2_Create() ID:%d", id);
  return id;
}

namespace {

// Goes by capacity, not size, because spare room in a vector takes memory too. The characters of
// names and paths are not counted.
size_t HeldBytes(const Obj2& object) {
  size_t bytes = sizeof object + object.images.capacity() * sizeof(object.images[0]);
  for (const Obj2Part& part : object.parts) {
    bytes += part.motions.capacity() * sizeof(Obj2PartMotion);
    for (const Obj2PartMotion& motion : part.motions) bytes += motion.capacity() * sizeof(Obj2Key);
  }
  return bytes;
}

}  // namespace

int Obj2_Load(const std::string& folder, const std::string& file) {
  // The table holds pointers, so this reference survives even if the table itself grows.
  Obj2& object = *GetObj2(Obj2_Create());
  object.folder = folder;
  object.file = file;
  object.path = JoinPath(folder, file);
  DebugTrace("Obj2_Load id:%d %s", object.id, object.path.c_str());

  const std::optional<std::vector<uint8_t>> bytes = ReadCheckedFile(object.path, kKqaFormat);
  if (!bytes) return -1;
  // A figure whose record the memory budget cannot spare fails as a missing file does.
  try {
    object = ReadKqa(*bytes, std::move(object));
    object.renderData.memory = platform::ReserveMemory(HeldBytes(object));
  } catch (const std::bad_alloc&) {
    LogCouldNotOpen(object.path);
    object.images.clear();
    platform::ReturnFreedMemory(platform::FreedAt::Load);
    return -1;
  }

  LoadList loads;
  for (int i = 0; i < std::ssize(object.images); ++i) {
    loads.Next([&] { LoadObj2Image(object.id, i, JoinPath(folder, object.images[i].name)); },
               [&] { object.images[i].name.clear(); });
  }
  // Has to follow the loads, which record the picture sizes that the pivots come from.
  if (object.version < kKqa2004050) CentrePivots(object);
  ResetFrameClock();
  return object.id;
}

void LoadObj2Image(int id, int image, const std::string& path) {
  Obj2* object = GetObj2(id);
  if (!KQ.device || !object || !HasIndex(object->images, image)) return;
  std::vector<Obj2ImageInfo>& imageInfo = object->renderData.imageInfo;
  if (!HasIndex(imageInfo, image)) imageInfo.resize(image + 1);

  const LoadedTexture loaded = LoadTextureFromCurrentDir(path);
  // A picture that fails to load has a null texture but still gets a size, so a centred pivot can
  // be worked out for it.
  const platform::Size size = loaded.texture ? platform::Size{loaded.info.width, loaded.info.height}
                                             : platform::Size{kMissingImageSide, kMissingImageSide};
  object->images[image].name = path;
  imageInfo[image] = {path, size, loaded.texture};
}

bool SetObj2Position(Obj2* object, Vector2 position) {
  if (object) object->screenPosition = position;
  return object != nullptr;
}

bool SetObj2PositionInt(Obj2* object, platform::Point position) {
  return SetObj2Position(object, {static_cast<float>(position.x), static_cast<float>(position.y)});
}

void DeleteReleasedObj2() {
  if (std::erase_if(Objects(), [](const auto& object) { return object->renderData.released; }) > 0) {
    platform::ReturnFreedMemory(platform::FreedAt::Release);
  }
  // With ids 0 to 3, removing 1 turns 2 and 3 into 1 and 2.
  for (int id = 0; id < Obj2Count(); ++id) Objects()[id]->id = id;
}

}  // namespace kq
