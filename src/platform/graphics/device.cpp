/*
 * Keeps the wanted drawing state and passes draws to the OpenGL backend. Setters change a copy and
 * note that it was touched; at the next draw PrepareToDraw compares it with what the backend holds
 * and sends it if need be. Draws of plain vertices from memory gather in a batch, which goes out
 * before a state change, another kind of draw, a clear or a read, so that the order holds. A long
 * frame asks its break, and once given up it draws nothing until Present, DropFrame or Reset ends
 * it.
 */
#include "platform/graphics/device.h"

#include <bit>

#include "platform/graphics/gl/backend.h"
#include "platform/system/clock.h"
#include "platform/window/window.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

// What the batch of draws from memory holds at most, beside the last draw put in it.
constexpr size_t kLargestBatchBytes = size_t{4} << 20;
// How long a frame may upload and draw before it asks whether it is waited for, and again after each answer.
// Each draw costs a look at the clock only once it reaches OpenGL.
constexpr auto kWorkBetweenBreaks = 50ms;

bool IsList(PrimitiveType type) { return type < PrimitiveType::TriangleStrip; }

size_t VertexCount(PrimitiveType type, size_t primitives) {
  switch (type) {
    case PrimitiveType::PointList: return primitives;
    case PrimitiveType::LineList: return 2 * primitives;
    case PrimitiveType::TriangleList: return 3 * primitives;
    // Two vertices open a strip or fan and each further one makes a triangle: 4 triangles take 6.
    default: return primitives + 2;
  }
}

int FramesToWait(PresentInterval interval) {
  if (interval == PresentInterval::Immediate) return 0;
  // Reads the interval as a single bit, whose place is the count: value 4 has bit width 3 and
  // waits 3 frames. Value 0 is raised to 1.
  return std::max<int>(std::bit_width(static_cast<uint32_t>(interval)), 1);
}

}  // namespace

std::unique_ptr<Device> Device::Create(const PresentParameters& parameters) {
  std::unique_ptr<gl::Backend> backend = gl::Backend::Create();
  if (!backend) return nullptr;
  std::unique_ptr<Device> device(new Device(std::move(backend)));
  if (Failed(device->Reset(parameters))) return nullptr;
  return device;
}

Device::Device(std::unique_ptr<gl::Backend> backend) : backend_(std::move(backend)) {}

Device::~Device() {
  // The handler holds this device, and the window may outlive it.
  if (parameters_.window) parameters_.window->SetRepaintHandler(nullptr);
}

Result Device::Reset(const PresentParameters& parameters) {
  if (cooperativeLevel_ == Result::DeviceLost) return Result::DeviceLost;
  ++resets_;
  batch_.clear();
  if (parameters_.window) parameters_.window->SetRepaintHandler(nullptr);
  parameters_ = parameters;
  if (const Result result = backend_->Reset(parameters); Failed(result)) {
    cooperativeLevel_ = Result::DeviceNotReset;
    return result;
  }
  if (parameters.window) parameters.window->SetRepaintHandler([this] { backend_->Repaint(); });

  cooperativeLevel_ = Result::Ok;
  inScene_ = false;
  frameGivenUp_ = false;
  lastBreakAsked_ = Now();
  state_ = {.depthSurface = backend_->AutoDepthSurface()};
  // The target is null already; the call is for the viewport, which is 0 by 0 by default and now
  // spans the back buffer.
  SetRenderTarget(nullptr);
  stateTouched_ = true;
  fvf_ = 0;
  stream_ = nullptr;
  indices_ = nullptr;
  return Result::Ok;
}

SurfaceDesc Device::GetBackBufferDesc() const {
  return {parameters_.backBufferSize, parameters_.backBufferFormat, parameters_.multisampleType};
}

Result Device::BeginScene() {
  if (inScene_ || Failed(cooperativeLevel_)) return Result::InvalidCall;
  inScene_ = true;
  // What was released since the last frame, a movie's pictures say, goes before the frame uploads what
  // replaced it, so that the driver never holds the copies of both.
  backend_->Collect();
  return Result::Ok;
}

void Device::EndScene() {
  FlushBatch();
  inScene_ = false;
}

void Device::Clear(const ClearDesc& clear) {
  if (Failed(cooperativeLevel_) || frameGivenUp_) return;
  // Also flushes the batch, so that earlier draws land before the clear, and may give the frame
  // up, hence the second look.
  SendState();
  if (!frameGivenUp_) backend_->Clear(clear);
}

Result Device::Present(const std::optional<PresentRegion>& region) {
  if (Failed(cooperativeLevel_)) return Result::DeviceLost;
  // Comes before the test, as flushing may itself give the frame up.
  FlushBatch();
  if (frameGivenUp_) {
    DropFrame();
    return Result::Ok;
  }
  backend_->Present(region);
  ++shownFrames_;
  if (const int frames = FramesToWait(parameters_.presentInterval)) pacer_.Wait(frames);
  lastBreakAsked_ = Now();
  return Result::Ok;
}

void Device::DropFrame() {
  frameGivenUp_ = false;
  batch_.clear();
  backend_->DropFrame();
  lastBreakAsked_ = Now();
}

Bitmap Device::ReadBackBuffer() {
  FlushBatch();
  return backend_->ReadBackBuffer();
}

Bitmap Device::ReadRenderTarget(const TexturePtr& target) {
  FlushBatch();
  return backend_->ReadTexture(*target);
}

Size Device::TargetSize() const {
  return state_.renderTarget ? state_.renderTarget->Desc().size : parameters_.backBufferSize;
}

Result Device::SetViewport(const Viewport& viewport) {
  const Size target = TargetSize();
  // The sizes are compared with what is left beyond the corner, as a sum could overflow: at x 600
  // in a target 640 wide, a width of 50 exceeds the 40 left.
  if (viewport.x < 0 || viewport.y < 0 || viewport.width <= 0 || viewport.height <= 0 ||
      viewport.width > target.width - viewport.x || viewport.height > target.height - viewport.y) {
    return Result::InvalidCall;
  }
  Set(state_.viewport, viewport);
  return Result::Ok;
}

void Device::SetRenderTarget(const TexturePtr& target) {
  Set(state_.renderTarget, target);
  SetViewport({.width = TargetSize().width, .height = TargetSize().height});
}

void Device::SetFVF(uint32_t code) {
  if (code == fvf_) return;
  SetVertexDeclaration(VertexDeclaration::FromFvf(code));
  // Stored after the call, which sets it to 0.
  fvf_ = code;
}

void Device::SetVertexDeclaration(const VertexDeclaration& declaration) {
  Set(state_.declaration, declaration);
  fvf_ = 0;
}

void Device::SetStreamSource(const VertexBufferPtr& vertices, size_t stride) {
  stream_ = vertices;
  streamStride_ = stride;
}

void Device::Apply(const StateBlock& block) {
  block.CopyTo(state_);
  // The block writes past Set, so the change has to be noted here.
  stateTouched_ = true;
}

std::string Device::CheckProgram(const ShaderProgram& program) { return backend_->CheckProgram(program); }

void Device::DrawPrimitive(PrimitiveType type, size_t startVertex, size_t primitiveCount) {
  const size_t count = VertexCount(type, primitiveCount);
  if (!stream_ || (startVertex + count) * streamStride_ > stream_->ByteSize()) return;
  if (!PrepareToDraw(streamStride_)) return;
  // PrepareToDraw flushes only when it sends state, so earlier draws from memory may still wait
  // and must go first.
  FlushBatch();
  AskFrameBreak();
  if (!frameGivenUp_) backend_->Draw(type, *stream_, streamStride_, startVertex, count);
}

void Device::DrawIndexedPrimitive(PrimitiveType type, size_t startIndex, size_t primitiveCount) {
  const size_t count = VertexCount(type, primitiveCount);
  if (!stream_ || !indices_ || startIndex + count > indices_->Count()) return;
  if (!PrepareToDraw(streamStride_)) return;
  FlushBatch();
  AskFrameBreak();
  if (!frameGivenUp_) backend_->DrawIndexed(type, *stream_, streamStride_, *indices_, startIndex, count);
}

void Device::DrawIndexedMemory(PrimitiveType type, std::span<const uint32_t> indices,
                               std::span<const std::byte> vertices, size_t stride) {
  if (indices.empty() || vertices.empty() || !PrepareToDraw(stride)) return;
  FlushBatch();
  AskFrameBreak();
  if (!frameGivenUp_) backend_->DrawIndexedMemory(type, vertices, stride, indices);
}

uint64_t Device::DrawCallCount() const { return backend_->DrawCallCount(); }

bool Device::PrepareToDraw(size_t stride) {
  if (Failed(cooperativeLevel_) || frameGivenUp_ || !state_.declaration.Has(VertexUsage::Position) ||
      stride < state_.declaration.VertexSize()) {
    return false;
  }
  // A state changed and changed back between two draws compares equal, and the batch goes on
  // growing. A stale resource forces a send although the state is equal.
  if (backend_->HasStaleResource() || (stateTouched_ && !backend_->Holds(state_))) {
    SendState();
  } else {
    stateTouched_ = false;
  }
  return !frameGivenUp_;
}

// Binding the textures uploads those that are new or changed, which can take long, so the break is asked
// after that as well as before.
void Device::SendState() {
  // What waits was meant for the state the backend still holds, so it is drawn before the new one
  // is set.
  FlushBatch();
  AskFrameBreak();
  if (frameGivenUp_) return;
  backend_->SetState(state_);
  stateTouched_ = false;
  AskFrameBreak();
}

void Device::AskFrameBreak() {
  if (frameGivenUp_ || !frameBreak_ || Now() - lastBreakAsked_ < kWorkBetweenBreaks) return;
  // What runs meanwhile may reset the device, and then what is left of the frame was meant for a state and a
  // back buffer that are gone.
  const uint64_t resets = resets_;
  const bool waited = frameBreak_();
  // Reset clears the flag, so the count is what shows that one took place.
  frameGivenUp_ = waited || resets_ != resets;
  // Read afresh, so that the time spent in the break does not count as work.
  lastBreakAsked_ = Now();
}

void Device::AppendToBatch(PrimitiveType type, std::span<const std::byte> vertices, size_t stride) {
  if (!PrepareToDraw(stride)) return;
  const PrimitiveType listType = IsList(type) ? type : PrimitiveType::TriangleList;
  if (listType != batchType_ || stride != batchStride_ || batch_.size() > kLargestBatchBytes) FlushBatch();
  batchType_ = listType;
  batchStride_ = stride;

  const size_t count = vertices.size() / stride;
  if (IsList(type)) {
    // Leftover vertices are cut off, or they would shift the primitives of the next draw: of 8
    // vertices in a triangle list 6 stay.
    const std::span<const std::byte> whole = vertices.first((count - count % VertexCount(type, 1)) * stride);
    // A large list goes to OpenGL as it is, so that the batch stays within its bound.
    if (whole.size() > kLargestBatchBytes) {
      FlushBatch();
      AskFrameBreak();
      if (!frameGivenUp_) backend_->DrawMemory(type, whole, stride);
      return;
    }
    batch_.insert(batch_.end(), whole.begin(), whole.end());
    return;
  }
  const auto append = [&](size_t first, size_t count) {
    const std::span<const std::byte> piece = vertices.subspan(first * stride, count * stride);
    batch_.insert(batch_.end(), piece.begin(), piece.end());
  };
  // A strip of 5 gives 0 1 2, 1 3 2 and 2 3 4: the odd triangle is turned to keep its winding, and
  // its first vertex stays first for flat shading. A fan gives 0 1 2, 0 2 3 and 0 3 4. Fewer than
  // 3 vertices add nothing.
  for (size_t i = 0; i + 2 < count; ++i) {
    const bool fan = type == PrimitiveType::TriangleFan;
    const bool turned = !fan && i % 2 == 1;
    append(fan ? 0 : i, 1);
    append(turned ? i + 2 : i + 1, 1);
    append(turned ? i + 1 : i + 2, 1);
  }
}

void Device::FlushBatch() {
  if (batch_.empty()) return;
  AskFrameBreak();
  if (!frameGivenUp_) backend_->DrawMemory(batchType_, batch_, batchStride_);
  // Emptied in a frame given up too, so that nothing of it reaches the next.
  batch_.clear();
}

}  // namespace platform
