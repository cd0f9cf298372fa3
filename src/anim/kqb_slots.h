// The slots of 2D bone models in `KQ`. Slot i belongs to movie track i, but a model stays, and goes on being
// animated and drawn, until another is loaded in its place. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "anim/kqb_model.h"
#include "platform/system/memory_budget.h"

namespace kq {

inline constexpr int kKQBSlotCount = 32;

struct KQBSlot {
  std::unique_ptr<KQBModel> model;
  bool loaded = false;                 // only with a model
  platform::MemoryReservation memory;  // the memory budget's share for the model

  // One matrix for each bone, made by the skinning.
  std::vector<Matrix> bind;
  std::vector<Matrix> pose;
  Matrix root;
};

struct KQBSlots : std::array<KQBSlot, kKQBSlotCount> {};

// Null unless that slot exists and is loaded.
KQBModel* LoadedKQBModel(int slot);

// Whether it succeeded. A failure leaves the slot as it was. Pictures that are left when the user waits for
// the player (`UserIsWaiting`) are not loaded, and their entries name nothing.
bool LoadKQB(int slot, const std::string& name);

// Leaves the slot without a model. Does nothing for a slot that does not exist.
void EmptyKQBSlot(int slot);

// Reads the platform's picture formats only. Does nothing for an entry that the slot's model does not have.
void LoadKQBTexture(int slot, int texture, const std::string& name);

}  // namespace kq
