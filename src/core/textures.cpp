#include "core/textures.h"

#include "core/files.h"
#include "core/library_state.h"
#include "core/log.h"
#include "core/picture_formats.h"
#include "core/scene.h"
#include "platform/system/file_system.h"

namespace kq {
namespace {

LoadedTexture FromPicture(const std::optional<ReservedBitmap>& reserved) {
  if (!reserved) return {};
  const platform::Bitmap& picture = reserved->bitmap;
  return {CreateTextureFromBitmap(picture, PictureTextureSize(picture.size), 1, platform::Filter::Point),
          {.width = picture.size.width, .height = picture.size.height}};
}

template <class Picture>
std::optional<Picture> ReadPicture(const std::string& name, std::optional<Picture> (*read)(Bytes)) {
  const std::optional<std::vector<uint8_t>> file = platform::ReadFile(name);
  return file ? read(*file) : std::nullopt;
}

}  // namespace

// A picture that the memory budget cannot spare fails as a missing file of its kind does.
LoadedTexture ImageLoad(const std::string& name) try {
  DebugTrace("ImageLoad %s", name.c_str());
  if (HasExtension(name, "kqi")) return FromPicture(ReadPicture(name, ReadKqi));
  if (HasExtension(name, "psd")) {
    if (const std::optional<PsdImage> image = ReadPicture(name, LoadPsdImage)) {
      const std::optional<ReservedBitmap> picture = ToBitmap(*image);
      if (!picture) throw platform::MemoryBudgetExceeded();
      return FromPicture(picture);
    }
  }
  LoadedTexture loaded = LoadColorKeyedTexture(name);
  if (!loaded.texture) LogPrintf("*** ERROR *** %s Loadできませんでした。", name.c_str());
  return loaded;
} catch (const std::bad_alloc&) {
  if (!HasExtension(name, "kqi")) LogPrintf("*** ERROR *** %s Loadできませんでした。", name.c_str());
  return {};
}

LoadedTexture LoadColorKeyedTexture(const std::string& name) {
  return platform::CreateTextureFromFile(name, {.filter = platform::Filter::Point, .colorKey = 0xFF000000});
}

bool LoadBlankTexture() {
  Scene.blankTexture = LoadTextureFromCurrentDir(DataFile("System\\tex_null.bmp")).texture;
  if (!Scene.blankTexture) LogPrintf("*** LoadError *** System\\tex_null.bmp");
  return Scene.blankTexture != nullptr;
}

bool LoadToonTexture() {
  if (!KQ.device) return false;
  Scene.toonRamp = LoadTextureFromCurrentDir(DataFile("System\\Toon.JPG"));
  if (!ToonRampLoaded()) Scene.toonRamp.info = {kMissingImageSide, kMissingImageSide};
  return ToonRampLoaded();
}

bool ToonRampLoaded() { return Scene.toonRamp.texture != nullptr; }

}  // namespace kq
