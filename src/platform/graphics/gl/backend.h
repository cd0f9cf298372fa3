// The OpenGL side of a `Device`: it holds the state that OpenGL has been given, sends only what differs from
// that, and draws under it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>

#include "platform/graphics/device.h"
#include "platform/graphics/gl/api.h"
#include "platform/graphics/gl/context.h"
#include "platform/graphics/gl/programs.h"
#include "platform/graphics/gl/residency.h"
#include "platform/graphics/gl/swap_chain.h"

namespace platform::gl {

class Backend {
 public:
  static std::unique_ptr<Backend> Create();
  explicit Backend(std::unique_ptr<Context> context);
  ~Backend();
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;

  Result Reset(const PresentParameters& parameters);
  const DepthSurfacePtr& AutoDepthSurface() const { return autoDepth_; }

  bool Holds(const DeviceState& state) const { return state_ && *state_ == state; }
  // Whether a bound texture or the bound constants were written to since `SetState`.
  bool HasStaleResource() const {
    for (int i = 0; i < usedSamplers_; ++i) {
      if (bound_[i] && bound_[i]->NeedsUpload()) return true;
    }
    return constants_ && constants_->NeedsUpload();
  }
  void SetState(const DeviceState& state);
  std::string CheckProgram(const ShaderProgram& program);

  // These four and `Clear` need a state to have been set.
  void Draw(PrimitiveType type, VertexBuffer& vertices, size_t stride, size_t first, size_t count);
  void DrawIndexed(PrimitiveType type, VertexBuffer& vertices, size_t stride, IndexBuffer& indices,
                   size_t first, size_t count);
  void DrawMemory(PrimitiveType type, std::span<const std::byte> vertices, size_t stride);
  void DrawIndexedMemory(PrimitiveType type, std::span<const std::byte> vertices, size_t stride,
                         std::span<const uint32_t> indices);
  void Clear(const ClearDesc& clear);
  uint64_t DrawCallCount() const { return drawCalls_; }

  void Present(const std::optional<PresentRegion>& region);
  // Ends a frame without showing it.
  void DropFrame() { Collect(); }
  // Deletes the objects of the resources that have died since, as every frame's end does.
  void Collect();
  void Repaint();
  Bitmap ReadBackBuffer();
  Bitmap ReadTexture(Texture& texture);

 private:
  void BindTarget(const DeviceState& state);
  void BindTextures(const DeviceState& state);
  void BindConstants(const DeviceState& state);
  void BeginDraw(size_t stride);
  // Called after each draw with the number of vertices that it sent. Each time some `kVerticesAhead` more
  // have been sent, waits for the driver to reach the fence set the time before, and sets a new one.
  void PaceDriver(size_t vertices);
  void RestoreTarget();

  std::unique_ptr<Context> context_;
  Residency residency_;
  SwapChain swapChain_{*context_, residency_};
  Programs programs_{residency_};
  Name memoryVertices_ = residency_.Make(ObjectKind::Buffer);
  Name memoryIndices_ = residency_.Make(ObjectKind::Buffer);
  unsigned textureFramebuffer_ = 0;
  std::map<Sampler, unsigned> samplers_;
  DepthSurfacePtr autoDepth_;
  // What a shader reads at a stage without a texture.
  TexturePtr white_ = Texture::Create({.size = {1, 1}});

  std::optional<DeviceState> state_;
  unsigned framebuffer_ = 0;
  // The bound textures and constants, which `state_` keeps alive.
  std::array<Texture*, kSamplers> bound_{};
  ConstantBuffer* constants_ = nullptr;
  int usedSamplers_ = 0;
  bool programIsStale_ = true;
  uint64_t drawCalls_ = 0;
  // The vertices sent since the last fence was set, and that fence.
  size_t verticesSinceFence_ = 0;
  GLsync fence_ = nullptr;
};

}  // namespace platform::gl
