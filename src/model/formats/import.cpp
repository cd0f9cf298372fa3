/*
 * Adds texture entries and requests automatic skinning for the format readers.
 */
#include "model/formats/import.h"

#include "core/strings.h"

namespace kq {

int AddTextureEntry(Model3& model, std::string_view fileName) {
  const int number = std::ssize(model.textures);
  if (number >= kMaxModelTextures) return 0;
  model.textures.push_back({.used = true, .name = std::string(CutToShiftJisLength(fileName, kMaxNameBytes))});
  return number;
}

// Call this once the positions are complete, since it makes one skin for each.
void RequestAutoSkin(Model3& model) { model.skins.assign(model.positions.size(), {.AutoSkinFlag = true}); }

}  // namespace kq
