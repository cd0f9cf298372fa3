/*
 * Looks up a group's texture and sets a model's placement on the screen; each setter accepts null
 * and tells by its result whether there was a model.
 */
#include "anim/kqb_model.h"

#include "core/numeric.h"

namespace kq {

TexturePtr KQBModel::TextureOf(const KQBGroup& group) const {
  return HasIndex(textures, group.texture) ? textures[group.texture].texture : nullptr;
}

bool SetKQBPosition(KQBModel* model, Vector2 position) {
  if (model) model->placement.position = position;
  return model != nullptr;
}

bool SetKQBAngle(KQBModel* model, float angle) {
  if (model) model->placement.angle = angle;
  return model != nullptr;
}

bool SetKQBScale(KQBModel* model, Vector2 scale) {
  if (model) model->placement.scale = scale;
  return model != nullptr;
}

}  // namespace kq
