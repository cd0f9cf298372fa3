/*
 * Keeps two framebuffers of one size, a back one that may be multisampled and a front one that is
 * not, and brings finished frames to a window. Present first tries to show the back buffer
 * directly; when that is refused, the frame is resolved into the front buffer and shown from
 * there. The two flags record which buffer holds a whole frame, and Repaint goes by them. Reset
 * has to succeed before there is anything to show or read.
 */
#include "platform/graphics/gl/swap_chain.h"

#include "platform/graphics/gl/api.h"
#include "platform/window/window.h"

namespace platform::gl {
namespace {

// Multiplies before dividing, so that integer division loses as little as possible: an edge at 400
// in a width of 800 lands at 800 in 1600. Neither side of `from` may be 0.
Rect Scale(const Rect& rect, Size from, Size to) {
  return {rect.left * to.width / from.width, rect.top * to.height / from.height,
          rect.right * to.width / from.width, rect.bottom * to.height / from.height};
}

// A lost context may go on reporting itself.
void ForgetErrors() {
  // Each glGetError call takes one error away, so several may have to be fetched.
  constexpr int kMostErrorsHeld = 8;
  for (int i = 0; i < kMostErrorsHeld && glGetError() != GL_NO_ERROR; ++i) {
  }
}

}  // namespace

// The framebuffer names last through every Reset, which gives them new renderbuffers only.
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
  // Allocate leaves both buffers black, so Repaint shows black from either until something is
  // presented.
  backHoldsFrame_ = true;
  return Allocate(front_, 0) && Allocate(back_, samples_) ? Result::Ok : Result::OutOfVideoMemory;
}

bool SwapChain::Allocate(Buffer& buffer, int samples) {
  buffer.color = residency_.Make(ObjectKind::Renderbuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, buffer.color.Id());
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size_.width, size_.height);
  glBindFramebuffer(GL_FRAMEBUFFER, buffer.framebuffer);
  // A depth buffer left from before may have another sample count, which would make the
  // framebuffer incomplete.
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffer.color.Id());
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
  constexpr GLfloat kBlack[] = {0, 0, 0, 1};
  // New storage has undefined contents until it is cleared.
  glClearBufferfv(GL_COLOR, 0, kBlack);
  return true;
}

// A multisampled source cannot be scaled while it is resolved, hence equal rectangles. Without
// multisampling this is a plain copy.
void SwapChain::Resolve() {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, back_.framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, front_.framebuffer);
  glBlitFramebuffer(0, 0, size_.width, size_.height, 0, 0, size_.width, size_.height, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
}

void SwapChain::Present(const std::optional<PresentRegion>& region) {
  if (const Window* window = region && region->window ? region->window : window_)
    ShowBackBuffer(*window, region);
  // The frame is finished even if no window took it.
  backHoldsFrame_ = true;
  // Without a swap nothing would ever make the driver work off its queue.
  glFlush();
}

void SwapChain::Repaint() {
  if (!window_) return;
  // The front buffer goes first, because the back one may already be partly drawn over.
  if (frontHoldsFrame_) {
    Show(*window_, std::nullopt, front_);
  } else if (backHoldsFrame_) {
    ShowBackBuffer(*window_, std::nullopt);
  }
}

void SwapChain::ShowBackBuffer(const Window& window, const std::optional<PresentRegion>& region) {
  // After a direct show the front buffer still has an older frame, so it no longer counts.
  frontHoldsFrame_ = !Show(window, region, back_);
  if (!frontHoldsFrame_) return;
  Resolve();
  Show(window, region, front_);
}

bool SwapChain::Show(const Window& window, const std::optional<PresentRegion>& region, const Buffer& buffer) {
  const std::optional<Size> pixels = context_.DrawToWindow(window);
  // Resolving would not help without a surface to draw on, so this does not count as a failure.
  if (!pixels) return true;
  const Rect from = region ? region->source : Rect::At({}, size_);
  const Rect to =
      region ? Scale(region->destination, window.GetClientSize(), *pixels) : Rect::At({}, *pixels);
  const bool sameSize = from.Extent() == to.Extent();
  // Straight from the back buffer, the window takes its samples at once, and it is turned the right way up
  // on the way. A driver may refuse to do both in one, and a scaled picture must be resolved first.
  if (&buffer == &back_ && !sameSize) return false;
  // Errors from earlier calls would otherwise be taken for a refusal of the blit.
  ForgetErrors();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, buffer.framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Row 0 of the window is its bottom, so the destination is flipped: with 600 rows, top 0 and
  // bottom 600 become 600 and 0.
  glBlitFramebuffer(from.left, from.top, from.right, from.bottom, to.left, pixels->height - to.top, to.right,
                    pixels->height - to.bottom, GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
  if (glGetError() != GL_NO_ERROR) return false;
  context_.SwapBuffers(window);
  return true;
}

Bitmap SwapChain::Read() {
  // glReadPixels cannot read from a multisampled framebuffer.
  Resolve();
  Bitmap picture{size_, std::vector<Argb>(static_cast<size_t>(size_.width) * size_.height)};
  glBindFramebuffer(GL_READ_FRAMEBUFFER, front_.framebuffer);
  glReadPixels(0, 0, size_.width, size_.height, GL_BGRA, GL_UNSIGNED_BYTE, picture.pixels.data());
  // The alpha that drawing left behind means nothing in the picture, so it is made opaque.
  for (Argb& pixel : picture.pixels) pixel |= 0xFF000000;
  return picture;
}

}  // namespace platform::gl
