#include "platform/graphics/resources.h"

#include <bit>

namespace platform {
namespace {

Size SizeOfLevel(Size size, int level) {
  return {std::max(size.width >> level, 1), std::max(size.height >> level, 1)};
}

size_t BytesBefore(const TextureDesc& desc, int level) {
  if (desc.usage != TextureUsage::Managed) return 0;
  size_t texels = 0;
  for (int i = 0; i < level; ++i) {
    const Size size = SizeOfLevel(desc.size, i);
    texels += size.width * size.height;
  }
  return texels * (desc.format == PixelFormat::A4R4G4B4 ? 2 : 4);
}

bool IsSupported(const TextureDesc& desc) {
  using enum PixelFormat;
  if (desc.usage == TextureUsage::Managed) return desc.format == A8R8G8B8 || desc.format == A4R4G4B4;
  return desc.levels == 1 && (desc.format == A8R8G8B8 || desc.format == R16F || desc.format == R32F);
}

void SettleLevels(TextureDesc& desc) {
  const int fullChain = std::bit_width(static_cast<unsigned>(std::max(desc.size.width, desc.size.height)));
  if (desc.levels <= 0 || desc.levels > fullChain) desc.levels = fullChain;
}

}  // namespace

size_t TextureBytes(TextureDesc desc) {
  SettleLevels(desc);
  return BytesBefore(desc, desc.levels);
}

std::shared_ptr<Texture> Texture::Create(TextureDesc desc) {
  if (!IsTextureSize(desc.size) || !IsSupported(desc)) return nullptr;
  SettleLevels(desc);
  std::optional<MemoryReservation> reservation =
      MemoryReservation::Try(desc.counted ? BytesBefore(desc, desc.levels) : 0);
  if (!reservation) return nullptr;
  return std::shared_ptr<Texture>(new Texture(desc, std::move(*reservation)));
}

Texture::Texture(const TextureDesc& desc, MemoryReservation reservation)
    : Resource(BytesBefore(desc, desc.levels), std::move(reservation)), desc_(desc) {}

Size Texture::LevelSize(int level) const { return SizeOfLevel(desc_.size, level); }

size_t Texture::LevelOffset(int level) const { return BytesBefore(desc_, level); }

}  // namespace platform
