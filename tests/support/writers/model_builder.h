// Builds models in memory, for `WriteKqp` or `AddModel3`. The `Add` functions append to a model, and its
// groups grow to include the one that they are given. Fronts are clockwise: a flat shape faces -z, the
// default camera.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "model/model3.h"

namespace kq::test {

// What all of a new shape's vertices share.
struct Surface {
  int group = 0;
  VertexSkin skin = {.weight = 1};
  Color colour = kFullColour;  // shows under `VertexColourSwitch`
};

constexpr VertexSkin BoundTo(uint8_t bone) { return {.bone0 = bone, .weight = 1}; }

struct SheetVertex {
  Vector3 position;
  Vector3 normal;
  VertexSkin skin;
};

// A point of the unit circle; exactly the same at 0 and at 1, so that a seam closes.
Vector2 OnCircle(float turns);

// Any surface, as quads that share their vertices. Seen from the front, u runs to the right and v down.
void AddSheet(Model3& model, int columns, int rows, const Surface& surface,
              const std::function<SheetVertex(Vector2 uv)>& vertexAt);
// A point, a line, a triangle or a quad with vertices of its own; uvs run (0, 0), (1, 0), (1, 1), (0, 1).
void AddFace(Model3& model, std::initializer_list<Vector3> corners, const Surface& surface = {});
// Quads in the plane z = centre.z that share their vertices, with one picture across them all.
void AddGrid(Model3& model, Vector3 centre, Vector2 size, int columns, int rows, const Surface& surface = {});
void AddBox(Model3& model, Vector3 centre, Vector3 size, const Surface& surface = {});
void AddEllipsoid(Model3& model, Vector3 centre, Vector3 radii, int segments, const Surface& surface = {});
// An open tube from `from` to `to`. Its skin blends from the surface's first bone to `endBone` along the way.
void AddLimb(Model3& model, Vector3 from, Vector3 to, float radius, uint8_t endBone,
             const Surface& surface = {});

// These return the new entry's index. A new model has bones 0 and 1, texture entry 0 and motion 0 already.
int AddBone(Model3& model, int parent, Vector3 pivotFromParent);
int AddTexture(Model3& model, const std::string& fileName);
int AddMotion(Model3& model, const MotionInfo& info);

// A key rotation that turns as `MatrixRotationZDegrees` and its kin do, about an axis of length 1.
Quaternion Turn(Vector3 axis, float degrees);

// Gives each group its faces as a sub-mesh, for render modes 4 and 5. Call it last.
void FillSubMeshes(Model3& model);

Model3 QuadModel(float side = 2);
Model3 GridModel(int columns, int rows);  // of unit squares, about the origin
Model3 BoxModel(float side = 2);
// Two unit-wide quads, one above the other: from y = 0 to 2 on bone 1, and from 2 to 4 on bone 2, whose pivot
// is (0, 2, 0). At frame 30 of 60 the upper one has turned by 90 degrees about z, and points along -x.
Model3 ArmModel();

}  // namespace kq::test
