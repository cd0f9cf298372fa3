/*
 * Turns movies, figures and bone models into file bytes by appending fields to one ByteWriter in
 * file order. The helpers return nothing and write into the caller's buffer, so the order of the
 * calls is the layout. Chained calls used as an argument run before the helper they are passed to,
 * which is how a signature, count or name comes to stand ahead of the records. Several lists are
 * written without their entry 0, although their counts include it.
 */
#include "support/writers/animation_writer.h"

namespace kq::test {
namespace {

// Copies the records' memory as it is and writes no count, so the caller must write one or rely on
// a count the reader already has.
template <class Record>
void WriteAll(ByteWriter& out, const std::vector<Record>& records) {
  for (const Record& record : records) out.Write(record);
}

template <class Key>
void WriteKeysByMotion(ByteWriter& out, std::vector<std::vector<Key>> motions, size_t motionCount) {
  // The copy is padded or cut to the object's number of motions, because that number is not
  // repeated here. With three motions and keys for only the first, two of them, the output is 2,
  // both keys, 0, 0.
  motions.resize(motionCount);
  for (const std::vector<Key>& keys : motions) WriteAll(out.Int32(std::ssize(keys)), keys);
}

void WriteMovieKey(ByteWriter& out, const MovieKey& key, TrackKind kind, int version) {
  out.Int32(key.frame);
  // The byte sits between frame and value, so a wrong version shifts everything after it. Kinds
  // that match none of the branches below, such as captions, end after the value.
  if (version >= kKqv2006060) out.Byte(key.visible);
  out.Int32(key.value);
  if (IsFigure(kind)) {
    out.Write(key.position, key.rotation);
    if (version >= kKqv2006000) out.Write(key.reserved);
    out.Write(key.scale, key.color);
  }
  if (kind == TrackKind::Camera) out.Write(key.position, key.target);
  if (kind == TrackKind::Color) out.Write(key.color);
}

void WriteTracks(ByteWriter& out, const MovieContent& movie) {
  out.Int32(std::ssize(movie.tracks));
  for (const MovieTrack& track : movie.tracks) {
    out.String(track.name).Int32(std::ssize(track.keys)).Write(track.kind, track.reserved);
    for (const MovieKey& key : track.keys) WriteMovieKey(out, key, track.kind, movie.version);
  }
  // The files follow in a second pass, after the keys of every track. Tracks that are not figures
  // leave no gap, so a reader must pick them out by the kinds from the first pass.
  for (const MovieTrack& track : movie.tracks) {
    if (IsFigure(track.kind))
      out.String(track.folder).String(track.file).String(track.extra).Int32(track.shadowKind);
  }
}

void WriteFlipBook(ByteWriter& out, const Obj2& object) {
  // Image numbers in this layout start at 1: two images are counted as 3, and a key for image 0 is
  // written as 1.
  out.Int32(std::ssize(object.images) + 1).Int32(0);
  for (const Obj2Image& image : object.images) out.String(image.name);
  // Only the first motion of part 1 is written. A figure without it throws std::out_of_range.
  const Obj2PartMotion& keys = object.parts.at(1).motions.at(0);
  out.Int32(object.motions.at(0).length).Int32(std::ssize(keys));
  for (const Obj2Key& key : keys) out.Int32(key.frame).Int32(key.image + 1);
}

void WriteJointedFigure(ByteWriter& out, const Obj2& object) {
  out.Int32(std::ssize(object.images));
  for (const Obj2Image& image : object.images) {
    out.String(image.name);
    const size_t length = platform::ShiftJisLength(image.name);
    // No pivot follows an empty name. Going on would also make length - 1 wrap round to a huge
    // count.
    if (length == 0) continue;
    // Each coordinate takes as many int32 slots as the name is long, with the value in the first.
    // A length of 5 gives x, four zeros, y, four zeros: 40 bytes.
    for (const int pivot : {image.pivot.x, image.pivot.y})
      out.Int32(pivot).Zeros((length - 1) * sizeof(int32_t));
  }
  out.Int32(std::ssize(object.motions));
  for (const MotionInfo& motion : object.motions) out.Int32(1).String(motion.name).Int32(motion.length);
  out.Int32(std::ssize(object.parts));
  // Part 0 is counted above but not written, so three parts give a count of 3 and two records.
  for (size_t i = 1; i < object.parts.size(); ++i) {
    const Obj2Part& part = object.parts[i];
    out.Int32(1);
    if (object.version >= kKqa2004050) out.String(part.name);
    WriteKeysByMotion(out.Int32(part.parent), part.motions, object.motions.size());
  }
}

void WriteKqbMesh(ByteWriter& out, const KQBModel& model) {
  // All three counts come before the first array. They keep only their low 16 bits, so 65,537
  // vertices would be written as 1.
  out.Int16(std::ssize(model.vertices)).Int16(std::ssize(model.colors)).Int16(std::ssize(model.uvs));
  WriteAll(out, model.vertices);
  WriteAll(out, model.colors);
  WriteAll(out, model.uvs);
  std::vector<KQBSkin> skins = model.skins;
  // Skins have no count of their own, so there must be exactly one for each vertex.
  skins.resize(model.vertices.size());
  WriteAll(out, skins);
  out.Int16(std::ssize(model.polygons));
  for (const KQBPolygon& polygon : model.polygons) {
    WriteAll(out.Int32(polygon.used).Byte(static_cast<int>(polygon.corners.size())), polygon.corners);
    out.Int32(polygon.group);
  }
  out.Int16(std::ssize(model.textures));
  for (const KQBTexture& texture : model.textures) {
    out.Int32(texture.used);
    if (texture.used) out.String(texture.name);
  }
  out.Int32(std::ssize(model.groups));
  for (const KQBGroup& group : model.groups) {
    out.String(group.name).Write(group.texture, group.color, group.drawMode, group.reserved);
  }
  out.Write(model.switches);
}

}  // namespace

FileBytes WriteKqv(const MovieContent& movie) {
  ByteWriter out;
  WriteTracks(out.Text("KQV").Int32(movie.version).Int32(movie.frameCount), movie);
  out.Int32(movie.hasMedia);
  if (movie.hasMedia) out.String(movie.mediaTitle).String(movie.mediaFile);
  out.Int32(std::ssize(movie.sounds));
  // Starts at 1 like the captions below: a list of two writes the count 2 and a single entry. An
  // empty list writes just 0.
  for (size_t i = 1; i < movie.sounds.size(); ++i)
    out.String(movie.sounds[i].name).String(movie.sounds[i].file);
  out.Int32(std::ssize(movie.captions));
  for (size_t i = 1; i < movie.captions.size(); ++i) out.String(movie.captions[i]);
  out.Int32(movie.reserved).String(movie.nextMovie);
  // Unlike the file names above, these are repeated for every track, whatever its kind.
  for (const MovieTrack& track : movie.tracks) out.String(track.name).Int32(track.shadowKind);
  return out.bytes;
}

FileBytes WriteKqa(const Obj2& object) {
  ByteWriter out;
  out.Text("KQA").Int32(object.version);
  object.version < kKqa2004000 ? WriteFlipBook(out, object) : WriteJointedFigure(out, object);
  return out.bytes;
}

FileBytes WriteKqb(const KQBModel& model, int version) {
  ByteWriter out;
  WriteKqbMesh(out.Text("KQB").Int32(version), model);
  out.Int32(std::ssize(model.motions));
  for (const KQBMotion& motion : model.motions) {
    out.Int32(motion.used);
    // An unused motion is only its flag, but it keeps its number, so each bone below still writes
    // a key list for it.
    if (motion.used) out.String(motion.name).Int32(motion.frames);
  }
  out.Int32(std::ssize(model.bones));
  for (const KQBBone& bone : model.bones) {
    WriteKeysByMotion(out.String(bone.name).Write(bone.parent, bone.rest), bone.keys, model.motions.size());
  }
  return out.bytes;
}

}  // namespace kq::test
