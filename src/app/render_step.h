// Brings a frame to the screen.
#pragma once

namespace kq {

// Draws and presents one frame, or works on getting a lost device back.
void RenderStep();
inline void FrameStep() { RenderStep(); }

// Draws the window again while the loop is paused.
void PaintWindow();

}  // namespace kq
