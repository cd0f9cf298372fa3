// Draws the 2D side of keyframe animations: their image and cut-out parts, and their particles.
#pragma once

namespace kq {

// A cut-out object that is a part's target is shown only from here.
void DrawAnimationTracks();

void DrawParticles();
inline void RenderParticles() { DrawParticles(); }

}  // namespace kq
