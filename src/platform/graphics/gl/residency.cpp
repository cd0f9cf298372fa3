#include "platform/graphics/gl/residency.h"

#include <vector>

#include "platform/graphics/gl/api.h"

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

// `top` and `lower` hold the levels of a managed texture, laid out as it lays them out, from the top one and
// from the one below it.
void Upload(const Texture& texture, const std::byte* top, const std::byte* lower) {
  const TextureDesc& desc = texture.Desc();
  const GLenum type = desc.format == PixelFormat::A4R4G4B4 ? GL_UNSIGNED_SHORT_4_4_4_4_REV : GL_UNSIGNED_BYTE;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, desc.levels - 1);
  for (int level = 0; level < desc.levels; ++level) {
    const Size size = texture.LevelSize(level);
    const std::byte* texels = nullptr;
    if (desc.usage == TextureUsage::Managed) {
      texels = level == 0 ? top : lower + (texture.LevelOffset(level) - texture.LevelOffset(1));
    }
    glTexImage2D(GL_TEXTURE_2D, level, InternalFormat(desc.format), size.width, size.height, 0, GL_BGRA, type,
                 texels);
  }
  if (desc.format == PixelFormat::R16F || desc.format == PixelFormat::R32F) {
    constexpr GLint kMissingChannelsReadOne[] = {GL_RED, GL_ONE, GL_ONE, GL_ONE};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, kMissingChannelsReadOne);
  }
}

}  // namespace

void Residency::NoteDeviceCopy(Resource& resource, size_t bytes) {
  if (resource.deviceCopy_.Bytes() == 0) {
    resource.deviceCopy_ = *MemoryReservation::Try(bytes, MemoryLedger::Device);
  }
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
    std::vector<std::byte> made;  // the lower levels, when they are made for the upload only
    Upload(texture, texture.bytes_.data(), texture.LowerLevels(made).data());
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
