// Passes over a model's shape. They take a sanitised model (model3.h) and leave it so, in time proportional
// to its size, on whichever thread owns it.
#pragma once

#include <span>

#include "model/model3.h"

namespace kq {

// Fills each group's lists of faces.
void ListGroupFaces(Model3& model);
// The bounds of the model and of each group, and the groups' centres.
void MeasureBounds(Model3& model);

// Writes the face normals and the skinned normals for the model's positions being at `positions`. A face
// without area gets the normal zero.
void BuildSmoothNormals(Model3& model, std::span<const Vector3> positions);
// The same at rest. In render mode 8 and in layout mode they also replace the model's own normals.
void BuildModel3Normals(Model3& model);
// For a model whose normals, if it has any, go by position: where one is missing or zero, the smooth normal
// takes its place.
void SupplyMissingNormals(Model3& model);

// False for a face that does not exist.
bool DeleteModel3Face(Model3& model, int face);

// Merges the positions, the colours and the uvs that are exactly equal, and drops those that no face uses.
void WeldModel3(Model3& model);

// Splits each quad into four, behind the other faces. False, with nothing changed, when there is no quad or
// the result would exceed a capacity.
bool SubdivideQuads(Model3& model);

}  // namespace kq
