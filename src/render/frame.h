// One frame, from the clear to the fade. Presenting it is the caller's.
#pragma once

namespace kq {

// Draws nothing while a video plays. A frame whose content asks for more memory than is left draws what it
// could draw until then.
void RenderFrame();

// Writes to the log, once, that a frame drew less than its content for want of memory.
void NoteFrameShortOfMemory();

// What the 3D passes start from. Depth writing, culling and the second texture stage are left as they are.
void SetDefaultRenderStates();

}  // namespace kq
