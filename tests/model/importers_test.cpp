/*
 * Loads complete files of the import formats through the library, as a program would, and checks
 * what the readers alone do not show: normals, bounds, textures, the model slot and the log. Most
 * tests build a source model, have a writer turn it into a file and load that by name. Load saves
 * the file first and returns the model in the library's table, not a copy.
 */
#include "model/importers.h"

#include "core/image_table.h"
#include "core/library_state.h"
#include "model/loader.h"
#include "model_fixture.h"
#include "support/damage.h"
#include "support/writers/import_writer.h"
#include "support/writers/picture_writer.h"

namespace kq::test {
namespace {

class Importers : public LibraryTest {
 protected:
  static Model3& Load(const std::string& name, const FileBytes& file) {
    SaveFile(name, file);
    return *GetModel3(Model3_LoadSync(name));
  }

  // Two quads, each with a picture of its own.
  static Model3 TexturedModel() {
    Model3 model;
    for (const int group : {0, 1}) {
      AddGrid(model, {}, {2, 2}, 1, 1, {.group = group});
      model.groups[group].texture = AddTexture(model, group == 0 ? "first.bmp" : "最後.bmp");
      // The size must match the 8 by 8 pictures saved by the test that loads them, because .mx
      // files keep their uvs in pixels.
      model.textures.back().width = model.textures.back().height = 8;
    }
    return model;
  }
};

TEST_F(Importers, AModelWithoutNormalsGetsSmoothOnes) {
  Model3 source;
  // The corners run so that the cross product of the first two edges, (0, 3, 0) and (3, 0, 0), is
  // (0, 0, -9), hence the normal 0, 0, -1 below.
  AddFace(source, {{1, 2, 3}, {1, 5, 3}, {4, 5, 3}, {4, 2, 3}});
  source.normals.clear();
  for (const ImportFormat& format : ImportFormats()) {
    SCOPED_TRACE(format.name);
    const Model3& model = Load(format.name, format.write(source));
    ASSERT_FALSE(model.faces.empty());
    EXPECT_THAT(model.fileName, testing::EndsWith(format.name));
    EXPECT_THAT(model.bounds.minimum, IsAt(1, 2, 3));
    EXPECT_THAT(model.bounds.maximum, IsAt(4, 5, 3));
    for (const FaceCorner& corner : model.faces.back().Corners()) {
      EXPECT_THAT(CornerNormal(model, corner), IsAt(0, 0, -1));
    }
    const bool isX = format.name.ends_with(".x") || format.name.ends_with(".X");
    // Models from .x files are bound to bone 0, those of the other formats to bone 1.
    EXPECT_EQ(model.skins[0].bone0, isX ? 0 : 1);
  }
}

TEST_F(Importers, NormalsOfTheFileAreKept) {
  Model3 source = QuadModel();
  std::ranges::fill(source.normals, Vector3{0, 1, 0});
  EXPECT_THAT(Load("a.x", WriteX(source)).normals, Each(IsAt(0, 1, 0)));
  EXPECT_THAT(Load("a.mx", WriteMx(source)).normals, Each(IsAt(0, 1, 0)));
}

TEST_F(Importers, EveryTextureIsLoadedAndNoImageCellIsTouched) {
  for (const char* name : {"first.bmp", "最後.bmp"})
    SaveFile(name, WriteBmp(SolidBitmap({8, 8}, 0xFFFF0000)));
  const Model3 source = TexturedModel();
  for (const Model3* model :
       {&Load("a.x", WriteX(source)), &Load("a.mqo", WriteMqo(source)), &Load("a.mx", WriteMx(source))}) {
    SCOPED_TRACE(model->fileName);
    // Entry 0 is there besides the two pictures, so the second group uses texture 2.
    ASSERT_THAT(model->textures, SizeIs(3));
    EXPECT_EQ(model->groups.at(1).texture, 2);
    EXPECT_TRUE(DataOf(*model).textures.at(1).texture && DataOf(*model).textures.at(2).texture);
    EXPECT_EQ(model->uvs[model->faces[0].corners[2].uv], source.uvs[source.faces[0].corners[2].uv]);
  }
  // The pictures belong to the models alone, and the image handles a program sees must all stay
  // free.
  EXPECT_THAT(KQ.ImageHandle, Each(kNoImage));
  EXPECT_EQ(GetImageSlot(0), nullptr);
}

TEST_F(Importers, AnMxFileFillsItsSlotInPlaceAlsoWithoutItsPictures) {
  SaveFile("a.mx", WriteMx(TexturedModel()));
  const int id = Model3_Create();
  Model3* model = GetModel3(id);
  // Set before the load to show that the load keeps it, as it keeps the model's address.
  model->outlineWidth = 7;
  Model3_Load(id, "a.mx");
  ASSERT_EQ(GetModel3(id), model);
  EXPECT_EQ(model->outlineWidth, 7);
  // No picture was saved here, so the size counts as 32: the far edge at 8 pixels becomes 0.25 and
  // not 1.
  EXPECT_THAT(model->uvs, Contains(Vector2{0.25f, 0.25f}));
}

TEST_F(Importers, ALargeXMeshKeepsItsWideIndexesAndLosesItsLastTriangles) {
  Model3 source;
  // 35,000 quads are 70,000 triangles, and their 140,000 vertices need indexes wider than 16 bits.
  for (float x = 0; x < 35000; ++x) AddFace(source, {{x, 0, 0}, {x, 1, 0}, {x + 1, 1, 0}, {x + 1, 0, 0}});
  const Model3& model = Load("a.x", WriteX(source, {.binary = true}));
  ASSERT_THAT(model.faces, SizeIs(65000));
  // The last face kept is triangle 64,999, the second half of quad 32,499.
  EXPECT_THAT(model.positions[model.faces.back().corners[0].position], IsAt(32499, 0, 0));
  EXPECT_THAT(log.Lines(), Contains(testing::EndsWith("a.x : ポリゴン数 70000 ( 最大65000を超えています )")));
}

TEST_F(Importers, AnXMeshWithoutMaterialsStaysInTheFirstGroup) {
  Model3 source = QuadModel();
  source.groups.clear();
  const Model3& model = Load("a.x", WriteX(source));
  ASSERT_THAT(model.groups, SizeIs(1));
  // The quad arrives as two triangles.
  EXPECT_THAT(model.groups[0].polygons, SizeIs(2));
}

TEST_F(Importers, AFileOfAnotherKindLeavesAnEmptyModel) {
  for (const ImportFormat& format : ImportFormats()) {
    const Model3& model = Load(format.name, ByteWriter().Text("nothing of the kind").bytes);
    // Such a model still counts as loaded, so a program waiting for it does not wait forever.
    EXPECT_TRUE(model.loaded && model.faces.empty()) << format.name;
  }
}

TEST_F(Importers, NoDamageBreaksALoad) {
  Model3 source = QuadModel();
  source.groups[0].texture = AddTexture(source, "a.bmp");
  source.VertexColourSwitch = true;
  for (const ImportFormat& format : ImportFormats()) {
    ForEachDamagedCopy(format.write(source), 0, [&](const FileBytes& file) {
      SaveFile(format.name, file);
      const int id = Model3_Load(kNoModel, format.name);
      // The model goes through a frame's update before it is checked, so damage that only shows up
      // there is met as well.
      UpdateModelsPerFrame();
      EXPECT_TRUE(IsModel3Loaded(id));
      // Freed in each round, or the many damaged copies would pile up in the table.
      FreeModel3(id);
    });
  }
}

}  // namespace
}  // namespace kq::test
