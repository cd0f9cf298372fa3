/*
 * Decodes a cut-out object from its file. The version in the header picks one of two layouts: the
 * oldest is a flip book of images, the two later ones hold images, motions and a tree of parts.
 * Fields are taken strictly in file order and written over the object passed in, so some of its
 * defaults stand where the file has nothing.
 */
#include "anim/formats/kqa.h"

#include <algorithm>

#include "core/numeric.h"
#include "core/record_list.h"

namespace kq {
namespace {

// A pivot is stored as one value for each byte of the image's name, of which the first counts.
int ReadPivot(ByteReader& in, int nameLength) {
  // The whole block is taken so that the reader ends up right behind it: a name of 5 bytes has 20
  // bytes for each pivot. A negative length would turn into a huge unsigned size, hence the `max`.
  return ByteReader(in.Take(std::max(nameLength, 0) * sizeof(int32_t))).Int32();
}

Obj2Image ReadImage(ByteReader& in) {
  const int length = in.Int32();
  return {in.Text(length), {ReadPivot(in, length), ReadPivot(in, length)}};
}

MotionInfo ReadMotion(ByteReader& in) {
  MotionInfo motion;
  if (in.Int32() == 1) {
    motion.name = in.String();
    in.ReadInto(motion.length);
  }
  return motion;
}

Obj2PartMotion ReadPartMotion(ByteReader& in) {
  return ReadPlainRecords<Obj2Key>(in, in.Int32(), kMaxObj2Keys);
}

Obj2Part ReadPart(ByteReader& in, int version, int motionCount) {
  Obj2Part part;
  if (in.Int32() != 1) return part;
  if (version >= kKqa2004050) part.name = in.String();
  part.parent = in.Int32();
  auto motions = ReadRecords(in, motionCount, kMaxObj2Motions, ReadPartMotion);
  if (!motions.empty()) part.motions = std::move(motions);
  return part;
}

bool IsOwnAncestor(const std::vector<Obj2Part>& parts, int part) {
  int ancestor = parts[part].parent;
  // The hop limit ends the walk for a part that leads into a circle without lying on it.
  for (size_t hops = 0; hops < parts.size() && ancestor != part; ++hops) ancestor = parts[ancestor].parent;
  return ancestor == part;
}

// A part whose parent is missing, or that closes a circle, hangs from the root.
void MakeTree(std::vector<Obj2Part>& parts) {
  for (Obj2Part& part : parts) {
    if (!HasIndex(parts, part.parent)) part.parent = 0;
  }
  for (int part = 1; part < std::ssize(parts); ++part) {
    if (IsOwnAncestor(parts, part)) parts[part].parent = 0;
  }
}

void ReadJointedFigure(ByteReader& in, Obj2& object) {
  object.images = ReadCountedRecords(in, kMaxObj2Images, ReadImage);

  const int motionCount = in.Int32();
  // The object passed in sets the limit here: no more motions are kept than it already has.
  auto motions = ReadRecords(in, motionCount, object.motions.size(), ReadMotion);
  if (!motions.empty()) object.motions = std::move(motions);

  // The root is counted but not stored.
  int32_t partCount = 0;
  if (!in.ReadInto(partCount)) return;
  // A count of 4 means three stored parts, which become 1 to 3 once the empty root is put in
  // front. Subtracting in 64 bits cannot overflow.
  object.parts = ReadRecords(in, int64_t{partCount} - 1, kMaxObj2Parts - 1,
                             [&](ByteReader&) { return ReadPart(in, object.version, motionCount); });
  object.parts.emplace(object.parts.begin());
  MakeTree(object.parts);
}

// Its images are numbered from 1, behind an entry that has a length but no name.
void ReadFlipBook(ByteReader& in, Obj2& object) {
  const int64_t entryCount = in.Int32();
  if (entryCount > 0) in.Skip(sizeof(int32_t));
  object.images =
      ReadRecords(in, entryCount - 1, kMaxObj2Images, [&](ByteReader&) { return Obj2Image{in.String()}; });

  in.ReadInto(object.motions[0].length);
  // The object passed in must already have a part 1 with a motion 0.
  object.parts[1].motions[0] = ReadCountedRecords(in, kMaxObj2Keys, [&](ByteReader&) {
    Obj2Key key = {.frame = in.Int32(), .image = in.Int32()};
    // Image 3 of the file is index 2 here; 0 and below pass unchanged.
    if (key.image > 0) --key.image;
    return key;
  });
}

}  // namespace

Obj2 ReadKqa(Bytes file, Obj2 object) {
  ByteReader in(file);
  const int version = ReadFormatHeader(in).version;
  if (version == kKqa2003000 || version == kKqa2004000 || version == kKqa2004050) {
    object.version = version;
    version == kKqa2003000 ? ReadFlipBook(in, object) : ReadJointedFigure(in, object);
  }
  return object;
}

}  // namespace kq
