// `Model3`, a polygon model with a skeleton. The sizes of its vectors are its counts.
//
// A new model and a loaded one are safe to pose and draw without further checks. Readers may leave anything
// in the record; `SanitizeModel3`, which every load runs, then establishes that:
//  - no list is longer than its capacity, and there is at least one texture entry, bone and motion;
//  - a face has at most four corners, its group exists, and its corners' position, colour and uv indexes are
//    valid. So are the normal indexes, unless the model has no normals at all: see `CornerNormal`;
//  - each group lists its faces;
//  - there are as many skins, skinned positions and skinned normals as positions, and skins name bones that
//    exist;
//  - a bone's parent comes before it (bone 0 is its own), and it has a track for each motion up to some, and
//    none beyond them; a motion has a track for each group up to some. What a model does not hold has no
//    keys: see `BoneTrackOf` and `GroupTrackOf`;
//  - the current motion exists, and so does a next motion;
//  - the textures that groups and their tracks name are entries of `textures`;
//  - a sub-mesh's arrays are equally long, and its faces have three valid position indexes;
//  - the shadow mesh's faces name its points and the model's uvs, and its points the model's positions.
// Enumerations hold whatever number the content gave, and floats need not be finite.
#pragma once

#include <atomic>
#include <memory>

#include "model/model3_parts.h"

namespace kq {

// Beside `PolygonCapacity` and `VertexCapacity`.
inline constexpr int kMaxGroups = 256;
inline constexpr int kMaxModelTextures = 256;
inline constexpr int kMaxBones = 128;
inline constexpr int kMaxMotions = 4096;
inline constexpr int kMaxGroupTrackKeys = 16;

// The first KQP version whose groups have sub-meshes.
inline constexpr int kSubMeshVersion = 2009000;

// Where a model's triangles are kept, and how they reach the device.
enum class RenderMode {
  Faces = 0,           // built from the faces at every draw
  TriangleList = 1,    // `TriangleListMesh`
  VertexBuffers = 2,   // `GroupBuffers` without indexes
  IndexedBuffers = 3,  // `GroupBuffers` and `IndexedBufferMesh`
  SubMeshBuffers = 4,  // `GroupBuffers` from the sub-meshes
  BoneEffect = 5,      // the same of `BlendVertex`, skinned by the device
  BumpMap = 6,
  BumpGround = 7,
  Displaced = 8,      // `DisplacedModel`
  IndexedArrays = 9,  // `IndexedArrayMesh`
};

enum class ShadowKind { None = 0, Blob = 1, Planar = 2, Volume = 3, SecondBlob = 11, TurnedPlanar = 21 };

constexpr bool IsBlobShadow(ShadowKind kind) {
  return kind == ShadowKind::Blob || kind == ShadowKind::SecondBlob;
}
constexpr bool IsPlanarShadow(ShadowKind kind) {
  return kind == ShadowKind::Planar || kind == ShadowKind::TurnedPlanar;
}

enum class ModelFill { Points = 0, Wireframe = 1, Solid = 2, SkinWeights = 3 };
enum class NormalRebuildMode { FromFaces = 0, TurnWithBone = 1 };

// A flag that passes between the loader thread and the main thread, in a record that can be copied.
class SharedFlag {
 public:
  SharedFlag() = default;
  SharedFlag(const SharedFlag& other) noexcept : value_(other) {}
  SharedFlag& operator=(const SharedFlag& other) noexcept { return *this = static_cast<bool>(other); }
  SharedFlag& operator=(bool value) noexcept {
    value_ = value;
    return *this;
  }
  operator bool() const noexcept { return value_; }

 private:
  std::atomic<bool> value_ = false;
};

// A group and a bone that bear the default name for their place.
Model3Group NewModel3Group(int index);
Model3Bone NewModel3Bone(int index);

struct Model3 {
  int id = 0;
  int version = kSubMeshVersion;
  std::string folder;
  std::string fileName = "新規.KQP";
  std::string path;
  SharedFlag loaded;  // until it is set, a model with a load queued belongs to the loader thread
  SharedFlag releaseRequested;

  // Shape
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Color> colours;
  std::vector<Vector2> uvs;
  std::vector<VertexSkin> skins;  // by position
  std::vector<Model3Face> faces;
  BoundingBox bounds = {{}, {}};
  int subdivisionPasses = 4;    // also the level of curved triangles
  int displacementTexture = 0;  // checked where it is used
  float displacementStrength = 1;

  // Look
  std::vector<Model3Group> groups = {NewModel3Group(0)};
  std::vector<Model3Texture> textures = std::vector<Model3Texture>(1);
  Color ColourScale = kFullColour;
  bool VertexColourSwitch = false;  // off: vertices have their group's colour
  int lighting = 1;                 // lit only at 1
  bool outline = false;
  float outlineWidth = 1;
  bool visible = true;
  bool billboard = false;
  ModelFill FillMode = ModelFill::Solid;
  kq::RenderMode RenderMode = RenderMode::IndexedBuffers;
  bool setupNeeded = true;  // the render mode's mesh is yet to be built

  // Shadow
  kq::ShadowKind ShadowKind = ShadowKind::None;
  float shadowOffset = -0.01f;
  float shadowSize = 1;
  Vector3 planarShadowNormal = {0, 1, 0};
  kq::ShadowMesh ShadowMesh;

  // Movement
  std::vector<Model3Bone> bones = {NewModel3Bone(0), NewModel3Bone(1)};
  std::vector<Model3Motion> motions = std::vector<Model3Motion>(1);
  std::vector<std::string> sounds = {"なし"};
  bool animate = false;
  int currentMotion = 0;
  int currentFrame = 0;
  float frameAccumulator = 0;
  bool motionWrapped = false;
  bool NormalRebuild = true;
  kq::NormalRebuildMode NormalRebuildMode = NormalRebuildMode::FromFaces;
  std::vector<Vector3> skinnedPositions;  // these two are by position, and start at rest
  std::vector<Vector3> skinnedNormals;
};

// Zero in a model without normals.
inline Vector3 CornerNormal(const Model3& model, const FaceCorner& corner) {
  return model.normals.empty() ? Vector3{} : model.normals[corner.normal];
}

// As `Model3{}`, with the version and the render mode that the library's settings ask for.
std::unique_ptr<Model3> NewModel3();
void ResetModel3(Model3& model);

// These shorten a list, or lengthen it with default entries.
void SetGroupCount(Model3& model, int count);
// An empty track where the model holds none.
const BoneTrack& BoneTrackOf(const Model3Bone& bone, int motion);
const GroupTrack& GroupTrackOf(const Model3Motion& motion, int group);
void SetBoneCount(Model3& model, int count);
void AppendDefaultMotions(std::vector<Model3Motion>& motions, int count);

// Copies the shape, the materials, the skeleton and the place in the motion. The destination keeps its
// identity, its switches, its shadow and its sounds.
void CopyModel3(const Model3& source, Model3& destination);

// False for no model.
bool SetModel3Lighting(Model3* model, int value);
// The mesh is built at the next update, also when the mode stays the same. Under the toon ramp, mode 3
// becomes mode 2, whose normals follow the pose.
bool SetModel3RenderMode(Model3* model, RenderMode mode);

}  // namespace kq
