#include "model/loader.h"

#include <future>

#include "app/global_records.h"
#include "core/scene.h"
#include "model_fixture.h"
#include "platform/window/messages.h"
#include "support/writers/kqp_writer.h"
#include "support/writers/picture_writer.h"

namespace kq::test {
namespace {

using testing::EndsWith;
using testing::StartsWith;

using Loader = LibraryTest;

// Holds the loader thread in the middle of a load, where it logs the missing texture of "held.kqp".
class HeldLoad : LogListBox {
 public:
  HeldLoad() {
    Model3 model = QuadModel();
    AddTexture(model, "missing.png");
    SaveFile("held.kqp", WriteKqp(model));
    SetLogListBox(this);
    id = Model3_LoadAsync(".", "held.kqp");
    reached_.get_future().wait();
  }
  ~HeldLoad() override { SetLogListBox(nullptr); }

  void Release() { released_.set_value(); }

  int id = kNoModel;

 private:
  void AddLine(int, const std::string& line) override {
    if (line.find("missing.png") == std::string::npos) return;
    reached_.set_value();
    released_.get_future().wait();
  }

  std::promise<void> reached_, released_;
};

TEST_F(Loader, LoadsAModelWithTheTexturesOfItsFolder) {
  Model3 source;
  AddBox(source, {1, 2, 3}, {2, 4, 6}, {.group = 1});
  AddTexture(source, "tex\\SKIN.kqi");
  SaveFile("chara/Box.KQP", WriteKqp(source));
  SaveFile("chara/tex/skin.kqi", WriteKqi(SolidBitmap({3, 5}, 0xFF102030)));

  const int id = Model3_LoadAsync("chara", "box.kqp");
  WaitModel3Loaded(id);
  ASSERT_TRUE(IsModel3Loaded(id));
  const Model3& model = *GetModel3(id);
  EXPECT_EQ(model.fileName, "chara\\box.kqp");
  EXPECT_NE(DataOf(model).Texture(1).texture, nullptr);
  EXPECT_EQ(std::pair(model.textures[1].width, model.textures[1].height), std::pair(3, 5));
  EXPECT_THAT(model.bounds.maximum, IsAt(2, 4, 6));
  EXPECT_THAT(model.groups[1].centre, IsAt(1, 2, 3));
  EXPECT_THAT(model.groups[0].centre, IsAt(0, 0, 0));
  EXPECT_THAT(model.groups[0].bounds.minimum, IsAt(99999, 99999, 99999));
  EXPECT_THAT(model.faces[0].normal, IsAt(0, 0, -1));
  EXPECT_EQ(model.skinnedPositions, model.positions);
}

TEST_F(Loader, ABumpTextureSelectsItsRenderMode) {
  Model3 source = QuadModel();
  source.groups[0].BumpSwitch = true;
  EXPECT_EQ(Add(source).RenderMode, RenderMode::IndexedBuffers);
  source.groups[0].BumpTexture = source.displacementTexture = AddTexture(source, "bump.png");
  SaveFile("a.kqp", WriteKqp(source));
  EXPECT_EQ(GetModel3(Model3_LoadSync("a.kqp"))->RenderMode, RenderMode::BumpMap);
}

TEST_F(Loader, AFileThatCannotBeReadStillGivesAnEmptyModel) {
  const std::pair<const char*, int> files[] = {
      {"old.kqp", 2004001}, {"new.kqp", 2009001}, {"between.kqp", 2007000}, {"other.obj", 2009000}};
  for (const auto& [name, version] : files) {
    SaveFile(name, WriteKqp(QuadModel(), version));
    const int id = Model3_LoadSync(name);
    ASSERT_TRUE(IsModel3Loaded(id)) << name;
    EXPECT_THAT(GetModel3(id)->positions, IsEmpty());
    EXPECT_THAT(GetModel3(id)->bounds.minimum, IsAt(99999, 99999, 99999))
        << "inside out, as nothing widened it";
  }
  EXPECT_THAT(dialogs.texts,
              ElementsAre("KQP 2004 以上に対応しています。\n\n" + DataFolder().string() + "\\old.kqp",
                          AllOf(StartsWith("KQP形式のバージョンが新しいので"), EndsWith("new.kqp"))));
}

TEST_F(Loader, AMissingFileFailsAndLeavesItsSlotUnloaded) {
  EXPECT_EQ(Model3_LoadSync("none.kqp"), kNoModel);
  EXPECT_EQ(Model3_Load(kNoModel, "none.kqp"), kNoModel);
  EXPECT_EQ(Model3_Load(kNoModel, ""), kNoModel);
  EXPECT_THAT(log.Lines(), Contains("none.kqp を開くことができませんでした。"));
  EXPECT_THAT(dialogs.texts, ElementsAre("ファイル名が指定されていません。"));

  WaitModel3Loaded(0);
  ReleasePendingModel3();
  EXPECT_FALSE(GetModel3(0)->loaded);
  EXPECT_FALSE(GetModel3(1) || GetModel3(2));
}

TEST_F(Loader, FramesGoOnWhileModelsLoad) {
  SaveFile("arm.kqp", WriteKqp(ArmModel()));
  SaveFile("grid.kqp", WriteKqp(GridModel(30, 30)));
  int last = kNoModel;
  for (int i = 0; i < 40; ++i) last = Model3_LoadAsync(".", i % 2 ? "arm.kqp" : "grid.kqp");
  RequestModel3Release(20);
  while (GetModel3(20)) {
    ReleasePendingModel3();
    UpdateModelsPerFrame();
  }
  EXPECT_TRUE(IsModel3Loaded(last));
}

TEST_F(Loader, NothingIsFreedUnderALoad) {
  HeldLoad load;
  Model3_LoadAsync(".", "held.kqp");
  RequestModel3Release(load.id);
  ReleasePendingModel3();
  EXPECT_NE(GetModel3(load.id), nullptr);

  const std::jthread later([&] {
    while (Scene.loader->IsPending(1)) std::this_thread::yield();
    load.Release();
  });
  ResetModel3Table();
  EXPECT_EQ(Model3Count(), 0);
}

TEST_F(Loader, ACloseOrACommandDuringTheWaitTakesEffectAfterTheLoad) {
  using platform::MessageId;
  const platform::Message close = {MessageId::Close}, command = {MessageId::Command, 40012},
                          quit = {MessageId::Quit, 3};
  HeldLoad load;
  for (const platform::Message& message : {close, command, quit}) platform::PostMessage(message);
  platform::PostTask([&] { load.Release(); });
  WaitModel3Loaded(load.id);
  EXPECT_TRUE(IsModel3Loaded(load.id));
  for (const platform::Message& message : {close, quit, command})
    EXPECT_EQ(platform::PeekMessage(), message) << "what asks for the end first";
}

TEST_F(Loader, TheExitWaitsForTheLoadInHand) {
  SaveFile("grid.kqp", WriteKqp(GridModel(60, 60)));
  for (int i = 0; i < 20; ++i) Model3_LoadAsync(".", "grid.kqp");
  while (!IsModel3Loaded(0)) std::this_thread::yield();
  RebuildGlobalRecords();
  EXPECT_TRUE(IsModel3Loaded(Model3_LoadSync("grid.kqp")));
}

TEST_F(Loader, StartsOnceAndStopsOnce) {
  LibDataLoader& loader = *Scene.loader;
  loader.StartLoaderThread();
  loader.StopLoaderThread();
  loader.StopLoaderThread();
  EXPECT_EQ(loader.State(), LoaderState::Stopped);
  EXPECT_THAT(log.Lines(), ElementsAre("*** エラー *** 既にHANDLE作成済み", "LibDataLoader 終了待ち",
                                       "LibDataLoader 終了"));

  SaveFile("a.kqp", WriteKqp(QuadModel()));
  EXPECT_FALSE(IsModel3Loaded(Model3_LoadSync("a.kqp"))) << "and nobody waits for a thread that has ended";
}

}  // namespace
}  // namespace kq::test
