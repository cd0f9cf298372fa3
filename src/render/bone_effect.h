// Render mode 5: the device skins the model, through the effect `Bone`.
#pragma once

#include "render/group_states.h"

namespace kq {

// Inside the shader pipeline it is that pipeline's pass which draws, and the model stands at rest.
void DrawWithBoneEffect(const ModelDraw& draw);

}  // namespace kq
