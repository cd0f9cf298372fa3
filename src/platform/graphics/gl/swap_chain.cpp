#include "platform/graphics/gl/swap_chain.h"

#include "platform/graphics/gl/api.h"
#include "platform/window/window.h"

namespace platform::gl {
namespace {

Rect Scale(const Rect& rect, Size from, Size to) {
  return {rect.left * to.width / from.width, rect.top * to.height / from.height,
          rect.right * to.width / from.width, rect.bottom * to.height / from.height};
}

}  // namespace

SwapChain::SwapChain(Context& context, Residency& residency) : context_(context), residency_(residency) {
  glGenFramebuffers(1, &back_.framebuffer);
  glGenFramebuffers(1, &front_.framebuffer);
}

Result SwapChain::Reset(const PresentParameters& parameters) {
  if (parameters.backBufferSize.width <= 0 || parameters.backBufferSize.height <= 0)
    return Result::InvalidCall;
  window_ = parameters.window;
  size_ = parameters.backBufferSize;
  samples_ = static_cast<int>(parameters.multisampleType);
  return Allocate(front_, 0) && Allocate(back_, samples_) ? Result::Ok : Result::OutOfVideoMemory;
}

bool SwapChain::Allocate(Buffer& buffer, int samples) {
  buffer.color = residency_.Make(ObjectKind::Renderbuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, buffer.color.Id());
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size_.width, size_.height);
  glBindFramebuffer(GL_FRAMEBUFFER, buffer.framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffer.color.Id());
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
  constexpr GLfloat kBlack[] = {0, 0, 0, 1};
  glClearBufferfv(GL_COLOR, 0, kBlack);
  return true;
}

void SwapChain::Resolve() {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, back_.framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, front_.framebuffer);
  glBlitFramebuffer(0, 0, size_.width, size_.height, 0, 0, size_.width, size_.height, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
}

void SwapChain::Present(const std::optional<PresentRegion>& region) {
  Resolve();
  if (const Window* window = region && region->window ? region->window : window_) Show(*window, region);
  // Without a swap nothing would ever make the driver work off its queue.
  glFlush();
}

void SwapChain::Repaint() {
  if (window_) Show(*window_, std::nullopt);
}

void SwapChain::Show(const Window& window, const std::optional<PresentRegion>& region) {
  const std::optional<Size> pixels = context_.DrawToWindow(window);
  if (!pixels) return;
  const Rect from = region ? region->source : Rect::At({}, size_);
  const Rect to =
      region ? Scale(region->destination, window.GetClientSize(), *pixels) : Rect::At({}, *pixels);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, front_.framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(from.left, from.top, from.right, from.bottom, to.left, pixels->height - to.top, to.right,
                    pixels->height - to.bottom, GL_COLOR_BUFFER_BIT,
                    from.Extent() == to.Extent() ? GL_NEAREST : GL_LINEAR);
  context_.SwapBuffers(window);
}

Bitmap SwapChain::Read() {
  Resolve();
  Bitmap picture{size_, std::vector<Argb>(static_cast<size_t>(size_.width) * size_.height)};
  glBindFramebuffer(GL_READ_FRAMEBUFFER, front_.framebuffer);
  glReadPixels(0, 0, size_.width, size_.height, GL_BGRA, GL_UNSIGNED_BYTE, picture.pixels.data());
  for (Argb& pixel : picture.pixels) pixel |= 0xFF000000;
  return picture;
}

}  // namespace platform::gl
