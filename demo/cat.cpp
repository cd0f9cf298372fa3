// The dancer: a skinned, textured cat about 11 units tall, facing -z.
#include "demo.h"
#include "model/geometry.h"
#include "model/sanitize.h"
#include "paint.h"
#include "shapes.h"

namespace kq::demo {
namespace {

using namespace test;

// The values index cat.groups, so WriteCat's settings and BuildBody's surfaces have to agree on
// them. kFace and kShirt get pictures there, the other three a flat colour.
enum Group { kFur, kFace, kShirt, kGinger, kBell };

constexpr Color kCream = Rgb(0xFFF6E4), kOrange = Rgb(0xFFA640), kInk = Rgb(0x38241C);
constexpr Vector3 kHips = {0, 3.2f, 0}, kNeck = {0, 6.2f, 0}, kTailRoot = {0, 3.2f, 1.4f};
constexpr Vector3 kX = {1, 0, 0}, kY = {0, 1, 0}, kZ = {0, 0, 1};

struct Limb {
  uint8_t upper, lower;
};

struct Skeleton {
  // Bone 1 is already in the model, and BuildBody only moves its pivot. Each 0 below is a
  // placeholder until BuildBody stores the index that AddBone returned.
  uint8_t body = 1, head = 0;
  Limb tail{};
  Limb arms[2]{}, legs[2]{};  // on the side of -x, then of +x
};

// The face is drawn flat, as seen from the front, on a head of radius 1.
Color FaceAt(Vector2 uv) {
  // uv.x goes once round the head and uv.y half a turn from crown to chin, so down.x is the
  // height, from 1 to -1, and down.y the width of the head at that height.
  const Vector2 around = OnCircle(uv.x), down = OnCircle(uv.y / 2);
  // Taking the absolute value mirrors the face, so one eye, cheek and pair of whiskers serve both
  // sides. The patch tests around.x itself and so stays on one side.
  const Vector2 p = {std::abs(around.x * down.y), down.x};
  const bool patch = around.x > 0 && Oval(p, {0.75f, 0.72f}, {0.62f, 0.55f}) < 0;
  const Color fur = patch ? kOrange : kCream;
  // The back of the head has fur but no features; without this the face would show there too.
  if (around.y > 0) return fur;
  // The first shape hit wins, so what lies on top comes first: this glint is inside the eye and
  // would vanish if the eye were tested before it.
  if (Disc(p, {0.35f, 0.06f}, 0.04f) < 0) return Rgb(0xFFFFFF);
  if (Oval(p, {0.38f, 0}, {0.1f, 0.16f}) < 0) return kInk;
  if (Oval(p, {0, -0.17f}, {0.07f, 0.05f}) < 0) return Rgb(0xF0707C);
  // The lower half of a thin ring beside the middle line. Mirrored, it gives two arcs that meet
  // under the nose.
  const bool smile = p.y < -0.24f && std::abs(Disc(p, {0.1f, -0.24f}, 0.1f)) < 0.014f;
  const float whiskers = std::min(Stroke(p, {0.62f, -0.17f}, {0.92f, -0.1f}, 0.01f),
                                  Stroke(p, {0.62f, -0.27f}, {0.88f, -0.33f}, 0.01f));
  if (smile || whiskers < 0) return kInk;
  // Oval is -0.15 at the middle of the cheek, which gives 1.8 and is held to full pink. At the rim
  // it is 0, and outside it is negative, which Mix holds to plain fur.
  return Mix(fur, Rgb(0xFFB4B0), -Oval(p, {0.56f, -0.27f}, {0.2f, 0.15f}) * 12);
}

// Trousers below 0.68, and above them stripes a sixteenth of the height each: 0.1 * 16 = 1.6 falls
// in stripe 1, which is white.
Color ShirtAt(Vector2 uv) {
  if (uv.y > 0.68f) return Rgb(0x4878D8);
  return static_cast<int>(uv.y * 16) % 2 == 0 ? Rgb(0xF04848) : Rgb(0xFFFFFF);
}

// Two bones from `root`, the second starting halfway, with a ball at the end.
Limb AddJointedLimb(Model3& cat, Vector3 root, Vector3 end, float radius, Vector3 ball, int group) {
  // Both the way from the root to the joint and the lower bone's offset from its parent. The upper
  // bone's offset is taken from kHips, so its parent, bone 1, must have its pivot there.
  const Vector3 half = (end - root) * 0.5f;
  const auto upper = static_cast<uint8_t>(AddBone(cat, 1, root - kHips));
  const auto lower = static_cast<uint8_t>(AddBone(cat, upper, half));
  AddEllipsoid(cat, root, {radius, radius, radius}, 10, {group, BoundTo(upper)});
  AddLimb(cat, root, end, radius, lower, {group, BoundTo(upper)});
  // A ball longer in z is pushed forwards. A foot of {0.75, 0.5, 1.05} moves 0.3 towards -z, so
  // its heel stays 0.75 behind the leg and its toes reach 1.35 in front. Round paws don't move.
  AddEllipsoid(cat, end - kZ * (ball.z - ball.x), ball, 12, {kFur, BoundTo(lower)});
  return {upper, lower};
}

Skeleton BuildBody(Model3& cat) {
  Skeleton bones;
  cat.bones[bones.body].pivot = kHips;
  bones.head = static_cast<uint8_t>(AddBone(cat, bones.body, kNeck - kHips));
  AddEllipsoid(cat, {0, 4.3f, 0}, {1.9f, 2.3f, 1.6f}, 20, {kShirt, BoundTo(bones.body)});
  AddEllipsoid(cat, {0, 5.55f, -1.5f}, {0.42f, 0.42f, 0.42f}, 10, {kBell, BoundTo(bones.body)});
  AddEllipsoid(cat, {0, 8.1f, 0}, {2.9f, 2.3f, 2.4f}, 28, {kFace, BoundTo(bones.head)});
  for (const int side : {0, 1}) {
    const float x = side == 0 ? -1 : 1;
    AddCone(cat, {2.3f * x, 11.4f, 0}, {1.5f * x, 9.3f, 0}, 0.04f, 1.05f, 12,
            {side == 0 ? kFur : kGinger, BoundTo(bones.head)});
    bones.arms[side] =
        AddJointedLimb(cat, {1.5f * x, 5.3f, 0}, {4.1f * x, 5.3f, 0}, 0.5f, {0.65f, 0.65f, 0.65f}, kFur);
    bones.legs[side] =
        AddJointedLimb(cat, {0.9f * x, 2.9f, 0}, {0.9f * x, 0.5f, 0}, 0.6f, {0.75f, 0.5f, 1.05f}, kFur);
  }
  bones.tail = AddJointedLimb(cat, kTailRoot, kTailRoot + Vector3{0, 2.4f, 2.6f}, 0.36f,
                              {0.42f, 0.42f, 0.42f}, kGinger);
  return bones;
}

// Angles are degrees about z. An arm's is 0 when held out level and grows as it is raised; a leg's grows
// outwards.
struct Pose {
  Vector3 shift;
  float lean = 0, headTilt = 0, nod = 0, tailSwing = 0;
  // The lower bone is a child of the upper, so its angle comes on top: at rest the arm slopes down
  // and the forearm turns in towards the body.
  Vector2 arms[2] = {{-55, -70}, {-55, -70}};  // upper, lower
  Vector2 legs[2];
};

void AddKey(Model3& cat, const Skeleton& bones, int motion, int frame, const Pose& pose) {
  // Appends, so a track is in frame order only if AddKey is called with rising frames, as Animate
  // does.
  const auto key = [&](int bone, Quaternion rotation, Vector3 shift = {}) {
    cat.bones[bone].tracks[motion].push_back({frame, shift, rotation});
  };
  // A bone has one rotation per key, so the tilt and the nod are combined first.
  Quaternion head = Turn(kZ, pose.headTilt);
  QuaternionMultiplyInPlace(head, Turn(kX, pose.nod));
  key(bones.body, Turn(kZ, pose.lean), pose.shift);
  key(bones.head, head);
  key(bones.tail.upper, Turn(kY, pose.tailSwing));
  key(bones.tail.lower, Turn(kY, 2 * pose.tailSwing));
  for (const int side : {0, 1}) {
    // The same turn about z raises one arm and lowers the other. The sign lets a pose use equal
    // numbers for mirrored limbs.
    const float sign = side == 0 ? -1 : 1;
    key(bones.arms[side].upper, Turn(kZ, sign * pose.arms[side].x));
    key(bones.arms[side].lower, Turn(kZ, sign * pose.arms[side].y));
    key(bones.legs[side].upper, Turn(kZ, sign * pose.legs[side].x));
    key(bones.legs[side].lower, Turn(kZ, sign * pose.legs[side].y));
  }
}

// With `swing` going between -1 and 1, the forearm on the side of -x goes between 15 and 75
// degrees while the other arm hangs.
Pose Waving(float swing) {
  return {.lean = 2 * swing,
          .headTilt = 6 + 3 * swing,
          .tailSwing = 25 * swing,
          .arms = {{15, 45 + 30 * swing}, {-55, -70}}};
}

// `side` is -1 or 1 at the ends of a step, and 0 in the hop between them.
Pose Stepping(float side) {
  // arm(1) is {20, 65} and arm(-1) is {-50, -55}, so one arm goes up as the other goes down. Only
  // a positive kick lifts a leg, and it is the one opposite to the body's shift.
  const auto arm = [](float raise) { return Vector2{-15 + 35 * raise, 5 + 60 * raise}; };
  const auto leg = [](float kick) { return kick > 0 ? Vector2{32, 20} : Vector2{}; };
  return {.shift = {1.2f * side, side == 0 ? 0.7f : 0, 0},
          .lean = -9 * side,
          .headTilt = -14 * side,
          .tailSwing = -30 * side,
          .arms = {arm(side), arm(-side)},
          .legs = {leg(side), leg(-side)}};
}

// Motion 0 exists already, so it is renamed and its old keys are cleared, since AddKey would add
// to them. The other two must be added in the order of CatMotion, which also indexes `poses`.
void Animate(Model3& cat, const Skeleton& bones) {
  cat.motions[kWave].name = "手をふる";
  for (Model3Bone& bone : cat.bones) bone.tracks[kWave].clear();
  AddMotion(cat, {"おどる", 2 * kBeat});
  AddMotion(cat, {"とぶ", 2 * kBeat});

  const Pose crouch = {.shift = {0, -0.45f, 0}, .nod = -10, .legs = {{38, -30}, {38, -30}}};
  const Pose flight = {
      .shift = {0, 4, 0}, .nod = 12, .arms = {{18, 50}, {18, 50}}, .legs = {{28, 36}, {28, 36}}};
  const std::vector<Pose> poses[] = {
      {Waving(-1), Waving(1), Waving(-1), Waving(1)},
      {Stepping(-1), Stepping(0), Stepping(1), Stepping(0)},
      {{}, crouch, {.shift = {0, 2.6f, 0}}, flight, {.shift = {0, 2.4f, 0}}, crouch}};
  for (const int motion : {kWave, kDance, kJump}) {
    const int count = static_cast<int>(poses[motion].size());
    // Spreads the poses evenly over 60 frames: four fall on 0, 15, 30 and 45, six on every tenth
    // frame up to 50.
    for (int i = 0; i < count; ++i) AddKey(cat, bones, motion, 2 * kBeat * i / count, poses[motion][i]);
  }
}

}  // namespace

std::string WriteCat() {
  Model3 cat;
  // BuildBody runs first, as it makes the argument, so all bones exist when Animate adds their
  // keys.
  Animate(cat, BuildBody(cat));
  cat.groups[kFur].colour = kCream;
  cat.groups[kGinger].colour = kOrange;
  cat.groups[kBell].colour = Rgb(0xFFD830);
  SetPicture(cat, kFace, "face.bmp", Paint({512, 256}, FaceAt));
  // ShirtAt ignores uv.x, so a few pixels of width are enough.
  SetPicture(cat, kShirt, "shirt.bmp", Paint({8, 256}, ShirtAt));
  // The player's lamp leaves all but black what faces away from it, so the normals lean its way.
  for (Vector3& normal : cat.normals) normal = normal * 0.34f + Vec3Normalize({-1, 0.8f, -1}) * 0.62f;
  cat.outline = true;
  cat.outlineWidth = 1.5f;
  // An open seam would tear the outline.
  SanitizeModel3(cat);
  WeldModel3(cat);
  return SaveModel("cat.kqp", cat);
}

}  // namespace kq::demo
