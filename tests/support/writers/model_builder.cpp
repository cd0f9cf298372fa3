/*
 * Builds shapes by appending vertices and faces to a model. Each shape function works out its
 * points and passes them to AddSheet, which shares vertices between quads, or to AddFace, which
 * does not. Both go through AddVertex and AppendFace, which keep the skins in step with the
 * positions and the groups in step with the faces. FillSubMeshes copies the faces that exist when
 * it is called, so shapes that are added later are not in its result.
 */
#include "support/writers/model_builder.h"

#include <cmath>

#include "core/fan.h"

namespace kq::test {
namespace {

FaceCorner AddVertex(Model3& model, const SheetVertex& vertex, Vector2 uv, Color colour) {
  const auto append = [](auto& list, auto entry) {
    list.push_back(entry);
    return static_cast<int>(list.size()) - 1;
  };
  // Comes before the position is appended, so that the new skin gets the same index as the new
  // position, even if earlier positions had no skins.
  model.skins.resize(model.positions.size());
  model.skins.push_back(vertex.skin);
  return {append(model.positions, vertex.position), append(model.normals, vertex.normal),
          append(model.colours, colour), append(model.uvs, uv)};
}

void AppendFace(Model3& model, const Model3Face& face) {
  // A face of group 3 makes a model with one group grow to four.
  if (face.group >= std::ssize(model.groups)) SetGroupCount(model, face.group + 1);
  model.faces.push_back(face);
}

}  // namespace

Vector2 OnCircle(float turns) {
  // Taking off the whole turns makes 1 into 0 before the cosine and sine, so both ends of a seam
  // get identical floats. 1.25 turns become 0.25, which is 90 degrees.
  const float angle = ToRadians(360 * (turns - std::floor(turns)));
  return {std::cos(angle), std::sin(angle)};
}

void AddSheet(Model3& model, int columns, int rows, const Surface& surface,
              const std::function<SheetVertex(Vector2 uv)>& vertexAt) {
  // Holds the indexes that AddVertex returned, row by row, since the model may have had vertices
  // before this sheet.
  std::vector<FaceCorner> corners;
  for (int row = 0; row <= rows; ++row) {
    for (int column = 0; column <= columns; ++column) {
      // Divides by both counts, so a sheet needs at least one column and one row.
      const Vector2 uv = {static_cast<float>(column) / columns, static_cast<float>(row) / rows};
      corners.push_back(AddVertex(model, vertexAt(uv), uv, surface.colour));
    }
  }
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      // With 2 columns a row has 3 corners, so the quad at row 0, column 1 takes corners 1, 2, 5
      // and 4: clockwise from the top left.
      const int top = row * (columns + 1) + column, bottom = top + columns + 1;
      AppendFace(model,
                 {4, {corners[top], corners[top + 1], corners[bottom + 1], corners[bottom]}, surface.group});
    }
  }
}

void AddFace(Model3& model, std::initializer_list<Vector3> corners, const Surface& surface) {
  constexpr Vector2 kUvs[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const Vector3* p = corners.begin();
  Model3Face face = {.cornerCount = static_cast<int>(corners.size()), .group = surface.group};
  // Clockwise corners give a normal towards the viewer: (-1, 1), (1, 1), (1, -1) in the plane z =
  // 0 give (0, 0, -1). Points and lines have no third corner and get a zero normal.
  const Vector3 normal = face.IsPolygon() ? Vec3Normalize(Cross(p[1] - p[0], p[2] - p[1])) : Vector3{};
  // Takes four corners at most, as many as kUvs has.
  for (int k = 0; k < face.cornerCount; ++k) {
    face.corners[k] = AddVertex(model, {p[k], normal, surface.skin}, kUvs[k], surface.colour);
  }
  AppendFace(model, face);
}

void AddGrid(Model3& model, Vector3 centre, Vector2 size, int columns, int rows, const Surface& surface) {
  AddSheet(model, columns, rows, surface, [&](Vector2 uv) {
    // v runs down while y runs up, hence the swapped subtraction: with a size of 2 by 2, uv (0, 0)
    // lies at (-1, 1) from the centre.
    return SheetVertex{
        centre + Vector3{(uv.x - 0.5f) * size.x, (0.5f - uv.y) * size.y, 0}, {0, 0, -1}, surface.skin};
  });
}

void AddBox(Model3& model, Vector3 centre, Vector3 size, const Surface& surface) {
  const auto at = [&](Vector3 v) {
    return centre + Vector3{v.x * size.x, v.y * size.y, v.z * size.z} * 0.5f;
  };
  for (const Vector3 out : {Vector3{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}}) {
    // The top and the bottom need another up, because y is parallel to their normal and the cross
    // product would be zero.
    const Vector3 up = out.y == 0 ? Vector3{0, 1, 0} : Vector3{0, 0, out.y};
    // For the face towards -z this is +x, so the corners below run clockwise as seen from outside.
    const Vector3 right = Cross(out, up);
    AddFace(model, {at(out + up - right), at(out + up + right), at(out - up + right), at(out - up - right)},
            surface);
  }
}

void AddEllipsoid(Model3& model, Vector3 centre, Vector3 radii, int segments, const Surface& surface) {
  // A quad's normal comes from its first three corners, so the poles are left a pinhole open.
  constexpr float kPinhole = 0.001f;
  AddSheet(model, segments, segments / 2, surface, [&](Vector2 uv) {
    // Down covers half a turn from pole to pole, less the pinholes: uv.y = 0.5 gives 0.25 turns,
    // the equator. Its x is the height and its y the radius of the ring.
    const Vector2 around = OnCircle(uv.x), down = OnCircle(kPinhole + uv.y * (0.5f - 2 * kPinhole));
    const Vector3 v = {around.x * down.y, down.x, around.y * down.y};
    // The normal is divided by the radii, not multiplied, to stay at right angles to a stretched
    // surface. No radius may be 0.
    return SheetVertex{centre + Vector3{v.x * radii.x, v.y * radii.y, v.z * radii.z},
                       Vec3Normalize({v.x / radii.x, v.y / radii.y, v.z / radii.z}), surface.skin};
  });
}

void AddLimb(Model3& model, Vector3 from, Vector3 to, float radius, uint8_t endBone, const Surface& surface) {
  constexpr int kSides = 12, kRings = 6;
  const Vector3 along = Vec3Normalize(to - from);
  // A limb that runs nearly along z is crossed with x instead, as the product with z would be
  // close to zero. The two ends must differ.
  const Vector3 side =
      Vec3Normalize(Cross(along, std::abs(along.z) < 0.9f ? Vector3{0, 0, 1} : Vector3{1, 0, 0}));
  AddSheet(model, kSides, kRings, surface, [&](Vector2 uv) {
    const Vector2 around = OnCircle(uv.x);
    const Vector3 out = side * around.x + Cross(along, side) * around.y;
    // The weight is the share of the first bone: 1 at the start and 0.5 on the middle ring.
    const VertexSkin blend = {.bone0 = surface.skin.bone0, .bone1 = endBone, .weight = 1 - uv.y};
    // The last ring belongs to endBone alone, as its first bone, and not as the second bone of a
    // pair with weight 0.
    return SheetVertex{from + (to - from) * uv.y + out * radius, out, uv.y < 1 ? blend : BoundTo(endBone)};
  });
}

int AddBone(Model3& model, int parent, Vector3 pivotFromParent) {
  const int index = std::ssize(model.bones);
  Model3Bone& bone = model.bones.emplace_back(NewModel3Bone(index));
  bone.parent = parent;
  bone.pivot = pivotFromParent;
  // An empty track for each motion so far. AddMotion does the same for the bones so far, so the
  // two may be called in either order.
  bone.tracks.resize(model.motions.size());
  return index;
}

int AddTexture(Model3& model, const std::string& fileName) {
  model.textures.push_back({.used = true, .name = fileName});
  return std::ssize(model.textures) - 1;
}

int AddMotion(Model3& model, const MotionInfo& info) {
  model.motions.push_back({info, std::vector<GroupTrack>(model.groups.size())});
  for (Model3Bone& bone : model.bones) bone.tracks.resize(model.motions.size());
  return std::ssize(model.motions) - 1;
}

Quaternion Turn(Vector3 axis, float degrees) {
  const float half = ToRadians(degrees) / 2;
  // The sine is negated to turn the way the matrices do: 90 degrees about z give about (0, 0,
  // -0.707, 0.707).
  const Vector3 v = axis * -std::sin(half);
  return {v.x, v.y, v.z, std::cos(half)};
}

void FillSubMeshes(Model3& model) {
  // Clearing first lets a second call replace the sub-meshes instead of doubling them.
  for (Model3Group& group : model.groups) group.subMesh = {};
  for (const Model3Face& face : model.faces) {
    GroupSubMesh& mesh = model.groups[face.group].subMesh;
    // Where this face's vertices begin in its group. After one quad it is 4, and the next face's
    // triangles count from there. All five lists grow by one entry a corner, so they stay
    // parallel.
    const int first = std::ssize(mesh.positions);
    for (const FaceCorner& corner : face.Corners()) {
      mesh.positions.push_back(model.positions[corner.position]);
      mesh.normals.push_back(CornerNormal(model, corner));
      mesh.colours.push_back(model.colours[corner.colour]);
      mesh.uvs.push_back(model.uvs[corner.uv]);
      mesh.skins.push_back(model.skins[corner.position]);
    }
    for (int t = 0; t < FanTriangleCount(face.cornerCount); ++t) {
      const auto [a, b, c] = FanTriangle(t);
      mesh.faces.push_back({3, {{{first + a}, {first + b}, {first + c}}}, face.group});
    }
  }
}

Model3 QuadModel(float side) {
  Model3 model;
  AddGrid(model, {}, {side, side}, 1, 1);
  return model;
}

Model3 GridModel(int columns, int rows) {
  Model3 model;
  AddGrid(model, {}, {static_cast<float>(columns), static_cast<float>(rows)}, columns, rows);
  return model;
}

Model3 BoxModel(float side) {
  Model3 model;
  AddBox(model, {}, {side, side, side});
  return model;
}

Model3 ArmModel() {
  Model3 model;
  const int forearm = AddBone(model, 1, {0, 2, 0});
  // AddBone has already made a track for motion 0, so it can be filled here.
  model.bones[forearm].tracks[0] = {{.frame = 0}, {.frame = 30, .rotation = Turn({0, 0, 1}, 90)}};
  AddGrid(model, {0, 1, 0}, {1, 2}, 1, 1, {.skin = BoundTo(1)});
  // The two quads meet at y = 2 but share no vertices, so each stays rigid on its own bone.
  AddGrid(model, {0, 3, 0}, {1, 2}, 1, 1, {.skin = BoundTo(forearm)});
  FillSubMeshes(model);
  return model;
}

}  // namespace kq::test
