#include "core/textures.h"

#include <bit>

#include "core/files.h"
#include "core/library_state.h"
#include "core/log.h"
#include "core/picture_formats.h"
#include "core/scene.h"
#include "platform/system/file_system.h"

namespace kq {
namespace {

int TextureSide(int pictureSide) {
  constexpr int kLargestRounded = 1024;
  return pictureSide < kLargestRounded ? static_cast<int>(std::bit_ceil<unsigned>(pictureSide)) : pictureSide;
}

LoadedTexture FromPicture(const platform::Bitmap& picture) {
  const platform::Size size = {TextureSide(picture.size.width), TextureSide(picture.size.height)};
  return {CreateTextureFromBitmap(picture, size, 1, platform::Filter::Point),
          {.width = picture.size.width, .height = picture.size.height}};
}

template <class Picture>
std::optional<Picture> ReadPicture(const std::string& name, std::optional<Picture> (*read)(Bytes)) {
  const std::optional<std::vector<uint8_t>> file = platform::ReadFile(name);
  return file ? read(*file) : std::nullopt;
}

}  // namespace

LoadedTexture ImageLoad(const std::string& name) {
  DebugTrace("ImageLoad %s", name.c_str());
  if (HasExtension(name, "kqi")) {
    const std::optional<platform::Bitmap> picture = ReadPicture(name, ReadKqi);
    return picture ? FromPicture(*picture) : LoadedTexture{};
  }
  if (HasExtension(name, "psd")) {
    if (const std::optional<PsdImage> image = ReadPicture(name, LoadPsdImage))
      return FromPicture(ToBitmap(*image));
  }
  LoadedTexture loaded = LoadColorKeyedTexture(name);
  if (!loaded.texture) LogPrintf("*** ERROR *** %s Loadできませんでした。", name.c_str());
  return loaded;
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
