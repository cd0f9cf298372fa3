#pragma once

namespace kq {

// The 2D layer over a frame, from back to front: bone models, cut-out objects, a movie's images, keyframe
// animations and their particles, text, and the fade.
void RenderOverlay();

}  // namespace kq
