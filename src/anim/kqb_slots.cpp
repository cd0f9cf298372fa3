/*
 * Fills and empties the slots of 2D bone models. A load reads the whole model first, then takes
 * its share of the memory budget, and only then puts the model in its slot. The pictures come
 * last, since LoadKQBTexture writes into the model that the slot holds. Slots are reached through
 * GetSlot, which turns an index out of range into null.
 */
#include "anim/kqb_slots.h"

#include "anim/formats/kqb.h"
#include "core/frame_clock.h"
#include "core/log.h"
#include "core/message_pump.h"
#include "core/numeric.h"
#include "platform/system/allocator.h"

namespace kq {
namespace {

KQBSlot* GetSlot(int slot) { return HasIndex(*KQ.KQBSlots, slot) ? &(*KQ.KQBSlots)[slot] : nullptr; }

}  // namespace

KQBModel* LoadedKQBModel(int slot) {
  const KQBSlot* found = GetSlot(slot);
  return found && found->loaded ? found->model.get() : nullptr;
}

// A model that the memory budget cannot spare fails as a missing file does.
namespace {

template <class T>
size_t ListBytes(const std::vector<T>& list) {
  // Capacity, not size, since the spare room of a list is held too: five 4-byte items in a list
  // with room for eight count as 32 bytes.
  return list.capacity() * sizeof(T);
}

size_t HeldBytes(const KQBModel& model) {
  size_t bytes = sizeof model + ListBytes(model.vertices) + ListBytes(model.colors) + ListBytes(model.uvs) +
                 ListBytes(model.skins) + ListBytes(model.polygons) + ListBytes(model.textures) +
                 ListBytes(model.groups) + ListBytes(model.motions) + ListBytes(model.bones) +
                 ListBytes(model.skinned);
  for (const KQBGroup& group : model.groups) bytes += ListBytes(group.polygons);
  for (const KQBBone& bone : model.bones) {
    // This counts the inner list objects themselves; the loop after it adds the keys that they
    // hold.
    bytes += ListBytes(bone.keys);
    for (const std::vector<KQBKey>& keys : bone.keys) bytes += ListBytes(keys);
  }
  return bytes;
}

}  // namespace

bool LoadKQB(int slot, const std::string& name) {
  KQBSlot* target = GetSlot(slot);
  if (!target || !RequireFileName(name)) return false;
  const std::optional<std::vector<uint8_t>> bytes = ReadCheckedFile(name, kKqbFormat);
  if (!bytes) return false;
  try {
    if (HasKnownKqbVersion(*bytes)) {
      auto model = std::make_unique<KQBModel>(ReadKqb(*bytes));
      // Reserved while the new model is still apart from the slot, so that a std::bad_alloc here
      // leaves the earlier model in place.
      target->memory = platform::ReserveMemory(HeldBytes(*model));
      target->model = std::move(model);
    }
  } catch (const std::bad_alloc&) {
    LogCouldNotOpen(name);
    platform::ReturnFreedMemory(platform::FreedAt::Load);
    return false;
  }
  if (!target->model) return false;

  KQBModel& model = *target->model;
  target->loaded = true;
  model.path = name;
  model.viewMode = KQBViewMode::Normal;
  LoadList loads;
  for (int i = 0; i < std::ssize(model.textures); ++i) {
    if (!model.textures[i].used) continue;
    loads.Next([&] { LoadKQBTexture(slot, i, model.textures[i].name); }, [&] { model.textures[i] = {}; });
  }
  ResetFrameClock();
  return true;
}

void EmptyKQBSlot(int slot) {
  // A fresh slot replaces the whole record, so the model, its mark, its memory share and its
  // matrices go together.
  if (KQBSlot* target = GetSlot(slot)) *target = {};
}

void LoadKQBTexture(int slot, int texture, const std::string& name) {
  const KQBSlot* target = GetSlot(slot);
  if (!target || !target->model || !HasIndex(target->model->textures, texture)) return;
  KQBTexture& entry = target->model->textures[texture];
  const LoadedTexture loaded = LoadColorKeyedTexture(name);
  // A failed load clears the texture but keeps the entry's earlier size.
  entry.texture = loaded.texture;
  if (loaded.texture) entry.size = {loaded.info.width, loaded.info.height};
}

}  // namespace kq
