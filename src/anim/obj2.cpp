/*
 * Tells which image a part shows: the pose's own index, if it is visible, in range and textured.
 */
#include "anim/obj2.h"

#include "core/numeric.h"

namespace kq {

std::optional<int> Obj2::ShownImage(int part) const {
  const Obj2Pose& pose = parts[part].pose;
  const bool hasTexture =
      HasIndex(renderData.imageInfo, pose.image) && renderData.imageInfo[pose.image].texture;
  return pose.visible && hasTexture ? std::optional(pose.image) : std::nullopt;
}

}  // namespace kq
