// The device states that a model and each of its groups ask for, whichever way their triangles are drawn.
#pragma once

#include "model/render_data.h"

namespace kq {

struct PartPose;

// One model as one object, or one animated part, shows it.
struct ModelDraw {
  const Model3& model;
  const Model3RenderData& data;  // of the object's model, which a part's need not be
  int objectIndex;
  int firstGroup;
  int endGroup;
  // Where a part's textures stand in for the model's own.
  const PartPose* pose = nullptr;
  int part = -1;

  bool IsSkinned() const;
};

void SetModelFill(const Model3& model);
void SetModelLighting(const Model3& model);
// Solid fill, and no texture.
void EndModelStates();

// The group's alpha test while it lives, however the group's drawing ends.
class GroupAlphaTest {
 public:
  explicit GroupAlphaTest(const Model3Group& group);
  GroupAlphaTest(const GroupAlphaTest&) = delete;
  GroupAlphaTest& operator=(const GroupAlphaTest&) = delete;
  ~GroupAlphaTest();

 private:
  const Model3Group& group_;
};

// The texture that the group's track shows now, or else the group's own; null for none.
TexturePtr GroupTexture(const ModelDraw& draw, int groupIndex);
// Binds `texture` and the toon ramp, and switches specular.
void SetGroupMaterial(const Model3Group& group, const TexturePtr& texture);

// The group's buffers; null when they have nothing to draw.
const GroupBuffers* BuffersOf(const ModelDraw& draw, int groupIndex);

}  // namespace kq
