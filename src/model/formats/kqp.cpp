#include "model/formats/kqp.h"

#include <algorithm>

#include "core/library_state.h"
#include "core/record_list.h"

namespace kq {
namespace {

// A sub-mesh holds triangles, two for a quad of the model, and need not share their vertices. The groups'
// sub-meshes together hold no more than that, which is what these capacities are for.
constexpr int kSubMeshFaceCapacity = 2 * PolygonCapacity;
constexpr int kSubMeshVertexCapacity = 3 * kSubMeshFaceCapacity;
// The first version gives only the number of a bone's keys, so no bytes of the file stand for them. All the
// bones together get at most the keys of one full track, and one more for each four bytes of the file.
constexpr int kMostDefaultKeys = 1024;
constexpr size_t kFileBytesOfADefaultKey = 4;
constexpr size_t kSmallestFaceBytes = 5;

static_assert(sizeof(BoneKey) == 44 && sizeof(GroupTrackKey) == 24, "these are read as they lie in the file");

struct VertexCounts {
  int positions, normals, colours, uvs;
};

class KqpReader {
 public:
  KqpReader(ByteReader in, int version, Model3& model)
      : in_(in),
        version_(version),
        model_(model),
        defaultKeysLeft_(kMostDefaultKeys + in.Remaining() / kFileBytesOfADefaultKey) {}

  void Read() {
    model_.version = version_;
    ReadShape();
    ReadTextures();
    if (Since(kKqpWithDisplacement)) ReadDisplacement();
    const int groupCount = ReadGroups();
    ReadSwitches();
    const int motionCount = Since(kKqpWithMotions) ? ReadMotions(groupCount) : 0;
    ReadBones(motionCount);
    if (Since(kKqpWithMaterialSwitches)) ReadTail(groupCount, motionCount);
  }

 private:
  bool Since(KqpVersion version) const { return version_ >= version; }

  // Reads a `Stored` into a member of another type. Past the end the member stays as it is.
  template <class Stored, class Member>
  void ReadAs(Member& member) {
    if (Stored value{}; in_.ReadInto(value)) member = static_cast<Member>(value);
  }

  // For the switches that are on at 1 and at no other number.
  void ReadSwitch(bool& member) {
    if (int32_t value = 0; in_.ReadInto(value)) member = value == 1;
  }

  template <class... Members>
  void ReadFields(Members&... members) {
    (in_.ReadInto(members), ...);
  }

  void ReadName(std::string& name) {
    if (int32_t length = 0; in_.ReadInto(length)) name = in_.Text(length);
  }

  // Replaces `list` with the `count` records that follow, unless the file has ended. `read(index)` gives one.
  template <class Record, class ReadRecord>
  void ReadList(std::vector<Record>& list, int count, int capacity, ReadRecord read) {
    if (in_.Exhausted()) return;
    list.clear();
    int index = 0;
    AppendRecords(list, in_, count, capacity, [&](ByteReader&) { return read(index++); });
  }

  // An index into a vertex array, or the length of one.
  int ReadIndex() { return Since(kKqpWithDisplacement) ? in_.Int32() : in_.UInt16(); }

  VertexSkin ReadSkin() {
    const bool compact = Since(kKqpWithMaterialSwitches);
    VertexSkin skin;
    skin.bone0 = compact ? in_.Byte() : in_.UInt16();
    skin.bone1 = compact ? in_.Byte() : in_.UInt16();
    skin.weight = in_.Float();
    skin.AutoSkinFlag = (compact ? in_.Byte() : in_.UInt32()) != 0;
    return skin;
  }

  // Serves the model itself and each of its sub-meshes alike.
  template <class Mesh>
  void ReadVertices(Mesh& mesh, VertexCounts counts, int capacity) {
    mesh.positions = ReadPlainRecords<Vector3>(in_, counts.positions, capacity);
    mesh.normals = ReadPlainRecords<Vector3>(in_, counts.normals, capacity);
    mesh.colours = ReadPlainRecords<Color>(in_, counts.colours, capacity);
    mesh.uvs = ReadPlainRecords<Vector2>(in_, counts.uvs, capacity);
    mesh.skins.reserve(mesh.positions.size());
    ReadList(mesh.skins, counts.positions, capacity, [&](int) { return ReadSkin(); });
  }

  FaceCorner ReadCorner() { return {ReadIndex(), ReadIndex(), ReadIndex(), ReadIndex()}; }

  // A face that the file's end cuts short has no corners.
  Model3Face ReadFace() {
    if (!Since(kKqpWithDisplacement)) in_.Skip(sizeof(uint32_t));
    const int storedCorners = in_.Byte();
    Model3Face face = {.cornerCount = std::min(storedCorners, kMaxCorners)};
    for (FaceCorner& corner : face.Corners()) corner = ReadCorner();
    for (int k = kMaxCorners; k < storedCorners; ++k) ReadCorner();
    face.group = in_.Int32();
    return in_.Exhausted() ? Model3Face{} : face;
  }

  void ReadFaces(std::vector<Model3Face>& faces, int capacity) {
    const int count = Since(kKqpWithSubMeshes) ? in_.Int32() : in_.UInt16();
    faces.reserve(in_.BoundCount(std::min(count, capacity), kSmallestFaceBytes));
    ReadList(faces, count, capacity, [&](int) { return ReadFace(); });
    if (in_.Exhausted() && !faces.empty() && faces.back().cornerCount == 0) faces.pop_back();
  }

  void ReadShape() {
    const VertexCounts counts = {ReadIndex(), ReadIndex(), ReadIndex(), ReadIndex()};
    ReadVertices(model_, counts, VertexCapacity);
    ReadFaces(model_.faces, PolygonCapacity);
  }

  void ReadTextures() {
    ReadList(model_.textures, in_.Int16(), kMaxModelTextures, [&](int) {
      const int used = in_.Int32();
      return Model3Texture{.used = used == 1, .name = used != 0 ? in_.String() : ""};
    });
  }

  void ReadDisplacement() {
    ReadAs<int16_t>(model_.displacementTexture);
    ReadFields(model_.displacementStrength);
    if (model_.displacementTexture > 0) model_.RenderMode = RenderMode::Displaced;
  }

  void ReadMaterialSwitches(Model3Group& group) {
    KeptGroupValues& kept = group.kept;
    ReadAs<uint8_t>(group.TextureSwitch);
    ReadFields(kept.indexes[0], kept.switches[0], kept.indexes[1]);
    ReadAs<uint8_t>(group.SpecularPassGroup);
    ReadFields(kept.factors[0], kept.switches[1], kept.factors[1]);
    ReadAs<uint8_t>(group.BumpSwitch);
    ReadAs<int16_t>(group.BumpTexture);
    ReadFields(kept.switches[2], kept.indexes[2], kept.factors[2]);
    ReadFields(kept.switches[3], kept.indexes[3], kept.switches[4], kept.factors[3]);
  }

  void ReadSubMesh(GroupSubMesh& mesh) {
    const int count = in_.Int32();
    ReadVertices(mesh, {count, count, count, count}, subMeshVerticesLeft_);
    ReadFaces(mesh.faces, subMeshFacesLeft_);
    subMeshVerticesLeft_ -= static_cast<int>(mesh.positions.size());
    subMeshFacesLeft_ -= static_cast<int>(mesh.faces.size());
  }

  Model3Group ReadGroup(int index) {
    Model3Group group = NewModel3Group(index);
    ReadName(group.name);
    ReadFields(group.texture, group.colour, group.DrawMode, group.kept.mark, group.kept.floats);
    if (version_ == kKqpWithDisplacement) group.kept.mark = KeptGroupValues::kConvertedMark;
    ReadSwitch(group.DoubleSided);
    ReadFields(group.kept.number);
    ReadSwitch(group.Mirror);
    ReadAs<int32_t>(group.SpecularEnable);
    ReadFields(group.SpecularColour);
    if (Since(kKqpWithMaterialSwitches)) ReadMaterialSwitches(group);
    if (Since(kKqpWithSubMeshes)) ReadSubMesh(group.subMesh);
    return group;
  }

  // This and `ReadMotions` return the file's own count, by which later sections are laid out.
  int ReadGroups() {
    const int count = in_.Int32();
    ReadList(model_.groups, count, kMaxGroups, [&](int index) { return ReadGroup(index); });
    return count;
  }

  void ReadSwitches() {
    ReadFields(model_.lighting);
    ReadSwitch(model_.VertexColourSwitch);
    ReadSwitch(model_.outline);
    ReadFields(model_.outlineWidth);
    if (Since(kKqpWithDisplacement)) ReadAs<int16_t>(model_.subdivisionPasses);
  }

  // Tracks without keys at the end of a list are not kept: a missing track has none.
  template <class Track>
  static void DropEmptyTail(std::vector<Track>& tracks, bool (*isEmpty)(const Track&)) {
    while (!tracks.empty() && isEmpty(tracks.back())) tracks.pop_back();
  }

  Model3Motion ReadMotion(int groupCount) {
    Model3Motion motion;
    in_.Skip(sizeof(int32_t));
    if (Since(kKqpWithDisplacement)) {
      ReadList(motion.groupTracks, groupCount, kMaxGroups, [&](int) {
        return GroupTrack{ReadPlainRecords<GroupTrackKey>(in_, in_.Int32(), kMaxGroupTrackKeys)};
      });
      DropEmptyTail<GroupTrack>(motion.groupTracks,
                                [](const GroupTrack& track) { return track.keys.empty(); });
    }
    ReadName(motion.name);
    ReadFields(motion.length);
    return motion;
  }

  int ReadMotions(int groupCount) {
    const int count = in_.Int32();
    ReadList(model_.motions, count, kMaxMotions, [&](int) { return ReadMotion(groupCount); });
    return count;
  }

  Model3Bone ReadBone(int index, int motionCount) {
    Model3Bone bone = NewModel3Bone(index);
    if (Since(kKqpWithMotions)) {
      ReadName(bone.name);
      ReadFields(bone.parent, bone.pivot, bone.rotation, bone.scale);
      ReadList(bone.tracks, motionCount, kMaxMotions,
               [&](int) { return ReadPlainRecords<BoneKey>(in_, in_.Int32()); });
      DropEmptyTail<BoneTrack>(bone.tracks, [](const BoneTrack& track) { return track.empty(); });
    } else {
      const size_t keyCount =
          std::min<size_t>(std::clamp(in_.Int32(), 0, kMostDefaultKeys), defaultKeysLeft_);
      if (index < kMaxBones) {
        bone.tracks = {BoneTrack(keyCount)};
        defaultKeysLeft_ -= keyCount;
      }
    }
    return bone;
  }

  void ReadBones(int motionCount) {
    ReadList(model_.bones, in_.Int32(), kMaxBones, [&](int index) { return ReadBone(index, motionCount); });
  }

  // A byte and an int16 for each of `count` records, of which `list` may have kept fewer.
  template <class Record, class Base>
  void ReadTailOf(std::vector<Record>& list, int count, bool Base::*flag, int Base::*number) {
    for (Record& record : list) {
      ReadAs<uint8_t>(record.*flag);
      ReadAs<int16_t>(record.*number);
    }
    if (count > std::ssize(list)) in_.Skip((count - list.size()) * (sizeof(uint8_t) + sizeof(int16_t)));
  }

  void ReadTail(int groupCount, int motionCount) {
    ReadTailOf(model_.groups, groupCount, &Model3Group::AlphaTestSwitch, &Model3Group::AlphaReference);
    ReadTailOf(model_.motions, motionCount, &MotionInfo::loop, &MotionInfo::nextMotion);
  }

  ByteReader in_;
  int version_;
  int subMeshVerticesLeft_ = kSubMeshVertexCapacity;
  int subMeshFacesLeft_ = kSubMeshFaceCapacity;
  Model3& model_;
  size_t defaultKeysLeft_;
};

bool IsKnownVersion(int version) {
  return std::ranges::count(std::array{kKqpFirst, kKqpWithMotions, kKqpWithDisplacement,
                                       kKqpWithMaterialSwitches, kKqpWithSubMeshes},
                            version) != 0;
}

}  // namespace

HeaderFault ReadKqp(Bytes file, Model3& model) {
  ByteReader in(file);
  const int version = ReadFormatHeader(in).version;
  if (IsKnownVersion(version)) KqpReader(in, version, model).Read();
  return CheckVersion(version, kKqpFormat);
}

}  // namespace kq
