/*
 * Checks numbering, normals, welding and quad subdivision on small models with results worked out
 * by hand. Numbering is compared with a plain search over the same values. The other tests build a
 * source and pass it to the fixture's Add, then run a pass on the model it returns, so the source
 * stays unchanged for comparison.
 */
#include "model/geometry.h"

#include <cmath>
#include <random>

#include "model/numbering.h"
#include "model_fixture.h"

namespace kq::test {
namespace {

using Geometry = LibraryTest;

std::vector<Vector3> PositionsOf(const Model3& model, int face) {
  std::vector<Vector3> positions;
  for (const FaceCorner& corner : model.faces.at(face).Corners())
    positions.push_back(model.positions[corner.position]);
  return positions;
}

TEST(Numbering, AgreesWithALinearSearch) {
  // Zero and minus zero compare equal but differ in their bits, and NAN equals nothing, so a
  // vector holding it is new each time. Ten parts make 1,000 vectors, so 5,000 draws repeat many.
  const float parts[] = {0.f, -0.f, 1, std::nextafter(1.f, 2.f), -1, 2, 3, 1e-40f, INFINITY, NAN};
  std::minstd_rand random;
  const auto part = [&] { return parts[random() % std::size(parts)]; };
  Numbering<Vector3> numbering;
  std::vector<Vector3> seen;
  for (int i = 0; i < 5000; ++i) {
    const Vector3 value = {part(), part(), part()};
    // When the value is missing, find gives the end, so expected is the count so far, which is the
    // number a new value must get.
    const int expected = std::ranges::find(seen, value) - seen.begin();
    const auto [number, isNew] = numbering.Add(value);
    ASSERT_EQ(std::pair(number, isNew), std::pair(expected, expected == std::ssize(seen)));
    if (isNew) seen.push_back(value);
  }
}

TEST_F(Geometry, NormalsAreUnitOrZero) {
  Model3 source;
  // The cross product here is only 1e-10 long, yet the normal must be a full unit.
  AddFace(source, {{0, 0, 0}, {1e-5f, 0, 0}, {0, 1e-5f, 0}});
  // Three points on one line have a zero cross product, which must stay zero and not become NAN by
  // division.
  AddFace(source, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}});
  AddFace(source, {{0, 0, 0}, {INFINITY, 0, 0}, {0, NAN, 0}});
  const Model3& model = Add(source);
  EXPECT_THAT(model.faces[0].normal, IsAt(0, 0, 1));
  EXPECT_THAT(std::span(model.skinnedNormals).first(3), Each(IsAt(0, 0, 1)));
  EXPECT_THAT(std::span(model.skinnedNormals).subspan(3), Each(Vector3{}));
  EXPECT_EQ(model.faces[1].normal, Vector3{});
  EXPECT_EQ(model.faces[2].normal, Vector3{});
}

TEST_F(Geometry, WeldingJoinsABoxAndLeavesTheTableAlone) {
  Model3 source = BoxModel();
  source.skins[0] = BoundTo(1);
  source.RenderMode = RenderMode::Displaced;
  Model3& model = Add(source);
  EXPECT_THAT(model.normals, SizeIs(6));

  WeldModel3(model);
  EXPECT_EQ(std::tuple(model.positions.size(), model.colours.size(), model.uvs.size()), std::tuple(8, 1, 4));
  for (int face = 0; face < 6; ++face) EXPECT_EQ(PositionsOf(model, face), PositionsOf(source, face));
  EXPECT_EQ(model.skins[0], BoundTo(1));
  // Three faces meet at this corner, so after welding it has their mean direction instead of one
  // face's.
  EXPECT_THAT(CornerNormal(model, model.faces[0].corners[0]), IsAt(Vec3Normalize({-1, 1, -1})));
  EXPECT_EQ(Model3Count(), 1);
}

TEST_F(Geometry, AQuadSplitsIntoFourBehindTheOtherFaces) {
  Model3 source;
  AddFace(source, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, {.group = 3});
  source.colours[1] = {1, 2, 3, 4};
  AddFace(source, {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}});
  AddFace(source, {{0, 0, 2}, {1, 0, 2}});
  Model3& model = Add(source);

  ASSERT_TRUE(SubdivideQuads(model));
  // The quad was face 0. Its quarters go to the end as faces 2 to 5, and the triangle and the line
  // move up.
  EXPECT_EQ(PositionsOf(model, 0), PositionsOf(source, 1));
  EXPECT_EQ(PositionsOf(model, 1), PositionsOf(source, 2));
  EXPECT_THAT(model.groups[3].polygons, ElementsAre(2, 3, 4, 5));
  EXPECT_THAT(PositionsOf(model, 3), ElementsAre(IsAt(2, 0, 0), IsAt(4, 0, 0), IsAt(4, 2, 0), IsAt(2, 2, 0)));
  EXPECT_THAT(PositionsOf(model, 5), ElementsAre(IsAt(0, 2, 0), IsAt(2, 2, 0), IsAt(2, 4, 0), IsAt(0, 4, 0)));
  const FaceCorner centre = model.faces[3].corners[3];
  EXPECT_EQ(model.uvs[centre.uv], (Vector2{0.5f, 0.5f}));
  EXPECT_EQ(model.colours[centre.colour], source.colours[1]);
  EXPECT_THAT(model.faces[3].normal, IsAt(0, 0, 1));
  EXPECT_THAT(model.positions, SizeIs(9 + 16));

  // There are six faces, so 6 is one past the last.
  EXPECT_FALSE(DeleteModel3Face(model, 6));
  EXPECT_TRUE(DeleteModel3Face(model, 0));
  // Deleting face 0 moves the later faces down by one, and the group's list must follow.
  EXPECT_THAT(model.groups[3].polygons, ElementsAre(1, 2, 3, 4));
}

TEST_F(Geometry, APassThatWouldNotFitIsNotMade) {
  Model3& model = Add(GridModel(125, 125));
  // Each quad gets 16 new vertices, so 15,625 quads would need 250,000.
  EXPECT_FALSE(SubdivideQuads(model)) << "62,500 faces would fit, but not their vertices";
  EXPECT_THAT(model.faces, SizeIs(125 * 125));
}

}  // namespace
}  // namespace kq::test
