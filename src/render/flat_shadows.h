// The two shadows that lie level in their object's own coordinates. Every object in use casts the one that
// its model asks for, also while it is hidden.
#pragma once

namespace kq {

// A soft textured blob.
void DrawBlobShadows();
// The model's own triangles, flattened and black. Leaves lighting off.
void DrawPlanarShadows();

}  // namespace kq
