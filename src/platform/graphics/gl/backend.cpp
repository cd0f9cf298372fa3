/*
 * Carries out a device's drawing in OpenGL. `SetState` compares the wanted state with `state_`,
 * sends the differences and keeps a copy; each draw then binds or streams its vertices, lets
 * `BeginDraw` settle the program and the vertex layout, and reports its size to `PaceDriver`.
 * `Reset` forgets `state_`, which makes the next `SetState` send everything again. The raw
 * pointers in `bound_` and `constants_` may be followed only while `state_` holds their owners.
 */
#include "platform/graphics/gl/backend.h"

#include "platform/graphics/gl/api.h"
#include "platform/graphics/gl/states.h"

namespace platform::gl {
namespace {

// For textures that are bound only to be made or read.
constexpr GLenum kScratchUnit = GL_TEXTURE0 + kSamplers;
// How many vertices the driver may have before it, beside those that it is drawing: one large draw.
constexpr size_t kVerticesAhead = size_t{1} << 16;

GLenum ToGl(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::PointList: return GL_POINTS;
    case PrimitiveType::LineList: return GL_LINES;
    case PrimitiveType::TriangleStrip: return GL_TRIANGLE_STRIP;
    case PrimitiveType::TriangleFan: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
  }
}

bool HasStencil(PixelFormat format) {
  return format == PixelFormat::D24S8 || format == PixelFormat::D24X4S4 || format == PixelFormat::D15S1;
}

// `glBufferData` replaces the whole store, so earlier draws keep the data they were given. The
// buffer stays bound for the draw that follows.
void Stream(GLenum target, const Name& buffer, std::span<const std::byte> bytes) {
  glBindBuffer(target, buffer.Id());
  glBufferData(target, std::ssize(bytes), bytes.data(), GL_STREAM_DRAW);
}

}  // namespace

std::unique_ptr<Backend> Backend::Create() {
  std::unique_ptr<Context> context = Context::Create();
  return context ? std::make_unique<Backend>(std::move(context)) : nullptr;
}

Backend::Backend(std::unique_ptr<Context> context) : context_(std::move(context)) {
  GLuint vertexArray = 0;
  glGenVertexArrays(1, &vertexArray);
  glBindVertexArray(vertexArray);
  glGenFramebuffers(1, &textureFramebuffer_);
  // Flat shading takes its colour from the first vertex of a primitive here; OpenGL's own default
  // is the last.
  glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
  white_->Lock()[0] = ~Argb{0};
}

Backend::~Backend() {
  if (!fence_) return;
  // Deleting the fence needs the context, which is still there: `context_` is declared first and
  // so is destroyed last.
  context_->MakeCurrent();
  glDeleteSync(fence_);
}

Result Backend::Reset(const PresentParameters& parameters) {
  context_->MakeCurrent();
  // This may free the last owners of the bound textures and constants. With `usedSamplers_` at 0
  // and `constants_` null, `HasStaleResource` follows no pointer to them; the old entries of
  // `bound_` do no harm, as `BindTextures` binds every stage while `state_` is empty.
  state_.reset();
  usedSamplers_ = 0;
  constants_ = nullptr;
  SendWriteMasks({});
  const Result result = swapChain_.Reset(parameters);
  autoDepth_ = nullptr;
  if (parameters.enableAutoDepthStencil) {
    // Made with the samples of the swap chain, or `BindTarget` would leave it off the back buffer.
    autoDepth_ = std::make_shared<DepthSurface>(parameters.backBufferSize, parameters.autoDepthStencilFormat,
                                                swapChain_.Samples());
  }
  residency_.Collect();
  return result;
}

void Backend::SetState(const DeviceState& state) {
  context_->MakeCurrent();
  if (!state_ || state.renderTarget != state_->renderTarget || state.depthSurface != state_->depthSurface) {
    BindTarget(state);
  }
  if (!state_ || state.viewport != state_->viewport) SendViewport(state.viewport);
  SendRenderStates(state.render, state_ ? &state_->render : nullptr);
  // With antialiasing, a 2D rectangle on whole coordinates would cover only half of its outermost pixels.
  if (const bool flat = state.declaration.IsPretransformed();
      !state_ || flat != state_->declaration.IsPretransformed()) {
    flat ? glDisable(GL_MULTISAMPLE) : glEnable(GL_MULTISAMPLE);
  }
  BindTextures(state);
  BindConstants(state);
  // The program is chosen only at the next draw, so changes of state without a draw between them
  // cost one choice. `state_` is replaced last, because the steps above compare with the old one
  // and its textures must live until they are unbound.
  programIsStale_ = true;
  state_ = state;
}

std::string Backend::CheckProgram(const ShaderProgram& program) {
  context_->MakeCurrent();
  return programs_.Check(program);
}

void Backend::BindTarget(const DeviceState& state) {
  framebuffer_ = state.renderTarget ? textureFramebuffer_ : swapChain_.BackBuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  if (state.renderTarget) {
    // The scratch unit keeps this binding away from the units that `bound_` describes.
    glActiveTexture(kScratchUnit);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           residency_.Bind(*state.renderTarget), 0);
  }
  // Takes off depth and stencil together. Otherwise going from D24S8 to D16, which sets the depth
  // attachment alone, would leave the old stencil attached.
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
  DepthSurface* depth = state.depthSurface.get();
  // The attachments of a framebuffer must agree in their samples. A texture target has 0, so a
  // depth surface with 4 is left off and drawing goes on without depth.
  if (depth && depth->samples == (state.renderTarget ? 0 : swapChain_.Samples())) {
    const GLenum attachment = HasStencil(depth->format) ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, residency_.Bind(*depth));
  }
}

void Backend::BindTextures(const DeviceState& state) {
  usedSamplers_ = 0;
  for (int i = 0; i < kSamplers; ++i) {
    // Reading a texture while drawing into it is undefined in OpenGL, so that stage reads white
    // instead.
    Texture* texture = state.textures[i] == state.renderTarget ? nullptr : state.textures[i].get();
    // One past the highest stage in use: textures at stages 0 and 2 give 3.
    if (texture) usedSamplers_ = i + 1;
    if (!state_ || texture != bound_[i] || (texture && texture->NeedsUpload())) {
      glActiveTexture(GL_TEXTURE0 + i);
      residency_.Bind(texture ? *texture : *white_);
      bound_[i] = texture;
    }
    if (!state_ || state.samplers[i] != state_->samplers[i]) {
      // A new entry of the map starts at 0, which is no sampler object. Each distinct `Sampler` is
      // thus made once and shared by the stages that use it.
      unsigned& sampler = samplers_[state.samplers[i]];
      if (sampler == 0) sampler = MakeSampler(state.samplers[i]);
      glBindSampler(i, sampler);
    }
  }
}

void Backend::BindConstants(const DeviceState& state) {
  ConstantBuffer* constants = state.program ? state.program->constants.get() : nullptr;
  if (constants && (constants != constants_ || constants->NeedsUpload())) {
    glBindBufferBase(GL_UNIFORM_BUFFER, kConstantsBinding, residency_.Bind(*constants));
  }
  constants_ = constants;
}

// The vertex buffer must be bound before this, since a vertex layout in OpenGL 3.3 refers to the
// buffer bound at the time it is set.
void Backend::BeginDraw(size_t stride) {
  if (framebuffer_ == swapChain_.BackBuffer()) swapChain_.NoteBackBufferDrawn();
  if (std::exchange(programIsStale_, false)) programs_.Use(*state_);
  SendVertexLayout(state_->declaration, stride);
  ++drawCalls_;
}

// A software rasteriser bins what it is given into scenes as large as what comes before it is drawn, and
// keeps their memory for the next scenes until the context goes: a frame of some millions of vertices left
// it holding a hundred megabytes more. So drawing waits, after each share of vertices, until the share
// before it has been drawn: the driver bins one share while it draws the other, as it did, and its scenes
// stay small. A driver that never gets there is waited for a second at most, so that nothing can hold
// the player for good.
void Backend::PaceDriver(size_t vertices) {
  constexpr GLuint64 kLongestWait = 1'000'000'000;  // nanoseconds
  verticesSinceFence_ += vertices;
  if (verticesSinceFence_ < kVerticesAhead) return;
  // With draws of 30,000 vertices, the third brings the sum to 90,000, past 65,536, and sets the
  // first fence; the sixth waits for that one and sets the next. What goes over is not carried
  // along.
  verticesSinceFence_ = 0;
  if (fence_) {
    // The flag flushes the commands, without which the fence might never reach the driver.
    // Signalled or timed out, drawing goes on.
    glClientWaitSync(fence_, GL_SYNC_FLUSH_COMMANDS_BIT, kLongestWait);
    glDeleteSync(fence_);
  }
  fence_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void Backend::Draw(PrimitiveType type, VertexBuffer& vertices, size_t stride, size_t first, size_t count) {
  residency_.Bind(vertices);
  BeginDraw(stride);
  glDrawArrays(ToGl(type), static_cast<GLint>(first), static_cast<GLsizei>(count));
  PaceDriver(count);
}

void Backend::DrawIndexed(PrimitiveType type, VertexBuffer& vertices, size_t stride, IndexBuffer& indices,
                          size_t first, size_t count) {
  residency_.Bind(vertices);
  residency_.Bind(indices);
  BeginDraw(stride);
  // `first` counts indices. The number behind the index format serves as the size of one in bytes,
  // which makes this the byte offset that OpenGL wants.
  glDrawElements(ToGl(type), static_cast<GLsizei>(count),
                 indices.Format() == IndexFormat::Index16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                 BufferOffset(first * static_cast<size_t>(indices.Format())));
  PaceDriver(count);
}

void Backend::DrawMemory(PrimitiveType type, std::span<const std::byte> vertices, size_t stride) {
  Stream(GL_ARRAY_BUFFER, memoryVertices_, vertices);
  BeginDraw(stride);
  // `stride` must not be 0. A last incomplete vertex is dropped: 100 bytes at a stride of 24 make
  // 4 vertices.
  glDrawArrays(ToGl(type), 0, static_cast<GLsizei>(vertices.size() / stride));
  PaceDriver(vertices.size() / stride);
}

void Backend::DrawIndexedMemory(PrimitiveType type, std::span<const std::byte> vertices, size_t stride,
                                std::span<const uint32_t> indices) {
  Stream(GL_ARRAY_BUFFER, memoryVertices_, vertices);
  Stream(GL_ELEMENT_ARRAY_BUFFER, memoryIndices_, std::as_bytes(indices));
  BeginDraw(stride);
  // With an index buffer bound, the null pointer means offset 0 in it.
  glDrawElements(ToGl(type), static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
  PaceDriver(indices.size());
}

void Backend::Clear(const ClearDesc& clear) {
  if (framebuffer_ == swapChain_.BackBuffer()) swapChain_.NoteBackBufferDrawn();
  const Color color = ToColor(clear.color.value_or(0));
  glClearColor(color.r, color.g, color.b, color.a);
  glClearDepth(clear.depth.value_or(1));
  glClearStencil(clear.stencil.value_or(0));
  // `glClear` obeys the write masks, so those of the default render states stand in for the
  // duration, and the ones of `state_` come back below.
  SendWriteMasks({});
  // `glClear` pays no heed to the viewport but keeps to the scissor rectangle, so the test is on
  // just for this call.
  glEnable(GL_SCISSOR_TEST);
  glClear((clear.color ? GL_COLOR_BUFFER_BIT : 0) | (clear.depth ? GL_DEPTH_BUFFER_BIT : 0) |
          (clear.stencil ? GL_STENCIL_BUFFER_BIT : 0));
  glDisable(GL_SCISSOR_TEST);
  SendWriteMasks(state_->render);
}

// `SetState` does not bind an unchanged target again, so whatever may bind another framebuffer has
// to be followed by this.
void Backend::RestoreTarget() { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }

void Backend::Present(const std::optional<PresentRegion>& region) {
  context_->MakeCurrent();
  swapChain_.Present(region);
  RestoreTarget();
  residency_.Collect();
}

void Backend::Collect() {
  context_->MakeCurrent();
  residency_.Collect();
}

void Backend::Repaint() {
  swapChain_.Repaint();
  RestoreTarget();
}

Bitmap Backend::ReadBackBuffer() {
  context_->MakeCurrent();
  Bitmap picture = swapChain_.Read();
  RestoreTarget();
  return picture;
}

Bitmap Backend::ReadTexture(Texture& texture) {
  context_->MakeCurrent();
  const Size size = texture.Desc().size;
  Bitmap picture{size, std::vector<Argb>(static_cast<size_t>(size.width) * size.height)};
  glActiveTexture(kScratchUnit);
  residency_.Bind(texture);
  // Blue comes first in memory, which is the low byte of an `Argb` on a little-endian machine.
  // Pixels of 4 bytes need no padding between rows.
  glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, picture.pixels.data());
  return picture;
}

}  // namespace platform::gl
