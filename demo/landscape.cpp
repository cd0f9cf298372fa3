// The stage: a meadow under the sky, cherry trees, a mountain and a windmill.
#include "demo.h"
#include "model/geometry.h"
#include "model/sanitize.h"
#include "paint.h"
#include "shapes.h"
#include "support/writers/picture_writer.h"
#include "support/writers/temp_folder.h"

namespace kq::demo {
namespace {

using namespace test;

// The meadow lies just under the cat's shadow.
constexpr float kGroundLevel = -0.1f;
// Where the grass has faded fully to its distant colour, not where it ends: the mesh runs on to
// kSkyRadius, so that it meets the sky.
constexpr float kMeadowRadius = 160;
constexpr float kSkyRadius = 420;
constexpr Color kHaze = Rgb(0xE4F2FA);

enum Group { kPlain, kStage };

// A point on a level circle about the y axis, with the angle in whole turns.
Vector3 Around(float turns, float radius, float height = 0) {
  const Vector2 at = OnCircle(turns);
  return {at.x * radius, height, at.y * radius};
}

// Colours the vertices that `add` makes, by their positions.
void AddPainted(Model3& model, const std::function<void()>& add,
                const std::function<Color(Vector3)>& colorAt) {
  // `add` must only append, and must leave a colour for each new position, because the loop writes
  // colours by position number.
  const size_t first = model.positions.size();
  add();
  for (size_t i = first; i < model.positions.size(); ++i) model.colours[i] = colorAt(model.positions[i]);
}

void AddSky(Model3& model) {
  const auto dome = [](Vector2 uv) {
    // Goes from just beside the zenith, where a ring of no size would collapse, to 0.261 of a
    // turn. That is about 29 units below the horizon, so the dome's rim is hidden under the
    // meadow.
    const Vector2 down = OnCircle(0.001f + 0.26f * uv.y);
    // Running round the other way from the meadow turns the faces inwards, to be seen from below.
    return SheetVertex{Around(-uv.x, kSkyRadius * down.y, kSkyRadius * down.x)};
  };
  AddPainted(
      model, [&] { AddSheet(model, 24, 12, {}, dome); },
      [](Vector3 at) { return Mix(kHaze, Rgb(0x4C9CF0), at.y / (0.42f * kSkyRadius)); });
}

void AddMeadow(Model3& model) {
  // Starts where the stage ends. Cubing uv.y crowds the rings near the cat: halfway through them
  // the radius is only about 62 of 420.
  const auto ring = [](Vector2 uv) {
    return SheetVertex{Around(uv.x, 11 + (kSkyRadius - 11) * uv.y * uv.y * uv.y, kGroundLevel)};
  };
  AddPainted(
      model, [&] { AddSheet(model, 48, 16, {}, ring); },
      [](Vector3 at) {
        // One random shade per cell a third of a unit wide. It is the same on each run, since
        // Scatter depends on nothing but the cell.
        const float patch = Scatter(static_cast<int>(at.x * 3), static_cast<int>(at.z * 3));
        return Mix(Mix(Rgb(0x74C058), Rgb(0x8CD068), patch), Rgb(0xBCE0B0), Length(at) / kMeadowRadius);
      });
}

Color StageAt(Vector2 uv) {
  // The sine's absolute value makes five arches in one turn, so the petals' edge moves between 0.6
  // and 0.8 of the radius.
  const float petals = 0.6f + 0.2f * std::abs(std::sin(ToRadians(5 * 180 * uv.x)));
  if (uv.y > 0.94f) return Rgb(0xC89060);
  if (std::abs(uv.y - petals) < 0.018f) return Rgb(0xF490B0);
  return uv.y < petals ? Rgb(0xFFE4EA) : Rgb(0xF6E2B8);
}

void AddStage(Model3& model) {
  AddSheet(model, 48, 8, {kStage},
           [](Vector2 uv) { return SheetVertex{Around(uv.x, 0.01f + 11 * uv.y, kGroundLevel)}; });
  SetPicture(model, kStage, "stage.bmp", Paint({512, 256}, StageAt));
}

void AddCherryTree(Model3& model, Vector3 foot, int seed) {
  const float height = 8 + 3 * Scatter(seed, 0);
  // The trunk goes 1 unit into the ground, so no gap shows at its foot.
  AddCone(model, foot + Vector3{0, height, 0}, foot - Vector3{0, 1, 0}, 0.5f, 1, 8,
          {.colour = Rgb(0x8C6450)});
  // One puff on top and four a quarter turn apart round the trunk. Scatter(seed, 9) turns the
  // whole ring, the same for all four, so that trees differ but stay evenly filled.
  for (int puff = 0; puff < 5; ++puff) {
    const Vector3 offset =
        puff == 0 ? Vector3{0, 3, 0} : Around(0.25f * static_cast<float>(puff) + Scatter(seed, 9), 3.2f);
    const float radius = 3 + Scatter(seed, puff);
    AddEllipsoid(model, foot + offset + Vector3{0, height + 1, 0}, {radius, 0.8f * radius, radius}, 12,
                 {.colour = Mix(Rgb(0xFFB8D4), Rgb(0xFFDCE8), Scatter(puff, seed))});
  }
}

void AddFlowers(Model3& model) {
  constexpr Argb kColors[] = {0xFFFFFF, 0xFFE860, 0xFF94B4};
  for (int i = 0; i < 90; ++i) {
    // The distance lies between 12.5 and 36.5, clear of the stage's radius of 11.
    AddEllipsoid(model, Around(Scatter(i, 1), 12.5f + 24 * Scatter(i, 2), 0.1f), {0.34f, 0.2f, 0.34f}, 6,
                 {.colour = Rgb(kColors[i % std::size(kColors)])});
  }
}

void AddDistance(Model3& model) {
  constexpr Vector3 kPeak = {-40, 92, 340};
  // Each piece of the mountain starts at the height and radius at which the one above it ended, 44
  // and then 100, so change both together. The last ends at y = -1, below the meadow.
  const auto below = [&](float drop) { return kPeak - Vector3{0, drop, 0}; };
  AddCone(model, kPeak, below(26), 13, 44, 20, {.colour = Rgb(0xFFFFFF)});
  AddCone(model, below(26), below(60), 44, 100, 20, {.colour = Rgb(0x98B4EC)});
  AddCone(model, below(60), below(93), 100, 190, 20, {.colour = Rgb(0xA4C4EC)});
  for (int i = 0; i < 14; ++i) {
    // Each hill stays within its own fourteenth of the circle, at a random place in it, so the
    // ring is uneven but has no bunches.
    const float turns = (static_cast<float>(i) + Scatter(i, 3)) / 14;
    AddEllipsoid(model, Around(turns, 230), {70, 12 + 12 * Scatter(i, 4), 60}, 16, {.colour = Rgb(0xA8DCA8)});
  }
}

void AddClouds(Model3& model) {
  const auto add = [&] {
    for (int i = 0; i < 27; ++i) {
      // Three puffs to a cloud, the middle one larger. They share a height because it is drawn by
      // cloud, and they overlap, being about 23 units apart with radii of 16 and 22.
      const int cloud = i / 3;
      const float turns = static_cast<float>(cloud) / 9 + 0.011f * static_cast<float>(i % 3);
      const float radius = i % 3 == 1 ? 22 : 16;
      AddEllipsoid(model, Around(turns, 330, 70 + 50 * Scatter(cloud, 5)), {radius, 0.45f * radius, radius},
                   12);
    }
  };
  AddPainted(model, add, [](Vector3) { return Rgb(0xFAFDFF); });
}

struct Brickwork {
  float height;  // 0 in the joints, 1 on the bricks
  float tone;
};

Brickwork BrickAt(Vector2 uv) {
  constexpr int kRows = 14, kColumns = 12;
  const int row = static_cast<int>(uv.y * kRows);
  // Odd rows move by half a brick.
  const float across = uv.x * kColumns + (row % 2 == 0 ? 0 : 0.5f);
  // The distance to the nearest whole number: 0 in a joint, 0.5 in the middle of a brick, and 0.1
  // for 3.1.
  const auto toJoint = [](float position) { return 0.5f - std::abs(position - std::floor(position) - 0.5f); };
  const float bevel = std::min({toJoint(across) * 11, toJoint(uv.y * kRows) * 5.5f, 1.0f});
  // In odd rows the last half brick counts as column 12. The remainder makes it column 0, so it
  // has the tone of the half at the other edge and the two match where the picture meets itself
  // round the tower.
  return {bevel + 0.25f * Noise(uv, 64), Scatter(static_cast<int>(across) % kColumns, row)};
}

Color BrickNormalAt(Vector2 uv) {
  // One pixel across in the 512-wide picture.
  constexpr float kStep = 1.0f / 512;
  const float here = BrickAt(uv).height;
  // Where the height falls towards the right or downwards, the normal leans that way. A larger
  // last number would flatten the relief.
  const Vector3 normal = Vec3Normalize(
      {here - BrickAt({uv.x + kStep, uv.y}).height, here - BrickAt({uv.x, uv.y + kStep}).height, 0.35f});
  // Maps -1 to 1 onto 0 to 255, so a level spot becomes {127.5, 127.5, 255}.
  return {127.5f * (normal.x + 1), 127.5f * (normal.y + 1), 127.5f * (normal.z + 1), 255};
}

}  // namespace

std::string WriteLandscape() {
  Model3 model;
  for (int seed = 0; const Vector3 foot : {Vector3{-20, 0, 20},
                                           {-36, 0, 6},
                                           {-9, 0, 46},
                                           {-44, 0, 44},
                                           {52, 0, 40},
                                           {30, 0, 62},
                                           {8, 0, 76},
                                           {56, 0, -4}}) {
    AddCherryTree(model, foot, seed++);
  }
  AddFlowers(model);
  // The mill's roof belongs to this model, not to the tower's. It is wider than the tower's top,
  // 4.1 against 3.1, and so overhangs it.
  AddCone(model, kMillPlace + Vector3{0, kMillHeight + 5, 0}, kMillPlace + Vector3{0, kMillHeight, 0}, 0.05f,
          4.1f, 20, {.colour = Rgb(0x4870B8)});
  AddDistance(model);
  // Shades all that has been added so far. The stage, meadow, clouds and sky come afterwards to
  // keep their colours as painted.
  BakeDaylight(model);
  AddStage(model);
  AddMeadow(model);
  AddClouds(model);
  AddSky(model);
  return SaveModel("landscape.kqp", model);
}

// Its normal map puts it into the bump-mapped render mode.
std::string WriteMillTower() {
  Model3 tower;
  AddCone(tower, {0, kMillHeight, 0}, {0, kGroundLevel, 0}, 3.1f, 4.6f, 32, {});
  SetPicture(tower, 0, "bricks.bmp", Paint({512, 256}, [](Vector2 uv) {
               // The colour is pure mortar up to a height of 1/3 and pure brick from 2/3.
               const Brickwork brick = BrickAt(uv);
               return Mix(Rgb(0xF4E8D8), Mix(Rgb(0xF08C60), Rgb(0xFFBC8C), brick.tone), brick.height * 3 - 1);
             }));
  SaveFile("bricks_normal.bmp", WriteBmp(Paint({512, 256}, BrickNormalAt)));
  tower.groups[0].BumpSwitch = true;
  tower.groups[0].BumpTexture = AddTexture(tower, "bricks_normal.bmp");
  // The seam would show as a crease.
  SanitizeModel3(tower);
  WeldModel3(tower);
  return SaveModel("tower.kqp", tower);
}

std::string WriteMillSails() {
  Model3 sails;
  // Everything hangs on bone 1, the one that gets the keys below; a part bound elsewhere would
  // stand still.
  const Surface wood = {.skin = BoundTo(1), .colour = Rgb(0x946848)}, cloth = {.skin = BoundTo(1)};
  AddBox(sails, {0, 0, 0.8f}, {1, 1, 2.6f}, wood);
  AddBox(sails, {}, {18, 0.35f, 0.35f}, wood);
  AddBox(sails, {}, {0.35f, 18, 0.35f}, wood);
  for (const float side : {-1.0f, 1.0f}) {
    // The second cloth of each pair is the first turned by a quarter about z, {x, y} to {-y, x},
    // so all four trail their spars alike.
    AddBox(sails, {5.5f * side, 1.2f * side, 0}, {6.6f, 2, 0.1f}, cloth);
    AddBox(sails, {-1.2f * side, 5.5f * side, 0}, {2, 6.6f, 0.1f}, cloth);
  }
  BakeDaylight(sails);

  // One turn in three bars. The keys go round twice, since only then does a quaternion come back to itself.
  constexpr int kKeys = 12;
  // 720 frames, with a key every 60 frames and 60 degrees.
  sails.motions[0].length = 6 * kBar;
  BoneTrack& track = sails.bones[1].tracks[0] = {};
  for (int i = 0; i < kKeys; ++i) {
    track.push_back(
        {.frame = 6 * kBar * i / kKeys, .rotation = Turn({0, 0, 1}, 720.0f * static_cast<float>(i) / kKeys)});
  }
  return SaveModel("sails.kqp", sails);
}

}  // namespace kq::demo
