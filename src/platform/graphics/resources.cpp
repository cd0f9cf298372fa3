/*
 * Works out where each level of a texture lies in memory, and makes the levels below the top one
 * on demand. One running sum over the level sizes serves creation, locking and chain making, so
 * they agree on the layout. A texture with a made chain starts with its top level alone; the first
 * successful lock of a lower level grows the content, fills the chain and clears
 * `makesLowerLevels_`. Until then `LowerLevels` builds the chain in the caller's room and leaves
 * the texture as it was.
 */
#include "platform/graphics/resources.h"

#include <bit>
#include <new>

#include "platform/graphics/stretch.h"

namespace platform {
namespace {

Size SizeOfLevel(Size size, int level) {
  return {std::max(size.width >> level, 1), std::max(size.height >> level, 1)};
}

// For a 4 by 4 A8R8G8B8 texture with three levels this gives 0, 64 and 80, and 84 for level 3, one
// past the last, which is the size of the whole chain.
size_t BytesBefore(const TextureDesc& desc, int level) {
  if (desc.usage != TextureUsage::Managed) return 0;
  size_t texels = 0;
  for (int i = 0; i < level; ++i) {
    const Size size = SizeOfLevel(desc.size, i);
    texels += size.width * size.height;
  }
  return texels * (desc.format == PixelFormat::A4R4G4B4 ? 2 : 4);
}

// Looks at the levels as asked for, before they are settled, so a render target with 0 levels is
// refused.
bool IsSupported(const TextureDesc& desc) {
  using enum PixelFormat;
  if (desc.usage == TextureUsage::Managed) {
    return desc.format == A8R8G8B8 || (desc.format == A4R4G4B4 && desc.mipChain == MipChain::Stored);
  }
  return desc.levels == 1 && desc.mipChain == MipChain::Stored &&
         (desc.format == A8R8G8B8 || desc.format == R16F || desc.format == R32F);
}

void SettleLevels(TextureDesc& desc) {
  // The longer side decides: 5 by 3 has a bit width of 3, for levels 5, 2 and 1 texels wide.
  const int fullChain = std::bit_width(static_cast<unsigned>(std::max(desc.size.width, desc.size.height)));
  if (desc.levels <= 0 || desc.levels > fullChain) desc.levels = fullChain;
  if (desc.levels == 1) desc.mipChain = MipChain::Stored;
}

// What memory holds of a settled `desc` when the texture is made.
size_t HeldBytes(const TextureDesc& desc) {
  return BytesBefore(desc, desc.mipChain == MipChain::Stored ? desc.levels : 1);
}

std::span<Argb> AsTexels(std::span<std::byte> bytes) {
  return {reinterpret_cast<Argb*>(bytes.data()), bytes.size() / sizeof(Argb)};
}

}  // namespace

bool Resource::GrowContent(size_t byteSize, bool counted) {
  if (byteSize <= bytes_.size()) return true;
  const size_t before = reservation_.Bytes();
  if (counted && !reservation_.Resize(before + byteSize - bytes_.size())) return false;
  try {
    bytes_.resize(byteSize);
  } catch (const std::bad_alloc&) {
    // The budget had agreed before the allocation failed, so the growth is given back and the
    // reservation matches the bytes again.
    reservation_.Resize(before);
    return false;
  }
  return true;
}

size_t TextureBytes(TextureDesc desc) {
  SettleLevels(desc);
  return HeldBytes(desc);
}

std::shared_ptr<Texture> Texture::Create(TextureDesc desc) {
  if (!IsTextureSize(desc.size) || !IsSupported(desc)) return nullptr;
  SettleLevels(desc);
  std::optional<MemoryReservation> reservation = MemoryReservation::Try(desc.counted ? HeldBytes(desc) : 0);
  if (!reservation) return nullptr;
  return std::shared_ptr<Texture>(new Texture(desc, std::move(*reservation)));
}

Texture::Texture(const TextureDesc& desc, MemoryReservation reservation)
    : Resource(HeldBytes(desc), std::move(reservation)),
      desc_(desc),
      makesLowerLevels_(desc.mipChain != MipChain::Stored) {}

Size Texture::LevelSize(int level) const { return SizeOfLevel(desc_.size, level); }

size_t Texture::LevelOffset(int level) const { return BytesBefore(desc_, level); }

std::span<std::byte> Texture::LevelBytes(int level) {
  if (level < 0 || level >= desc_.levels) return {};
  if (level > 0 && makesLowerLevels_) {
    // Failure leaves `makesLowerLevels_` set, so a later lock tries again.
    if (!GrowContent(LevelOffset(desc_.levels), desc_.counted)) return {};
    // The content is fetched anew after growing, since the resize may have moved the bytes.
    MakeLowerLevels(Content().subspan(LevelOffset(1)));
    makesLowerLevels_ = false;
  }
  return Content().subspan(LevelOffset(level), LevelOffset(level + 1) - LevelOffset(level));
}

size_t Texture::MadeLevelBytes() const {
  return makesLowerLevels_ ? LevelOffset(desc_.levels) - LevelOffset(1) : 0;
}

std::span<const std::byte> Texture::LowerLevels(std::span<std::byte> room) const {
  const size_t top = LevelOffset(1);
  if (!makesLowerLevels_) return Content().subspan(top, LevelOffset(desc_.levels) - top);
  MakeLowerLevels(room.first(MadeLevelBytes()));
  return room.first(MadeLevelBytes());
}

void Texture::MakeLowerLevels(std::span<std::byte> lower) const {
  const std::span<const std::byte> content = Content();
  const std::span<const Argb> top = {reinterpret_cast<const Argb*>(content.data()),
                                     LevelOffset(1) / sizeof(Argb)};
  TexelsView above = {desc_.size, top};
  for (int level = 1; level < desc_.levels; ++level) {
    const Size size = LevelSize(level);
    // `lower` begins at level 1, so the top level's bytes come off each offset. Four-byte texels
    // fit because `IsSupported` allows a made chain for A8R8G8B8 alone.
    const std::span<Argb> texels = AsTexels(
        lower.subspan(LevelOffset(level) - LevelOffset(1), LevelOffset(level + 1) - LevelOffset(level)));
    if (desc_.mipChain == MipChain::PointFromTop) {
      StretchNearest({desc_.size, top}, size, texels);
    } else {
      StretchLinear(above, size, texels);
      // The next level reads this one, so the levels have to be made from the largest down.
      above = {size, texels};
    }
  }
}

}  // namespace platform
