/*
 * Turns a model into the byte layout of one KQP version. File walks the model once, front to back,
 * and the order of its statements is the order of the sections in the file. The version thresholds
 * decide on the way which sections there are and how wide some numbers are. Mesh serves the whole
 * model as well as the sub-mesh of a group.
 */
#include "support/writers/kqp_writer.h"

#include "core/numeric.h"

namespace kq::test {
namespace {

// An index past the end gives an empty entry, so a list that is too short still yields a record
// for each place that the file has.
template <class Entry>
Entry EntryOrDefault(const std::vector<Entry>& list, size_t index) {
  return HasIndex(list, index) ? list[index] : Entry{};
}

class KqpWriter : ByteWriter {
 public:
  KqpWriter(const Model3& model, int version) : model_(model), version_(version) {}

  // Moves the bytes out of the writer, hence the &&: it is to run once, on a temporary.
  FileBytes File() && {
    Text("KQP").Int32(version_);
    // Mesh writes its arrays without their counts, so these must come first.
    for (const size_t count :
         {model_.positions.size(), model_.normals.size(), model_.colours.size(), model_.uvs.size()}) {
      Index(count);
    }
    Mesh(model_);
    Textures();
    Int32(std::ssize(model_.groups));
    for (const Model3Group& group : model_.groups) Group(group);
    Int32(model_.lighting).Int32(model_.VertexColourSwitch).Int32(model_.outline).Float(model_.outlineWidth);
    if (version_ >= kKqpWithDisplacement) Int16(model_.subdivisionPasses);
    if (version_ >= kKqpWithMotions) Motions();
    Int32(std::ssize(model_.bones));
    for (const Model3Bone& bone : model_.bones) Bone(bone);
    // The switches of groups and motions follow the bones, in passes of their own, and are not
    // part of the records above.
    if (version_ >= kKqpWithMaterialSwitches) {
      for (const Model3Group& group : model_.groups) Byte(group.AlphaTestSwitch).Int16(group.AlphaReference);
      for (const Model3Motion& motion : model_.motions) Byte(motion.loop).Int16(motion.nextMotion);
    }
    return std::move(bytes);
  }

 private:
  void Index(int64_t value) { version_ >= kKqpWithDisplacement ? Int32(value) : Int16(value); }

  template <class Record>
  void Array(const std::vector<Record>& records) {
    for (const Record& record : records) Write(record);
  }

  template <class Key>
  void Keys(const std::vector<Key>& keys) {
    Int32(std::ssize(keys));
    Array(keys);
  }

  // The fields and their order stay the same, but the widths change: 7 bytes from
  // kKqpWithMaterialSwitches on, 12 before.
  void Skin(const VertexSkin& skin) {
    if (version_ >= kKqpWithMaterialSwitches) {
      Byte(skin.bone0).Byte(skin.bone1).Float(skin.weight).Byte(skin.AutoSkinFlag);
    } else {
      Int16(skin.bone0).Int16(skin.bone1).Float(skin.weight).Int32(skin.AutoSkinFlag);
    }
  }

  void Face(const Model3Face& face) {
    if (version_ < kKqpWithDisplacement) Int32(0);
    Byte(face.cornerCount);
    for (int k = 0; k < face.cornerCount; ++k) {
      // A cornerCount above kMaxCorners is written as it is, and its surplus corners start again
      // from corner 0 instead of reading past the array.
      const FaceCorner& corner = face.corners[k % kMaxCorners];
      for (const int index : {corner.position, corner.normal, corner.colour, corner.uv}) Index(index);
    }
    Int32(face.group);
  }

  template <class Shape>
  void Mesh(const Shape& mesh) {
    Array(mesh.positions);
    Array(mesh.normals);
    Array(mesh.colours);
    Array(mesh.uvs);
    // One skin for each position: 4 positions with 1 skin give 3 empty skins, and surplus skins
    // are left out.
    for (size_t i = 0; i < mesh.positions.size(); ++i) Skin(EntryOrDefault(mesh.skins, i));
    version_ >= kKqpWithSubMeshes ? Int32(std::ssize(mesh.faces)) : Int16(std::ssize(mesh.faces));
    for (const Model3Face& face : mesh.faces) Face(face);
  }

  void Textures() {
    Int16(std::ssize(model_.textures));
    for (const Model3Texture& texture : model_.textures) {
      Int32(texture.used);
      if (texture.used) String(texture.name);
    }
    if (version_ >= kKqpWithDisplacement)
      Int16(model_.displacementTexture).Float(model_.displacementStrength);
  }

  void Group(const Model3Group& group) {
    const auto& [mark, floats, number, switches, indexes, factors] = group.kept;
    String(group.name).Write(group.texture, group.colour, group.DrawMode, mark, floats);
    Int32(group.DoubleSided)
        .Int32(number)
        .Int32(group.Mirror)
        .Int32(group.SpecularEnable)
        .Write(group.SpecularColour);
    // Each return ends the record for versions that have no room for the rest.
    if (version_ < kKqpWithMaterialSwitches) return;
    Byte(group.TextureSwitch).Write(indexes[0], switches[0], indexes[1]);
    Byte(group.SpecularPassGroup).Write(factors[0], switches[1], factors[1]);
    Byte(group.BumpSwitch).Int16(group.BumpTexture);
    Write(switches[2], indexes[2], factors[2], switches[3], indexes[3], switches[4], factors[3]);
    if (version_ < kKqpWithSubMeshes) return;
    // This one count stands for all four vertex lists of the sub-mesh, so they must be equally
    // long, as FillSubMeshes makes them.
    Int32(std::ssize(group.subMesh.positions));
    Mesh(group.subMesh);
  }

  void Motions() {
    Int32(std::ssize(model_.motions));
    for (const Model3Motion& motion : model_.motions) {
      Int32(0);
      for (size_t g = 0; version_ >= kKqpWithDisplacement && g < model_.groups.size(); ++g) {
        Keys(EntryOrDefault(motion.groupTracks, g).keys);
      }
      String(motion.name).Int32(motion.length);
    }
  }

  void Bone(const Model3Bone& bone) {
    if (version_ < kKqpWithMotions) {
      Int32(std::ssize(EntryOrDefault(bone.tracks, 0)));
      return;
    }
    String(bone.name).Write(bone.parent, bone.pivot, bone.rotation, bone.scale);
    // Goes by the model's motions and not by the bone's own tracks, so the number of key lists
    // agrees with the count that Motions wrote.
    for (size_t m = 0; m < model_.motions.size(); ++m) Keys(EntryOrDefault(bone.tracks, m));
  }

  const Model3& model_;
  int version_;
};

}  // namespace

FileBytes WriteKqp(const Model3& model, int version) { return KqpWriter(model, version).File(); }

}  // namespace kq::test
