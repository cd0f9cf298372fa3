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
  // What its copy in memory holds.
  size_t ByteSize() const { return bytes_.size(); }
  bool NeedsUpload() const { return changed_.load(std::memory_order_relaxed); }

 protected:
  explicit Resource(size_t byteSize, MemoryReservation reservation = {})
      : reservation_(std::move(reservation)), bytes_(byteSize) {}

  template <class T>
  Locked<T> LockBytes(size_t offset, size_t size) {
    std::unique_lock lock = LockContent(!std::is_const_v<T>);
    return {std::move(lock), {reinterpret_cast<T*>(bytes_.data() + offset), size / sizeof(T)}};
  }

  std::unique_lock<std::mutex> LockContent(bool writes) {
    std::unique_lock lock(mutex_);
    if (writes) changed_ = true;
    return lock;
  }
  // Under the content's lock.
  std::span<std::byte> Content() { return bytes_; }
  std::span<const std::byte> Content() const { return bytes_; }
  // Under the content's lock: to `byteSize` bytes, the new ones zero, with the growth reserved from the
  // memory budget when `counted`. False, and unchanged, when the budget or the allocator cannot spare it.
  bool GrowContent(size_t byteSize, bool counted);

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

// Where a managed texture's levels below the top one come from. Those that are made from the top level are
// not kept in memory until a caller locks one of them: the device gets them made afresh from the top level
// as it is, so they follow its changes until then.
enum class MipChain {
  Stored,           // each level is kept as its locks leave it
  PointFromTop,     // each level is the top one stretched to its size by nearest neighbour
  LinearFromAbove,  // each level is the one above stretched linearly to its size
};

struct TextureDesc {
  Size size;
  int levels = 1;  // 0 for the full chain down to 1 by 1
  // Other than `Stored` only for a managed A8R8G8B8 texture.
  MipChain mipChain = MipChain::Stored;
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

  // The level's texels, top row first and without padding; none for a level that the texture lacks. Managed
  // textures only.
  // Locking a level below the top one of a chain that is made from the top level makes the chain and keeps
  // it in memory from then on, reserved from the budget when the texture is counted. When the budget or the
  // allocator cannot spare that, the lock holds no texels, and the chain goes on being made from the top
  // level.
  template <class Texel = Argb>
  Locked<Texel> Lock(int level = 0) {
    std::unique_lock lock = LockContent(!std::is_const_v<Texel>);
    const std::span<std::byte> bytes = LevelBytes(level);
    return {std::move(lock), {reinterpret_cast<Texel*>(bytes.data()), bytes.size() / sizeof(Texel)}};
  }

 private:
  friend class gl::Residency;

  Texture(const TextureDesc& desc, MemoryReservation reservation);

  // Under the content's lock.
  std::span<std::byte> LevelBytes(int level);
  // Under the content's lock: what `LowerLevels` makes of the levels below the top one; 0 when they are kept.
  size_t MadeLevelBytes() const;
  // Under the content's lock: the levels below the top one, laid out one after another from level 1 on,
  // either as kept or made into `room`, which holds at least `MadeLevelBytes`.
  std::span<const std::byte> LowerLevels(std::span<std::byte> room) const;
  void MakeLowerLevels(std::span<std::byte> lower) const;

  TextureDesc desc_;
  bool makesLowerLevels_;  // under the content's lock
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

// What a texture made from `desc` holds in memory when it is made.
size_t TextureBytes(TextureDesc desc);

using TexturePtr = std::shared_ptr<Texture>;
using VertexBufferPtr = std::shared_ptr<VertexBuffer>;
using IndexBufferPtr = std::shared_ptr<IndexBuffer>;
using DepthSurfacePtr = std::shared_ptr<DepthSurface>;

}  // namespace platform
