/*
 * Decodes a 2D bone model and makes the indexes in its mesh valid, so that skinning and drawing
 * can follow them unchecked. Mesh and skeleton are read first, in file order, because corners are
 * checked against the vertices and skins against the bones. The polygon lists of the groups come
 * last, since they hold positions in the final polygon list.
 */
#include "anim/formats/kqb.h"

#include <algorithm>

#include "core/numeric.h"
#include "core/record_list.h"

namespace kq {
namespace {

KQBPolygon ReadPolygon(ByteReader& in) {
  KQBPolygon polygon;
  polygon.used = in.Int32() == 1;
  const int cornerCount = in.Byte();
  polygon.corners = ReadPlainRecords<KQBCorner>(in, cornerCount, kMaxKQBCorners);
  polygon.group = in.Int32();
  return polygon;
}

// An unused texture is stored as its flag alone, but keeps its place in the list, so the groups'
// texture numbers still fit.
KQBTexture ReadTexture(ByteReader& in) {
  return in.Int32() == 1 ? KQBTexture{true, in.String()} : KQBTexture();
}

KQBGroup ReadGroup(ByteReader& in) {
  // The braces matter: they make the reads run from left to right, which is the order in the file.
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

std::vector<KQBKey> ReadKeys(ByteReader& in) { return ReadPlainRecords<KQBKey>(in, in.Int32()); }

// A bone stores one key list for each motion and no count of them, so the count has to come from
// the skeleton.
KQBBone ReadBone(ByteReader& in, int motionCount) {
  return {in.String(), in.Int32(), in.Read<KQBTransform>(),
          ReadRecords(in, motionCount, kMaxKQBMotions, ReadKeys)};
}

void ReadMesh(ByteReader& in, KQBModel& model) {
  // All three counts stand before the first array. The skins have none of their own, as there is
  // one for each vertex.
  const int vertexCount = in.UInt16();
  const int colorCount = in.UInt16();
  const int uvCount = in.UInt16();
  model.vertices = ReadPlainRecords<Vector2>(in, vertexCount);
  model.colors = ReadPlainRecords<Color>(in, colorCount);
  model.uvs = ReadPlainRecords<Vector2>(in, uvCount);
  model.skins = ReadPlainRecords<KQBSkin>(in, vertexCount);
  model.polygons = ReadRecords(in, in.UInt16(), kAnyLength, ReadPolygon);
  model.textures = ReadRecords(in, in.UInt16(), kMaxKQBTextures, ReadTexture);
  model.groups = ReadCountedRecords(in, kMaxKQBGroups, ReadGroup);
  in.ReadInto(model.switches);
}

void ReadSkeleton(ByteReader& in, KQBModel& model) {
  const int motionCount = in.Int32();
  model.motions = ReadRecords(in, motionCount, kMaxKQBMotions, ReadMotion);
  model.bones = ReadCountedRecords(in, kMaxKQBBones, [&](ByteReader&) { return ReadBone(in, motionCount); });
  // A model starts at motion 0 and needs a root bone, so neither list may stay empty.
  if (model.motions.empty()) model.motions.emplace_back();
  if (model.bones.empty()) model.bones.emplace_back();
  // Posing looks up `keys[model.motion]` unchecked. A bone with too few lists gets empty ones.
  for (KQBBone& bone : model.bones) bone.keys.resize(model.motions.size());
}

// Corners that name no entry of `values` share one that is added for them. A mesh that is drawn without
// colours or textures need not have any.
template <class Value>
void BoundCorners(KQBModel& model, uint16_t KQBCorner::*index, std::vector<Value>& values, Value neutral) {
  // With 3 colours, a corner that names colour 7 is set to 3 and the list grows to 4; later
  // corners reuse that entry. The counts are read as 16 bits, so the new index fits too.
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
  // A missing vertex has no neutral substitute, so the whole polygon goes. One without corners
  // stays.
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

void ListGroupPolygons(KQBModel& model) {
  for (int i = 0; i < std::ssize(model.polygons); ++i) {
    const KQBPolygon& polygon = model.polygons[i];
    if (polygon.used && HasIndex(model.groups, polygon.group))
      model.groups[polygon.group].polygons.push_back(i);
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
  // Dropping polygons shifts the numbers of those behind them, so this has to run before the
  // groups list theirs.
  BoundIndexes(model);
  ListGroupPolygons(model);
  model.skinned = model.vertices;
  return model;
}

}  // namespace kq
