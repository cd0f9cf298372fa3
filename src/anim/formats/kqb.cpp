#include "anim/formats/kqb.h"

#include <algorithm>
#include <limits>

#include "core/numeric.h"
#include "core/record_list.h"

namespace kq {
namespace {

// For lists that only their own count and the file's size limit.
constexpr size_t kAny = std::numeric_limits<size_t>::max();

KQBPolygon ReadPolygon(ByteReader& in) {
  KQBPolygon polygon;
  polygon.used = in.Int32() == 1;
  const int cornerCount = in.Byte();
  polygon.corners = ReadRecords(in, cornerCount, kMaxKQBCorners, ReadPlain<KQBCorner>);
  polygon.group = in.Int32();
  return polygon;
}

KQBTexture ReadTexture(ByteReader& in) {
  return in.Int32() == 1 ? KQBTexture{true, in.String()} : KQBTexture();
}

KQBGroup ReadGroup(ByteReader& in) {
  KQBGroup group = {in.String(), in.Int32(), in.Read<Color>(), in.Int32()};
  in.ReadInto(group.reserved);
  return group;
}

KQBMotion ReadMotion(ByteReader& in) {
  KQBMotion motion = {.used = in.Int32() == 1, .name = {}};
  if (motion.used) {
    motion.name = in.String();
    in.ReadInto(motion.frames);
  }
  return motion;
}

std::vector<KQBKey> ReadKeys(ByteReader& in) { return ReadCountedRecords(in, kAny, ReadPlain<KQBKey>); }

KQBBone ReadBone(ByteReader& in, int motionCount) {
  return {in.String(), in.Int32(), in.Read<KQBTransform>(),
          ReadRecords(in, motionCount, kMaxKQBMotions, ReadKeys)};
}

void ReadMesh(ByteReader& in, KQBModel& model) {
  const int vertexCount = in.UInt16();
  const int colorCount = in.UInt16();
  const int uvCount = in.UInt16();
  model.vertices = ReadRecords(in, vertexCount, kAny, ReadPlain<Vector2>);
  model.colors = ReadRecords(in, colorCount, kAny, ReadPlain<Color>);
  model.uvs = ReadRecords(in, uvCount, kAny, ReadPlain<Vector2>);
  model.skins = ReadRecords(in, vertexCount, kAny, ReadPlain<KQBSkin>);
  model.polygons = ReadRecords(in, in.UInt16(), kAny, ReadPolygon);
  model.textures = ReadRecords(in, in.UInt16(), kMaxKQBTextures, ReadTexture);
  model.groups = ReadCountedRecords(in, kMaxKQBGroups, ReadGroup);
  in.ReadInto(model.switches);
}

void ReadSkeleton(ByteReader& in, KQBModel& model) {
  const int motionCount = in.Int32();
  model.motions = ReadRecords(in, motionCount, kMaxKQBMotions, ReadMotion);
  model.bones = ReadCountedRecords(in, kMaxKQBBones, [&](ByteReader&) { return ReadBone(in, motionCount); });
  if (model.motions.empty()) model.motions.emplace_back();
  if (model.bones.empty()) model.bones.emplace_back();
  for (KQBBone& bone : model.bones) bone.keys.resize(model.motions.size());
}

// Corners that name no entry of `values` share one that is added for them. A mesh that is drawn without
// colours or textures need not have any.
template <class Value>
void BoundCorners(KQBModel& model, uint16_t KQBCorner::*index, std::vector<Value>& values, Value neutral) {
  const auto count = static_cast<uint16_t>(values.size());
  for (KQBPolygon& polygon : model.polygons) {
    for (KQBCorner& corner : polygon.corners) {
      if (corner.*index < count) continue;
      corner.*index = count;
      values.resize(count + 1, neutral);
    }
  }
}

void BoundIndexes(KQBModel& model) {
  std::erase_if(model.polygons, [&](const KQBPolygon& polygon) {
    return std::ranges::any_of(polygon.corners,
                               [&](const KQBCorner& c) { return !HasIndex(model.vertices, c.vertex); });
  });
  BoundCorners(model, &KQBCorner::color, model.colors, Color{255, 255, 255, 255});
  BoundCorners(model, &KQBCorner::uv, model.uvs, Vector2());

  // The root never moves, so it stands in for a bone that is not there.
  model.skins.resize(model.vertices.size());
  for (KQBSkin& skin : model.skins) {
    if (!HasIndex(model.bones, skin.bone1)) skin.bone1 = 0;
    if (!HasIndex(model.bones, skin.bone2)) skin.bone2 = 0;
  }
}

}  // namespace

bool HasKnownKqbVersion(Bytes file) {
  ByteReader in(file);
  const int version = ReadFormatHeader(in).version;
  return version == kKqb2004000 || version == kKqb2004020;
}

KQBModel ReadKqb(Bytes file) {
  ByteReader in(file);
  KQBModel model;
  model.version = ReadFormatHeader(in).version;
  ReadMesh(in, model);
  ReadSkeleton(in, model);
  BoundIndexes(model);
  model.skinned = model.vertices;
  return model;
}

}  // namespace kq
