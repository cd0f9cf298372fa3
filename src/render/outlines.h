// The dark rim of toon models: each is drawn again in black, a little larger and inside out, so that only the
// far side of that shell shows around it.
#pragma once

namespace kq {

// For every drawable object whose model is visible and asks for one. Leaves lighting on and the fill solid.
void DrawOutlines();

}  // namespace kq
