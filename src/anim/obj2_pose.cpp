/*
 * Works out where the parts of cut-out objects are. The keys around the object's frame are first
 * blended into a pose for each part; the poses then become local matrices and, through the chain
 * of parents, world matrices. BuildObj2Matrices reads the poses as they stand, so UpdateObj2Pose
 * has to run before it.
 */
#include "anim/obj2_pose.h"

#include "anim/obj2_table.h"
#include "core/numeric.h"

namespace kq {
namespace {

Obj2Pose BlendKeys(const Obj2PartMotion& keys, int key, float fraction) {
  const KeySpline spline(keys, key, fraction, TrackEnds::Cyclic);
  const auto channel = [&](int c) {
    return ClampChannel(spline([c](const Obj2Key& k) { return static_cast<float>(k.color[c]); }));
  };
  // Visibility and image cannot be blended and come from the key itself. Colours are stored with
  // alpha last, but MakeArgb takes it first.
  return {.visible = keys[key].visible != 0,
          .position = spline(&Obj2Key::position),
          .rotation = spline(&Obj2Key::rotation),
          .scale = spline(&Obj2Key::scale),
          .image = keys[key].image,
          .color = MakeArgb(channel(3), channel(0), channel(1), channel(2))};
}

Matrix LocalMatrix(const Obj2Pose& pose) {
  return ComposeTransformDegrees({pose.position.x, pose.position.y, 0}, {.aboutZ = -pose.rotation},
                                 {pose.scale.x, pose.scale.y, 0});
}

}  // namespace

void FindObj2Keys(Obj2& object) {
  if (!object.inUse) return;
  const int length = object.motions[object.motion].length;
  for (Obj2Part& part : object.parts) {
    part.segment = FindCyclicSegment(part.motions[object.motion], object.frame, length);
  }
}

void InterpolateObj2Part(Obj2& object, int part, int key, float fraction) {
  const Obj2PartMotion& keys = object.parts[part].motions[object.motion];
  // A part without keys gets the default pose, which is hidden; BlendKeys needs a key to read.
  object.parts[part].pose = keys.empty() ? Obj2Pose() : BlendKeys(keys, key, fraction);
}

void UpdateObj2Pose(Obj2& object) {
  FindObj2Keys(object);
  for (int part = 0; part < std::ssize(object.parts); ++part) {
    const KeySegment& segment = object.parts[part].segment;
    InterpolateObj2Part(object, part, segment.key, segment.fraction);
  }
}

void UpdateAllObj2() {
  for (int id = 0; id < Obj2Count(); ++id) {
    if (Obj2& object = *GetObj2(id); object.inUse) UpdateObj2Pose(object);
  }
}

Matrix ChainObj2PartMatrix(const Obj2& object, int part) {
  const Matrix& local = object.renderData.local[part];
  const int parent = object.parts[part].parent;
  // The root's matrix is the identity, so the chain can stop below it. For part 3 on part 2 on the
  // root, this gives local[3] * local[2].
  return parent == 0 ? local : local * ChainObj2PartMatrix(object, parent);
}

void BuildObj2Matrices(Obj2& object) {
  Obj2RenderData& data = object.renderData;
  // Every local matrix is made before the first chain, since a parent may have a higher index than
  // its child.
  for (int part = 0; part < std::ssize(object.parts); ++part) {
    data.local[part] =
        part == 0 || data.imageInfo.empty() ? MatrixIdentity() : LocalMatrix(object.parts[part].pose);
  }
  for (int part = 0; part < std::ssize(object.parts); ++part)
    data.world[part] = ChainObj2PartMatrix(object, part);
}

}  // namespace kq
