// Draws a group straight from its model's faces, building the vertices afresh. Only this way knows draw
// modes, mirrors and back faces.
#pragma once

#include "model/model3.h"

namespace kq {

void DrawGroupPolygons(const Model3& model, const Model3Group& group, int objectIndex, bool skinned);
void DrawGroupPointsAndLines(const Model3& model, const Model3Group& group, bool skinned);

// The normal that lights a corner of a face.
inline Vector3 ShadingNormal(const Model3& model, const Model3Group& group, const Model3Face& face,
                             const FaceCorner& corner, bool skinned) {
  if (group.DrawMode == DrawMode::Flat) return face.normal;
  if (skinned) return model.skinnedNormals[corner.position];
  return model.normals.empty() ? face.normal : model.normals[corner.normal];
}

inline const std::vector<Vector3>& PositionsOf(const Model3& model, bool skinned) {
  return skinned ? model.skinnedPositions : model.positions;
}

}  // namespace kq
