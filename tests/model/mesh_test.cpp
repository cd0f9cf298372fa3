#include "model/meshes.h"
#include "model_fixture.h"
#include "support/writers/picture_writer.h"

namespace kq::test {
namespace {

using platform::IndexFormat;
using testing::Field;

using Meshes = LibraryTest;

TEST_F(Meshes, VerticesTakeTheirOwnColourOrTheGroupsScaled) {
  Model3 source;
  AddGrid(source, {}, {1, 1}, 1, 1, {.colour = {300, 128.9f, 0, 255}});
  FillSubMeshes(source);
  source.ColourScale = {255, 255, 255, 128};
  for (const int mode : {2, 3, 4}) {
    for (const bool own : {false, true}) {
      source.VertexColourSwitch = own;
      EXPECT_THAT(BufferVertices(AddInMode(source, static_cast<RenderMode>(mode))),
                  Each(Field(&MeshVertex::diffuse, own ? 0x802C8000 : 0x80C8C8C8)));
    }
  }
}

TEST_F(Meshes, ListsFanTheirFacesGroupByGroup) {
  Model3 source;
  AddFace(source, {{0, 0, 0}, {1, 0, 0}});
  AddFace(source, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {.group = 1});
  Model3& model = AddInMode(source, RenderMode::TriangleList);
  TriangleListMesh& mesh = *DataOf(model).TriangleListMesh;
  EXPECT_THAT(mesh.groups[0].vertices, IsEmpty());
  std::vector<int> corners;
  for (const ListVertex& vertex : mesh.groups[1].vertices)
    corners.push_back(10 * vertex.face + vertex.corner);
  EXPECT_THAT(corners, ElementsAre(10, 11, 12, 10, 12, 13));

  SetModel3RenderMode(&model, RenderMode::VertexBuffers);
  UpdateModelsPerFrame();
  EXPECT_THAT(DataOf(model).groupBuffers,
              ElementsAre(Field(&GroupBuffers::count, 0), Field(&GroupBuffers::count, 6)));
  EXPECT_EQ(BufferVertices(model, 1)[5].uv, (Vector2{0, 1}));
}

TEST_F(Meshes, CornersWeldByPositionAndUvWithinTheirGroup) {
  Model3 source;
  for (const int group : {0, 1}) {
    AddFace(source, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {.group = group});
    AddFace(source, {{-0.f, 0, 0}, {1, 1, 0}, {1, 1, 5}}, {.group = group, .skin = BoundTo(1)});
  }
  const Model3& buffered = AddInMode(source, RenderMode::IndexedBuffers);
  const IndexedArrayGroup& inMemory =
      DataOf(AddInMode(source, RenderMode::IndexedArrays)).IndexedArrayMesh->groups[1];
  const auto indexes = ElementsAre(0, 1, 2, 0, 2, 3, 0, 4, 5);
  EXPECT_THAT(ContentOf<uint16_t>(DataOf(buffered).groupBuffers[1].indexes), indexes);
  EXPECT_THAT(inMemory.indexes, indexes);
  EXPECT_THAT(inMemory.vertices.at(0).normal, IsAt(0, 0, 1));
  EXPECT_EQ(inMemory.skins.at(0), BoundTo(0));
  EXPECT_EQ(DataOf(buffered).IndexedBufferMesh->groups[1].primitiveCount, 3);
}

TEST_F(Meshes, IndexesWidenWhenTheyMust) {
  const auto formatIn = [](const Model3& source, RenderMode mode) {
    return DataOf(AddInMode(source, mode)).groupBuffers[0].indexes->Format();
  };
  EXPECT_EQ(formatIn(GridModel(100, 100), RenderMode::IndexedBuffers), IndexFormat::Index16);
  EXPECT_EQ(formatIn(GridModel(10001, 1), RenderMode::IndexedBuffers), IndexFormat::Index32);

  const std::tuple<int, int, IndexFormat> cases[] = {{65536, 21845, IndexFormat::Index16},
                                                     {3, 21846, IndexFormat::Index32},
                                                     {65537, 1, IndexFormat::Index32}};
  for (const auto& [vertices, faces, format] : cases) {
    Model3 source = QuadModel();
    source.groups[0].subMesh.positions.resize(vertices);
    source.groups[0].subMesh.faces.assign(faces, {3, {{{0}, {1}, {vertices - 1}}}});
    EXPECT_EQ(formatIn(source, RenderMode::SubMeshBuffers), format);
    EXPECT_EQ(formatIn(source, RenderMode::BoneEffect), format);
  }
}

TEST_F(Meshes, TheBoneEffectGetsOneBoneAndItsWeight) {
  Model3 source = ArmModel();
  GroupSubMesh& mesh = source.groups[0].subMesh;
  mesh.skins[0] = {.bone0 = 2, .bone1 = 1, .weight = 0.25f};
  mesh.faces = {{4, {{{3}, {2}, {1}, {0}}}}, {3, {{{0}, {1}, {99}}}}};
  const GroupBuffers& buffers = DataOf(AddInMode(source, RenderMode::BoneEffect)).groupBuffers[0];
  const BlendVertex vertex = ContentOf<BlendVertex>(buffers.vertices).at(0);
  EXPECT_EQ(vertex.weight, 0.25f);
  EXPECT_THAT(vertex.bones, ElementsAre(2, 0, 0, 0));
  EXPECT_THAT(ContentOf<uint16_t>(buffers.indexes), ElementsAre(3, 2, 1));

  source.version = 2008000;
  EXPECT_EQ(AddInMode(source, RenderMode::BoneEffect).RenderMode, RenderMode::IndexedBuffers);
}

class Displacement : public LibraryTest {
 protected:
  // The texture's blue is 10 times the column plus 100 times the row, and each level is 1 high.
  Displacement() {
    SaveFile("h.kqi",
             WriteKqi(PaintBitmap({4, 2}, [](int x, int y) { return 0xFFFFFF00 + 10 * x + 100 * y; })));
    source.displacementTexture = AddTexture(source, "h.kqi");
    source.displacementStrength = 2000;
  }

  const Model3& Displaced() { return DataOf(AddInMode(source, RenderMode::Displaced)).DisplacedModel->copy; }

  Model3 source = QuadModel();
};

TEST_F(Displacement, RaisesASubdividedWeldedCopy) {
  source.subdivisionPasses = 1;
  source.groups[0].DrawMode = DrawMode::Flat;
  const Model3& copy = Displaced();
  EXPECT_THAT(copy.positions, ElementsAre(IsAt(-1, 1, 0), IsAt(0, 1, -10), IsAt(0, 0, -110),
                                          IsAt(-1, 0, -100), IsAt(1, 1, -30), IsAt(1, 0, -130),
                                          IsAt(1, -1, -130), IsAt(0, -1, -110), IsAt(-1, -1, -100)));
  EXPECT_THAT(copy.faces[2].normal, IsAt(Vec3Normalize({-20, 0, -1})));
  EXPECT_EQ(copy.groups[0].DrawMode, DrawMode::Gouraud);
  EXPECT_EQ(Model3Count(), 1);
  EXPECT_EQ(GetModel3(0)->positions, source.positions);
}

TEST_F(Displacement, WrapsCoordinatesAndSkipsThoseThatAreNoNumbers) {
  source.subdivisionPasses = 0;
  source.uvs = {{2.5f, -1}, {2, -0.25f}, {NAN, 1}, {INFINITY, 1}};
  EXPECT_THAT(Displaced().positions,
              ElementsAre(IsAt(-1, 1, -10), IsAt(1, 1, -130), IsAt(1, -1, 0), IsAt(-1, -1, 0)));
}

TEST_F(Displacement, MakesAPassThatFitsOnlyOnceItsCornersAreMerged) {
  AddGrid(source, {}, {15, 15}, 14, 16);
  source.subdivisionPasses = 4;
  EXPECT_EQ(Displaced().faces.size(), 57600);
}

TEST_F(Displacement, StopsSubdividingAtTheCapacity) {
  source.subdivisionPasses = 32767;
  EXPECT_THAT(Displaced().faces, SizeIs(16384));
}

TEST_F(Displacement, WithoutItsTextureTheModelIsDrawnFromItsFaces) {
  for (const int entry : {0, -1, 300}) {
    source.displacementTexture = entry;
    EXPECT_EQ(AddInMode(source, RenderMode::Displaced).RenderMode, RenderMode::Faces);
  }
  EXPECT_THAT(log.Lines(), IsEmpty());
  source.displacementTexture = AddTexture(source, "missing.kqi");
  EXPECT_EQ(AddInMode(source, RenderMode::Displaced).RenderMode, RenderMode::Faces);
  EXPECT_THAT(log.Lines(), ElementsAre("Displacement用Tex == NULL"));
}

TEST_F(Meshes, TheBuildersShapesFaceOutwards) {
  Model3 source = BoxModel();
  AddEllipsoid(source, {}, {1, 2, 3}, 8);
  AddLimb(source, {0, 1, 0}, {0, -1, 0}, 1, 1);
  const Model3& model = Add(source);
  for (const Model3Face& face : model.faces) {
    EXPECT_GT(Dot(face.normal, model.positions[face.corners[0].position]), 0);
    EXPECT_GT(Dot(face.normal, CornerNormal(model, face.corners[0])), 0);
  }
}

}  // namespace
}  // namespace kq::test
