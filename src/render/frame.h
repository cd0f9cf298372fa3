// One frame, from the clear to the fade. Presenting it is the caller's.
#pragma once

namespace kq {

// Draws nothing while a video plays.
void RenderFrame();

// What the 3D passes start from. Depth writing, culling and the second texture stage are left as they are.
void SetDefaultRenderStates();

}  // namespace kq
