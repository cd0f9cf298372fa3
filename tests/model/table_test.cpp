#include "core/library_state.h"
#include "core/scene.h"
#include "model/loader.h"
#include "model/objects.h"
#include "model_fixture.h"
#include "support/writers/picture_writer.h"

namespace kq::test {
namespace {

using ModelTable = LibraryTest;
using Objects = LibraryTest;

TEST_F(ModelTable, ANewModelHasItsDefaultsAndIsNotLoaded) {
  const Model3& model = *GetModel3(Model3_Create());
  EXPECT_EQ(model.groups.at(0).name, "グループ 0");
  EXPECT_EQ(model.bones.at(0).name, "親ボーン");
  EXPECT_EQ(model.bones.at(1).name, "ボーン_01");
  EXPECT_EQ(model.motions.at(0).name, "モーション名");
  EXPECT_EQ(model.RenderMode, RenderMode::IndexedBuffers);
  EXPECT_FALSE(IsModel3Loaded(0));
  EXPECT_THAT(DataOf(model).bones, SizeIs(2));
  EXPECT_EQ(DataOf(model).Texture(7).texture, nullptr);
  EXPECT_EQ(GetModel3(-1), nullptr);
  EXPECT_EQ(GetModel3(1), nullptr);
}

TEST_F(ModelTable, HoldsFiveHundredAndTwelveAndReusesFreedSlots) {
  for (int id = 0; id < 512; ++id) ASSERT_EQ(Model3_Create(), id);
  EXPECT_EQ(Model3_Create(), kNoModel);
  EXPECT_EQ(AddModel3({}), kNoModel);
  SaveText("a.kqp", "KQP");
  EXPECT_EQ(Model3_LoadSync("a.kqp"), kNoModel);

  RequestModel3Release(300);
  EXPECT_NE(GetModel3(300), nullptr);
  ReleasePendingModel3();
  EXPECT_EQ(GetModel3(300), nullptr);
  EXPECT_EQ(GetModel3(Model3_Create())->id, 300);

  ResetModel3Table();
  EXPECT_EQ(Model3Count(), 0);
  EXPECT_EQ(Model3_Create(), 0);
}

TEST_F(ModelTable, MeshesAndTexturesGoWithTheirModel) {
  SaveFile("height.kqi", WriteKqi(SolidBitmap({2, 2}, 0)));
  Model3 source = QuadModel();
  source.displacementTexture = AddTexture(source, "height.kqi");
  Model3& model = Add(source);
  for (const int mode : {1, 8, 9, 3}) {
    SetModel3RenderMode(&model, static_cast<RenderMode>(mode));
    UpdateModelsPerFrame();
  }
  const Model3RenderData& data = DataOf(model);
  ASSERT_TRUE(data.TriangleListMesh && data.DisplacedModel && data.IndexedArrayMesh &&
              data.IndexedBufferMesh);
  const std::weak_ptr texture = data.Texture(1).texture;
  const std::weak_ptr vertices = data.groupBuffers[0].vertices;

  RequestModel3Release(0);
  ReleasePendingModel3();
  EXPECT_FALSE(data.TriangleListMesh || data.DisplacedModel || data.IndexedArrayMesh ||
               data.IndexedBufferMesh);
  EXPECT_TRUE(texture.expired() && vertices.expired());
}

TEST_F(ModelTable, ACopyOwnsItsSubMeshesAndKeepsItsOwnSwitches) {
  Model3& source = Add(ArmModel());
  source.outline = true;
  Model3& copy = AddInMode(QuadModel(), RenderMode::IndexedBuffers);
  EXPECT_FALSE(Model3_CopyById(0, 256));
  EXPECT_FALSE(Model3_CopyById(-1, 0));
  ASSERT_TRUE(Model3_CopyById(0, 1));
  FreeModel3(0);

  SetModel3RenderMode(&copy, RenderMode::SubMeshBuffers);
  ShowFrame(copy, 30);
  EXPECT_THAT(BufferVertices(copy).at(4).position, IsAt(-2, 1.5f, 0));
  EXPECT_FALSE(copy.outline);
  EXPECT_EQ(copy.id, 1);
  EXPECT_TRUE(Model3_CopyById(1, 0));
  EXPECT_THAT(GetModel3(0)->faces, SizeIs(2));

  Model3 shapeless;
  SetGroupCount(shapeless, 3);
  EXPECT_TRUE(Model3_CopyById(AddModel3(shapeless), 1));
  EXPECT_THAT(DataOf(copy).groupBuffers, Each(testing::Field(&GroupBuffers::count, 0)));
}

TEST_F(ModelTable, TheSettersFollowTheLibrarysSettings) {
  Model3 model;
  EXPECT_TRUE(SetModel3Lighting(&model, 257));
  EXPECT_EQ(model.lighting, 1);
  EXPECT_FALSE(SetModel3Lighting(nullptr, 1) || SetModel3RenderMode(nullptr, RenderMode::Faces));

  Scene.toonRamp.texture = platform::Texture::Create({.size = {1, 1}});
  EXPECT_EQ(NewModel3()->RenderMode, RenderMode::VertexBuffers);
}

TEST_F(ModelTable, LayoutModeMakesRoomAnimatesAndSmoothsNormals) {
  KQ.layout.LayoutMode = true;
  KQ.layout.stagedLayouts.set(kPlainLayout);
  EXPECT_EQ(NewModel3()->RenderMode, RenderMode::Faces);

  Model3 old = QuadModel();
  old.version = 2008000;
  const Model3& model = AddInMode(old, RenderMode::SubMeshBuffers);
  EXPECT_EQ(model.RenderMode, RenderMode::SubMeshBuffers);
  EXPECT_TRUE(model.animate);
  EXPECT_THAT(model.normals, ElementsAre(IsAt(0, 0, -1)));
  EXPECT_THAT(DataOf(model).bones, SizeIs(128));
  EXPECT_THAT(DataOf(model).groupBuffers, SizeIs(256));
}

TEST_F(Objects, ADeletedSlotIsTakenAgainAfresh) {
  ASSERT_EQ(ObjectCreate(), 0);
  ASSERT_EQ(ObjectCreate(), 1);
  KQL::OBJECT* object = ObjectGet(1);
  EXPECT_TRUE(ObjectIsDrawable(object));
  ObjectSetPos(object, {1, 2, 3});
  object->screenTest = true;
  EXPECT_FALSE(ObjectIsDrawable(ObjectDelete(1)));

  EXPECT_EQ(ObjectCreate(), 1);
  EXPECT_EQ(object->modelId, 1);
  EXPECT_THAT(object->position, IsAt(0, 0, 0));
  EXPECT_TRUE(object->screenTest);
  EXPECT_FALSE(ObjectSetPos(ObjectGet(2), {}));
  for (int i = 0; i < 600; ++i) ObjectCreate();
  EXPECT_EQ(ObjectGet(1), object);
}

TEST_F(Objects, TheWorldMatrixComesFromTheAnglesOrTheQuaternion) {
  KQL::OBJECT* object = ObjectGet(ObjectCreate());
  const auto placed = [] {
    UpdateModelsPerFrame();
    return TransformPoint({1, 0, 0}, GetObjectTransform(0)->world);
  };
  ObjectSetPos(object, {10, 0, 0});
  ObjectSetScale(object, {2, 1, 1});
  ObjectSetRot(object, {90, 0, 0});
  EXPECT_THAT(placed(), IsAt(10, 0, -2));

  GetObjectTransform(0)->quaternionMode = true;
  object->quaternion = {0, 0, -3, 3};
  EXPECT_THAT(placed(), IsAt(10, 2, 0));

  ObjectSetRot(object, {0, 0, 90});
  EXPECT_THAT(placed(), IsAt(10, -2, 0));

  ObjectSetPos(object, {});
  for (bool* stop : {&KQ.frozen, &KQ.FrameHold}) {
    *stop = true;
    EXPECT_THAT(placed(), IsAt(10, -2, 0));
    *stop = false;
  }
}

}  // namespace
}  // namespace kq::test
