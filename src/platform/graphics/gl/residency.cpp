#include "platform/graphics/gl/residency.h"

#include <new>

#include "platform/graphics/gl/api.h"
#include "platform/system/allocator.h"

namespace platform::gl {
namespace {

GLint InternalFormat(PixelFormat format) {
  switch (format) {
    case PixelFormat::R16F: return GL_R16F;
    case PixelFormat::R32F: return GL_R32F;
    case PixelFormat::D16: return GL_DEPTH_COMPONENT16;
    case PixelFormat::D32:
    case PixelFormat::D24X8: return GL_DEPTH_COMPONENT24;
    case PixelFormat::D15S1:
    case PixelFormat::D24X4S4:
    case PixelFormat::D24S8: return GL_DEPTH24_STENCIL8;
    default: return GL_RGBA8;
  }
}

// Managed A8R8G8B8 texels are stored as the driver keeps them when it is left to choose from the texels that
// it is given, so that it copies them as they are. A sized format would have it convert each texel.
GLint StorageFormat(const TextureDesc& desc) {
  if (desc.usage == TextureUsage::Managed && desc.format == PixelFormat::A8R8G8B8) return GL_RGBA;
  return InternalFormat(desc.format);
}

// `top` and `lower` hold the levels of a managed texture, laid out as it lays them out, from the top one and
// from the one below it; without `lower`, the texture gets its top level alone.
void Upload(const Texture& texture, const std::byte* top, const std::byte* lower) {
  const TextureDesc& desc = texture.Desc();
  const bool shorts = desc.format == PixelFormat::A4R4G4B4;
  const GLenum type = shorts ? GL_UNSIGNED_SHORT_4_4_4_4_REV : GL_UNSIGNED_INT_8_8_8_8_REV;
  const bool managed = desc.usage == TextureUsage::Managed;
  const int levels = managed && !lower ? 1 : desc.levels;
  glPixelStorei(GL_UNPACK_ALIGNMENT, shorts ? 2 : 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
  for (int level = 0; level < levels; ++level) {
    const Size size = texture.LevelSize(level);
    const std::byte* texels = nullptr;
    if (managed) texels = level == 0 ? top : lower + (texture.LevelOffset(level) - texture.LevelOffset(1));
    glTexImage2D(GL_TEXTURE_2D, level, StorageFormat(desc), size.width, size.height, 0, GL_BGRA, type,
                 texels);
  }
  if (desc.format == PixelFormat::R16F || desc.format == PixelFormat::R32F) {
    constexpr GLint kMissingChannelsReadOne[] = {GL_RED, GL_ONE, GL_ONE, GL_ONE};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, kMissingChannelsReadOne);
  }
}

}  // namespace

std::span<std::byte> Residency::Scratch::Room(size_t bytes) {
  if (bytes > size_) {
    bytes_ = nullptr;
    bytes_.reset(new (std::nothrow) std::byte[bytes]);
    size_ = bytes_ ? bytes : 0;
  }
  return {bytes_.get(), bytes_ ? bytes : 0};
}

void Residency::Collect() {
  // The driver frees the copies of released content only here, after what released it handed its own
  // memory back.
  ReturnFreedMemory(FreedAt::Release, graveyard_->DeleteBuried());
  scratch_ = {};
}

void Residency::NoteDeviceCopy(Resource& resource, size_t bytes) {
  if (resource.deviceCopy_.Bytes() == 0) {
    resource.deviceCopy_ = *MemoryReservation::Try(bytes, MemoryLedger::Device);
  }
  resource.name_.NoteBytes(bytes);
}

bool Residency::Adopt(Resource& resource, ObjectKind kind) {
  if (resource.name_.BelongsTo(graveyard_)) return false;
  resource.name_ = Make(kind);
  return true;
}

unsigned Residency::Bind(Texture& texture) {
  const bool adopted = Adopt(texture, ObjectKind::Texture);
  glBindTexture(GL_TEXTURE_2D, texture.name_.Id());
  if (adopted || texture.NeedsUpload()) {
    const std::lock_guard lock(texture.mutex_);
    const size_t made = texture.MadeLevelBytes();
    const std::span<std::byte> room = made == 0 ? std::span<std::byte>() : scratch_.Room(made);
    const bool lowerLevels = made == 0 || !room.empty();
    Upload(texture, texture.bytes_.data(), lowerLevels ? texture.LowerLevels(room).data() : nullptr);
    texture.changed_ = false;
    NoteDeviceCopy(texture, texture.LevelOffset(texture.Desc().levels));
  }
  return texture.name_.Id();
}

unsigned Residency::Bind(VertexBuffer& buffer) { return BindBuffer(buffer, GL_ARRAY_BUFFER); }

unsigned Residency::Bind(IndexBuffer& buffer) { return BindBuffer(buffer, GL_ELEMENT_ARRAY_BUFFER); }

unsigned Residency::Bind(ConstantBuffer& buffer) { return BindBuffer(buffer, GL_UNIFORM_BUFFER); }

unsigned Residency::BindBuffer(Resource& buffer, unsigned target) {
  const bool adopted = Adopt(buffer, ObjectKind::Buffer);
  glBindBuffer(target, buffer.name_.Id());
  if (adopted || buffer.NeedsUpload()) {
    const std::lock_guard lock(buffer.mutex_);
    glBufferData(target, std::ssize(buffer.bytes_), buffer.bytes_.data(),
                 adopted ? GL_STATIC_DRAW : GL_STREAM_DRAW);
    buffer.changed_ = false;
    NoteDeviceCopy(buffer, buffer.bytes_.size());
  }
  return buffer.name_.Id();
}

unsigned Residency::Bind(DepthSurface& surface) {
  const bool adopted = Adopt(surface, ObjectKind::Renderbuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, surface.name_.Id());
  if (adopted) {
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, surface.samples, InternalFormat(surface.format),
                                     surface.size.width, surface.size.height);
  }
  return surface.name_.Id();
}

}  // namespace platform::gl
