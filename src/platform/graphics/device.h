// The graphics device: a fixed-function pipeline over OpenGL, either half of which an effect can replace
// (effect/effect.h). Main thread only; for resources see resources.h.
//
// Content was made for these conventions:
// - Left-handed, row vectors, clip depth 0..w. The origin is the top left, of render targets too, and pixel
//   centres lie on whole coordinates. Clockwise on screen is the front, also of pre-transformed triangles.
// - Lighting is per vertex, and its ambient term does not take the vertex colour. Normals are not
//   renormalised. Specular is added after texturing.
//
// Setting a state costs a comparison, and consecutive draws from memory under the same state reach OpenGL as
// one. A draw that asks for more than its buffers hold draws nothing.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ranges>
#include <span>
#include <vector>

#include "platform/graphics/device_state.h"
#include "platform/graphics/frame_pacer.h"
#include "platform/graphics/present_parameters.h"
#include "platform/graphics/state_block.h"
#include "platform/system/geometry.h"
#include "platform/system/result.h"

namespace platform {

namespace gl {
class Backend;
}

enum class PrimitiveType {
  PointList = 1,
  LineList = 2,
  TriangleList = 4,
  TriangleStrip = 5,
  TriangleFan = 6
};

struct ClearDesc {
  std::optional<Argb> color;
  std::optional<float> depth;
  std::optional<int> stencil;
};

class Device {
 public:
  // Null when OpenGL 3.3 or such a back buffer is not to be had. Needs the `WindowSystem`.
  static std::unique_ptr<Device> Create(const PresentParameters& parameters);
  ~Device();

  // Makes a new back buffer and returns every state to its default.
  Result Reset(const PresentParameters& parameters);
  // `Ok`; `DeviceLost` while nothing can be done; `DeviceNotReset` when a reset will bring the device back.
  Result TestCooperativeLevel() const { return cooperativeLevel_; }
  void SetCooperativeLevel(Result level) { cooperativeLevel_ = level; }
  SurfaceDesc GetBackBufferDesc() const;

  // Fails on a lost device and inside a scene.
  Result BeginScene();
  void EndScene();
  // Clears the viewport.
  void Clear(const ClearDesc& clear);
  // Shows the back buffer, then waits out the present interval; neither for a frame given up.
  Result Present(const std::optional<PresentRegion>& region = std::nullopt);
  // Asked between the uploads and the draws of a frame once it has gone on for a while: the first upload of
  // large pictures can take seconds, and so can the draws of much content on a software rasteriser. When it
  // answers true the frame is given up, so that what waits for it can be taken at once: nothing more of it
  // is uploaded or drawn, and its `Present` shows nothing, so the window keeps the last whole frame. The
  // next frame uploads what this one left. A reset made meanwhile gives up the frame as well.
  void SetFrameBreak(std::function<bool()> frameIsWaitedFor) { frameBreak_ = std::move(frameIsWaitedFor); }
  // True once the frame has been given up, until its `Present` or `DropFrame`.
  bool FrameGivenUp() const { return frameGivenUp_; }
  // Calls the break when the frame has gone on for long enough since the break was last called, which may
  // dispatch window messages, and gives the frame up when the break answers true. The device does this before
  // it uploads or draws; work of the frame that does not reach the device does it too, and then asks
  // `FrameGivenUp`.
  void AskFrameBreak();
  // The frames shown so far.
  uint64_t ShownFrameCount() const { return shownFrames_; }
  // Ends a frame without showing it: one given up, or one that the caller keeps to itself.
  void DropFrame();
  // Where the device's cursor stands: in desktop coordinates in a window, in those of the client area in
  // fullscreen. That cursor is the desktop's pointer, which the window system moves, so this only keeps its
  // position and never moves the pointer back to where it was.
  void SetCursorPosition(Point at) { cursorPosition_ = at; }
  Point CursorPosition() const { return cursorPosition_; }
  // Both are what has been drawn so far. The back buffer reads as opaque.
  Bitmap ReadBackBuffer();
  Bitmap ReadRenderTarget(const TexturePtr& target);

  template <class T>
  void SetRenderState(T RenderStates::*state, std::type_identity_t<T> value) {
    Set(state_.render.*state, value);
  }
  template <class T>
  void SetTextureStageState(int stage, T TextureStage::*state, std::type_identity_t<T> value) {
    Set(state_.stages[stage].*state, value);
  }
  template <class T>
  void SetSamplerState(int sampler, T Sampler::*state, std::type_identity_t<T> value) {
    Set(state_.samplers[sampler].*state, value);
  }
  // The current render target reads as no texture.
  void SetTexture(int sampler, const TexturePtr& texture) { Set(state_.textures[sampler], texture); }
  void SetTransform(Transform which, const Matrix& matrix) {
    Set(state_.transforms[static_cast<int>(which)], matrix);
  }
  void SetMaterial(const Material& material) { Set(state_.material, material); }
  void SetLight(int index, const Light& light) { Set(state_.lights[index], light); }
  void LightEnable(int index, bool enable) { Set(state_.lightEnabled[index], enable); }
  // One that does not lie inside the render target is refused.
  Result SetViewport(const Viewport& viewport);
  // Null selects the back buffer. The viewport becomes the whole target.
  void SetRenderTarget(const TexturePtr& target);
  void SetDepthStencilSurface(const DepthSurfacePtr& surface) { Set(state_.depthSurface, surface); }
  void SetFVF(uint32_t code);
  void SetVertexDeclaration(const VertexDeclaration& declaration);
  void SetStreamSource(const VertexBufferPtr& vertices, size_t stride);
  void SetIndices(const IndexBufferPtr& indices) { indices_ = indices; }

  void Apply(const StateBlock& block);
  void Capture(StateBlock& block) const { block.CopyFrom(state_); }

  // What the driver has against `program`; empty when it can draw with it.
  std::string CheckProgram(const ShaderProgram& program);

  const DeviceState& State() const { return state_; }
  const Matrix& GetTransform(Transform which) const { return state_.TransformOf(which); }
  const Viewport& GetViewport() const { return state_.viewport; }

  // Draw from the stream source; the second also from the index buffer.
  void DrawPrimitive(PrimitiveType type, size_t startVertex, size_t primitiveCount);
  void DrawIndexedPrimitive(PrimitiveType type, size_t startIndex, size_t primitiveCount);

  // From memory: as many whole primitives as there are. The stride is the size of the range's elements.
  template <std::ranges::contiguous_range Vertices>
  void DrawPrimitiveUP(PrimitiveType type, const Vertices& vertices) {
    AppendToBatch(type, std::as_bytes(std::span(vertices)), sizeof(std::ranges::range_value_t<Vertices>));
  }
  template <std::ranges::contiguous_range Vertices>
  void DrawIndexedPrimitiveUP(PrimitiveType type, std::span<const uint32_t> indices,
                              const Vertices& vertices) {
    DrawIndexedMemory(type, indices, std::as_bytes(std::span(vertices)),
                      sizeof(std::ranges::range_value_t<Vertices>));
  }

  // The draws that have reached OpenGL.
  uint64_t DrawCallCount() const;

 private:
  explicit Device(std::unique_ptr<gl::Backend> backend);

  template <class T>
  void Set(T& state, const T& value) {
    if (state == value) return;
    state = value;
    stateTouched_ = true;
  }

  Size TargetSize() const;
  bool PrepareToDraw(size_t stride);
  void SendState();
  void AppendToBatch(PrimitiveType type, std::span<const std::byte> vertices, size_t stride);
  void DrawIndexedMemory(PrimitiveType type, std::span<const uint32_t> indices,
                         std::span<const std::byte> vertices, size_t stride);
  void FlushBatch();

  std::unique_ptr<gl::Backend> backend_;
  PresentParameters parameters_;
  FramePacer pacer_;
  Result cooperativeLevel_ = Result::Ok;
  Point cursorPosition_;
  bool inScene_ = false;
  std::function<bool()> frameBreak_;
  uint64_t resets_ = 0;
  // When the break was last called, or else when the frame began.
  std::chrono::nanoseconds lastBreakAsked_{};
  bool frameGivenUp_ = false;
  uint64_t shownFrames_ = 0;

  DeviceState state_;
  bool stateTouched_ = true;
  // The code that the declaration was made from; 0 for a declaration that was given as it is.
  uint32_t fvf_ = 0;
  VertexBufferPtr stream_;
  size_t streamStride_ = 0;
  IndexBufferPtr indices_;

  // Draws from memory that wait, as a list, under the state that the backend holds.
  std::vector<std::byte> batch_;
  PrimitiveType batchType_ = PrimitiveType::TriangleList;
  size_t batchStride_ = 0;
};

}  // namespace platform
