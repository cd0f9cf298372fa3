// Textures, buffers and depth surfaces.
//
// They are shared, and belong to no device: a managed one keeps its content in memory, any thread may create,
// lock and drop it, and whichever device draws with it uploads what changed. So it outlives a reset and the
// device itself, and needs none to exist. The content of a render target or a depth surface does not.
//
// Those that content makes come with a reservation of the memory budget for their bytes, taken before the
// bytes are; what a device holds of any resource goes to the budget's device ledger.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <span>
#include <type_traits>
#include <vector>

#include "platform/graphics/formats.h"
#include "platform/graphics/gl/name.h"
#include "platform/system/memory_budget.h"

namespace platform {

namespace gl {
class Residency;
}

inline constexpr int kMaxTextureSide = 8192;
inline constexpr int kMaxTexturePixels = kMaxTextureSide * kMaxTextureSide / 2;

constexpr bool IsTextureSize(Size size) {
  return size.width > 0 && size.height > 0 && size.width <= kMaxTextureSide &&
         size.height <= kMaxTextureSide && size.width * size.height <= kMaxTexturePixels;
}

// A resource's content while it is locked; a const `T` only reads. Let it go before drawing with the
// resource.
template <class T>
class Locked : public std::span<T> {
 public:
  Locked(std::unique_lock<std::mutex> lock, std::span<T> content)
      : std::span<T>(content), lock_(std::move(lock)) {}

 private:
  std::unique_lock<std::mutex> lock_;
};

class Resource {
 public:
  size_t ByteSize() const { return bytes_.size(); }
  bool NeedsUpload() const { return changed_.load(std::memory_order_relaxed); }

 protected:
  explicit Resource(size_t byteSize, MemoryReservation reservation = {})
      : reservation_(std::move(reservation)), bytes_(byteSize) {}

  template <class T>
  Locked<T> LockBytes(size_t offset, size_t size) {
    std::unique_lock lock(mutex_);
    if (!std::is_const_v<T>) changed_ = true;
    return {std::move(lock), {reinterpret_cast<T*>(bytes_.data() + offset), size / sizeof(T)}};
  }

 private:
  friend class gl::Residency;

  std::mutex mutex_;
  MemoryReservation reservation_;
  std::vector<std::byte> bytes_;
  MemoryReservation deviceCopy_;
  std::atomic<bool> changed_ = true;
  gl::Name name_;
};

enum class TextureUsage { Managed, RenderTarget };

struct TextureDesc {
  Size size;
  int levels = 1;  // 0 for the full chain down to 1 by 1
  // Managed: A8R8G8B8 or A4R4G4B4. Render target: A8R8G8B8, R16F or R32F, with one level.
  PixelFormat format = PixelFormat::A8R8G8B8;
  TextureUsage usage = TextureUsage::Managed;
  bool counted = false;  // against the memory budget, which may refuse it
};

class Texture : public Resource {
 public:
  // Zero-filled; null when `desc` asks for what cannot be, or the budget cannot spare a counted one.
  static std::shared_ptr<Texture> Create(TextureDesc desc);

  const TextureDesc& Desc() const { return desc_; }
  Size LevelSize(int level) const;
  size_t LevelOffset(int level) const;

  // The level's texels, top row first and without padding. Managed textures only.
  template <class Texel = Argb>
  Locked<Texel> Lock(int level = 0) {
    return LockBytes<Texel>(LevelOffset(level), LevelOffset(level + 1) - LevelOffset(level));
  }

 private:
  Texture(const TextureDesc& desc, MemoryReservation reservation);

  TextureDesc desc_;
};

class VertexBuffer : public Resource {
 public:
  explicit VertexBuffer(size_t byteSize, MemoryReservation reservation = {})
      : Resource(byteSize, std::move(reservation)) {}

  template <class Vertex>
  Locked<Vertex> Lock() {
    return LockBytes<Vertex>(0, ByteSize());
  }
};

// The uniforms of shaders, laid out as those expect.
class ConstantBuffer : public Resource {
 public:
  explicit ConstantBuffer(size_t byteSize) : Resource(byteSize) {}

  template <class Word>
  Locked<Word> Lock() {
    return LockBytes<Word>(0, ByteSize());
  }
};

// The value is the size of one index.
enum class IndexFormat { Index16 = 2, Index32 = 4 };

class IndexBuffer : public Resource {
 public:
  IndexBuffer(size_t count, IndexFormat format, MemoryReservation reservation = {})
      : Resource(count * static_cast<size_t>(format), std::move(reservation)), format_(format) {}

  IndexFormat Format() const { return format_; }
  size_t Count() const { return ByteSize() / static_cast<size_t>(format_); }

  template <class Index>
  Locked<Index> Lock() {
    return LockBytes<Index>(0, ByteSize());
  }

 private:
  IndexFormat format_;
};

// Depth, and stencil where the format has it, for a render target that is no larger.
class DepthSurface : public Resource {
 public:
  DepthSurface(Size size, PixelFormat format, int samples = 0)
      : Resource(0), size(size), format(format), samples(samples) {}

  const Size size;
  const PixelFormat format;
  const int samples;
};

// What a texture made from `desc` holds in memory.
size_t TextureBytes(TextureDesc desc);

using TexturePtr = std::shared_ptr<Texture>;
using VertexBufferPtr = std::shared_ptr<VertexBuffer>;
using IndexBufferPtr = std::shared_ptr<IndexBuffer>;
using DepthSurfacePtr = std::shared_ptr<DepthSurface>;

}  // namespace platform
