#include "core/textures.h"

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "core/files.h"
#include "core/library_state.h"
#include "core/log.h"
#include "core/picture_formats.h"
#include "core/scene.h"
#include "platform/system/file_system.h"

namespace kq {
namespace {

// The ways in which a file becomes a texture; each gives the same texels for the same bytes.
enum class PictureLoad { Kqi, Psd, ColorKeyed };

// The textures that picture files gave, each with its file as it stood on disk then and the way in which it
// was loaded, for as long as anything holds them. Nothing writes into a picture's texture once it is made, so
// its loads can share it, and the memory budget counts it once. Any thread.
class SharedPictures {
 public:
  std::optional<LoadedTexture> Find(const platform::FileStanding& file, PictureLoad how) {
    const std::scoped_lock lock(mutex_);
    return Live(file, how);
  }

  // Gives what another thread kept meanwhile for the same file, where it did.
  LoadedTexture Keep(const platform::FileStanding& file, PictureLoad how, LoadedTexture loaded) {
    const std::scoped_lock lock(mutex_);
    std::erase_if(kept_, [](const Kept& kept) { return kept.texture.expired(); });
    if (std::optional<LoadedTexture> kept = Live(file, how)) return std::move(*kept);
    kept_.push_back({file, how, loaded.texture, loaded.info});
    return loaded;
  }

 private:
  struct Kept {
    platform::FileStanding file;
    PictureLoad how;
    std::weak_ptr<platform::Texture> texture;  // holds nothing of the texels
    ImageInfo info;
  };

  // Under the lock.
  std::optional<LoadedTexture> Live(const platform::FileStanding& file, PictureLoad how) const {
    for (const Kept& kept : kept_) {
      if (kept.file != file || kept.how != how) continue;
      if (TexturePtr texture = kept.texture.lock()) return LoadedTexture{std::move(texture), kept.info};
    }
    return std::nullopt;
  }

  std::mutex mutex_;
  std::vector<Kept> kept_;
};

SharedPictures& Shared() {
  static SharedPictures pictures;
  return pictures;
}

// A file that was written while it was read may have given either content, and its texture is not shared.
template <class Load>
LoadedTexture LoadShared(const std::string& name, PictureLoad how, Load load) {
  const std::optional<platform::FileStanding> before = platform::StandingOf(name);
  if (!before) return load();
  if (std::optional<LoadedTexture> kept = Shared().Find(*before, how)) return std::move(*kept);
  LoadedTexture loaded = load();
  if (!loaded.texture || platform::StandingOf(name) != before) return loaded;
  return Shared().Keep(*before, how, std::move(loaded));
}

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

LoadedTexture LoadLoggedColorKeyedTexture(const std::string& name) {
  LoadedTexture loaded = LoadColorKeyedTexture(name);
  if (!loaded.texture) LogPrintf("*** ERROR *** %s Loadできませんでした。", name.c_str());
  return loaded;
}

// A file that is no PSD of ours is read as the platform reads it.
LoadedTexture LoadPsd(const std::string& name) {
  const std::optional<PsdImage> image = ReadPicture(name, LoadPsdImage);
  if (!image) return LoadLoggedColorKeyedTexture(name);
  const std::optional<ReservedBitmap> picture = ToBitmap(*image);
  if (!picture) throw platform::MemoryBudgetExceeded();
  return FromPicture(picture);
}

}  // namespace

// A picture that the memory budget cannot spare fails as a missing file of its kind does.
LoadedTexture ImageLoad(const std::string& name) try {
  DebugTrace("ImageLoad %s", name.c_str());
  if (HasExtension(name, "kqi")) {
    return LoadShared(name, PictureLoad::Kqi, [&] { return FromPicture(ReadPicture(name, ReadKqi)); });
  }
  if (HasExtension(name, "psd")) return LoadShared(name, PictureLoad::Psd, [&] { return LoadPsd(name); });
  return LoadLoggedColorKeyedTexture(name);
} catch (const std::bad_alloc&) {
  if (!HasExtension(name, "kqi")) LogPrintf("*** ERROR *** %s Loadできませんでした。", name.c_str());
  return {};
}

LoadedTexture LoadColorKeyedTexture(const std::string& name) {
  return LoadShared(name, PictureLoad::ColorKeyed, [&] {
    return platform::CreateTextureFromFile(name, {.filter = platform::Filter::Point, .colorKey = 0xFF000000});
  });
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
