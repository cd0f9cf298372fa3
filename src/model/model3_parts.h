// The records that a `Model3` is made of. Colours run from 0 to 255.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/math.h"
#include "model/motion_info.h"

namespace kq {

inline constexpr int kMaxCorners = 4;
inline constexpr Color kFullColour = {255, 255, 255, 255};

// Indexes into the model's four vertex arrays.
struct FaceCorner {
  int position = 0;
  int normal = 0;
  int colour = 0;
  int uv = 0;
  bool operator==(const FaceCorner&) const = default;
};

// A point, a line, a triangle or a quad.
struct Model3Face {
  int cornerCount = 0;
  std::array<FaceCorner, kMaxCorners> corners{};
  int group = 0;
  Vector3 normal;

  bool IsPolygon() const { return cornerCount >= 3; }
  std::span<FaceCorner> Corners() { return std::span(corners).first(cornerCount); }
  std::span<const FaceCorner> Corners() const { return std::span(corners).first(cornerCount); }
};

struct VertexSkin {
  uint8_t bone0 = 0;
  uint8_t bone1 = 0;
  bool AutoSkinFlag = false;  // the load binds the vertex to its nearest bone
  float weight = 0;           // of `bone0`; `bone1` gets the rest
  bool operator==(const VertexSkin&) const = default;
};

// A group's own triangles, for render modes 4 and 5. A corner's position index selects from all the arrays.
struct GroupSubMesh {
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Color> colours;
  std::vector<Vector2> uvs;
  std::vector<VertexSkin> skins;
  std::vector<Model3Face> faces;
  std::vector<Vector3> skinnedPositions;
};

enum class DrawMode { Hidden = 0, Points = 1, Wireframe = 2, Flat = 3, Gouraud = 4, Curved = 5 };

// Until it is given points, it is inside out.
struct BoundingBox {
  static constexpr float kFar = 99999;

  Vector3 minimum = {kFar, kFar, kFar};
  Vector3 maximum = -minimum;
};

// What a KQP file says about a group beyond what the player draws.
struct KeptGroupValues {
  static constexpr uint8_t kConvertedMark = 10;

  uint8_t mark = 0;
  std::array<float, 4> floats = {0, 0, 1, 1};
  int32_t number = 4;
  std::array<uint8_t, 5> switches{};
  std::array<int16_t, 4> indexes = {0, 1, 0, 1};
  std::array<float, 4> factors = {1, 1, 1, 1};
  bool operator==(const KeptGroupValues&) const = default;
};

// A material, and the faces that have it.
struct Model3Group {
  std::string name;
  int texture = 0;
  Color colour = {200, 200, 200, 255};
  kq::DrawMode DrawMode = DrawMode::Gouraud;
  bool DoubleSided = false;
  bool Mirror = false;
  bool SpecularEnable = false;
  std::array<int32_t, 3> SpecularColour = {64, 64, 64};
  bool TextureSwitch = true;
  bool SpecularPassGroup = false;
  bool BumpSwitch = false;
  int BumpTexture = 0;
  bool AlphaTestSwitch = false;
  int AlphaReference = 1;
  KeptGroupValues kept;
  GroupSubMesh subMesh;

  // Worked out by the load.
  Vector3 centre;
  BoundingBox bounds = {{}, {}};
  std::vector<int> polygons;        // the numbers of its faces of three and four corners, ascending
  std::vector<int> pointsAndLines;  // and of those of one and two
};

struct Model3Texture {
  bool used = false;
  std::string folder;
  std::string name;
  std::string path;
  int width = 0;
  int height = 0;
};

struct BoneKey {
  int32_t frame = 0;
  Vector3 translation;
  Quaternion rotation;  // in model space, not relative to the parent
  Vector3 scale = {1, 1, 1};
  bool operator==(const BoneKey&) const = default;
};

using BoneTrack = std::vector<BoneKey>;

// Where a bone is in the current frame.
struct BonePose {
  Vector3 keyTranslation;
  Vector3 translation;  // of its pivot, in model space
  Quaternion rotation;
  Vector3 scale = {1, 1, 1};
};

struct Model3Bone {
  std::string name;
  Vector3 pivot;  // at rest, relative to the parent's
  Quaternion rotation;
  Vector3 scale = {1, 1, 1};
  int parent = 0;
  std::vector<BoneTrack> tracks = {BoneTrack(1)};  // by motion

  BonePose pose;
  int currentKey = 0;
  float fraction = 0;
};

struct GroupTrackKey {
  int32_t frame = 0;
  int16_t keptIndex = 0;
  int16_t texture = 0;
  std::array<uint32_t, 4> keptValues{};
  bool operator==(const GroupTrackKey&) const = default;
};

// Changes a group's texture in the course of a motion.
struct GroupTrack {
  std::vector<GroupTrackKey> keys;
  int currentKey = 0;
  float fraction = 0;
};

struct Model3Motion : MotionInfo {
  std::vector<GroupTrack> groupTracks = std::vector<GroupTrack>(1);  // by group
};

struct ShadowPoint {
  Vector3 position;
  int vertex = 0;  // the model's position whose skin it follows
};

// A simpler shape that casts the model's shadow. The position index of a corner selects a point.
struct ShadowMesh {
  bool enabled = false;
  std::vector<ShadowPoint> points;
  std::vector<Model3Face> faces;
  std::vector<Vector3> skinnedPoints;
};

}  // namespace kq
