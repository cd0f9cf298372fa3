// A 2D bone model: a flat mesh in pixels, skinned by bones that are keyed per motion.
//
// In a model that was read, every index that the mesh holds is valid: a corner's vertex, colour and uv, and a
// skin's bones. `skins` and `skinned` are as long as `vertices`, there is a root bone 0, and the current
// motion exists in `motions` and in every bone. A polygon's group and a group's texture may name nothing, a
// bone's parent counts only when it comes before the bone, and a polygon may have fewer than three corners.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/key_search.h"
#include "core/library_state.h"

namespace kq {

inline constexpr int kMaxKQBCorners = 4;
inline constexpr int kMaxKQBTextures = 256;
inline constexpr int kMaxKQBGroups = 256;
inline constexpr int kMaxKQBMotions = 100;
inline constexpr int kMaxKQBBones = 128;

// Laid out as in the file.
struct KQBSkin {
  uint16_t bone1 = 0;
  uint16_t bone2 = 0;
  float weight = 1;  // the share of `bone1`, which alone counts unless this lies strictly between 0 and 1
  int32_t reserved = 0;
};
static_assert(sizeof(KQBSkin) == 12);

// Laid out as in the file.
struct KQBCorner {
  uint16_t vertex = 0;
  uint16_t color = 0;
  uint16_t uv = 0;
  std::array<uint8_t, 10> reserved{};
};
static_assert(sizeof(KQBCorner) == 16);

struct KQBPolygon {
  bool used = true;
  std::vector<KQBCorner> corners;
  int group = 0;
};

struct KQBTexture {
  bool used = false;
  std::string name;

  platform::Size size;
  TexturePtr texture;
};

struct KQBGroup {
  std::string name;
  int texture = 0;
  Color color = {200, 200, 200, 255};
  int drawMode = 4;  // 0 is not drawn; all others are drawn alike
  std::array<uint8_t, 21> reserved{};

  std::vector<int> polygons;  // the numbers of its used polygons, ascending; worked out by the reader
};

// Laid out as in the file.
struct KQBSwitches {
  int32_t reserved0 = 1;
  int32_t vertexColors = 0;  // 1 draws with the vertices' colours instead of the groups'
  int32_t reserved2 = 0;
  float reserved3 = 1;
};

struct KQBMotion {
  bool used = true;
  std::string name = "モーション名";
  int frames = 60;
};

// Laid out as in the file.
struct KQBTransform {
  Vector2 position;
  float angle = 0;  // degrees
  Vector2 scale = {1, 1};
};

// Laid out as in the file.
struct KQBKey {
  int32_t frame = 0;
  Vector2 offset;  // from the rest position
  float angle = 0;
  Vector2 scale = {1, 1};
};
static_assert(sizeof(KQBKey) == 24);

struct KQBBone {
  std::string name;
  int parent = 0;
  KQBTransform rest;
  std::vector<std::vector<KQBKey>> keys = {std::vector<KQBKey>()};  // by motion

  KeySegment segment;
  KQBTransform pose;  // its position is an offset, as in the keys
};

enum class KQBViewMode { Normal = 2, BoneWeights = 3 };

// Colours run from 0 to 255.
struct KQBModel {
  int version = FormatVersionTable().kqb;
  std::string path = "新規.KQB";
  std::vector<Vector2> vertices;
  std::vector<Color> colors;
  std::vector<Vector2> uvs;
  std::vector<KQBSkin> skins;
  std::vector<KQBPolygon> polygons;
  std::vector<KQBTexture> textures;
  std::vector<KQBGroup> groups;
  Color color = {255, 255, 255, 255};
  KQBSwitches switches;
  std::vector<KQBMotion> motions = std::vector<KQBMotion>(1);
  std::vector<KQBBone> bones = std::vector<KQBBone>(2);

  std::vector<Vector2> skinned;
  KQBViewMode viewMode = KQBViewMode::Normal;
  int selectedBone = 0;  // shown in red by `KQBViewMode::BoneWeights`
  int frame = 0;
  float accumulator = 0;
  int motion = 0;
  KQBTransform placement;  // on the screen; only the position is drawn

  // Null where the group has none.
  TexturePtr TextureOf(const KQBGroup& group) const;
};

// False for null.
bool SetKQBPosition(KQBModel* model, Vector2 position);
bool SetKQBAngle(KQBModel* model, float angle);
bool SetKQBScale(KQBModel* model, Vector2 scale);

}  // namespace kq
