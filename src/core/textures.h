// The one loader of textures: kqi and PSD, and whatever the platform reads. Names are relative to the current
// directory. Any thread.
//
// A file that is loaded the same way again while it stands on disk as it did, and while anything still holds
// its texture, gives that texture once more, at no cost: nothing writes into a picture's texture once it is
// made, so its users cannot tell it from a texture of their own. The texture goes with its last user. A file
// written since is loaded anew.
#pragma once

#include <string>

#include "platform/graphics/texture_loader.h"

namespace kq {

using platform::ImageInfo;
using platform::LoadedTexture;
using platform::TexturePtr;

// The size that a picture counts as when it could not be loaded.
inline constexpr int kMissingImageSide = 32;

// The info gives the picture's own size, not the texture's. Without a texture, the load failed.
LoadedTexture ImageLoad(const std::string& name);
inline LoadedTexture LoadTextureFromCurrentDir(const std::string& name) { return ImageLoad(name); }

// The platform's formats alone, unfiltered, with opaque black as the transparent colour.
LoadedTexture LoadColorKeyedTexture(const std::string& name);

// Into `Scene`, on the main thread.
bool LoadBlankTexture();
bool LoadToonTexture();
bool ToonRampLoaded();

}  // namespace kq
