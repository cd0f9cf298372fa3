// Models against the memory budget.
#include "model/memory.h"

#include <atomic>

#include <malloc.h>

#include "core/library_state.h"
#include "model/formats/x.h"
#include "model/loader.h"
#include "model_fixture.h"
#include "platform/system/allocator.h"
#include "platform/system/memory_budget.h"
#include "support/peak_resident.h"
#include "support/writers/kqp_writer.h"
#include "support/writers/x_writer.h"

// The model tests are linked with every call of malloc_trim wrapped (tests/CMakeLists.txt), so that they can
// tell when the player hands freed memory back.
namespace {
std::atomic<uint64_t> handedBack = 0;
}  // namespace

// NOLINTBEGIN(bugprone-reserved-identifier, cert-dcl37-c, cert-dcl51-cpp): the linker's names
extern "C" int __real_malloc_trim(size_t pad);
extern "C" int __wrap_malloc_trim(size_t pad) {
  ++handedBack;
  return __real_malloc_trim(pad);
}
// NOLINTEND(bugprone-reserved-identifier, cert-dcl37-c, cert-dcl51-cpp)

namespace kq::test {
namespace {

using platform::MemoryInUse;

// Every face a quad of its own, so that both capacities are reached.
Model3 FullModel() {
  Model3 model;
  for (int face = 0; face < PolygonCapacity; ++face) {
    const int column = face % 256, row = face / 256;
    Model3Face& added = model.faces.emplace_back();
    added.cornerCount = 4;
    for (int corner = 0; corner < 4; ++corner) {
      const auto index = static_cast<int>(model.positions.size());
      model.positions.push_back(
          {static_cast<float>(column + (corner & 1)), static_cast<float>(row + (corner >> 1)), 0});
      model.uvs.push_back({static_cast<float>(corner & 1), static_cast<float>(corner >> 1)});
      model.skins.push_back(BoundTo(0));
      added.corners[corner] = {.position = index, .uv = index};
    }
  }
  return model;
}

class ModelMemory : public LibraryTest {
 protected:
  ~ModelMemory() override { platform::SetMemoryBudget(platform::DefaultMemoryBudget()); }

  const size_t idle = MemoryInUse();
};

TEST_F(ModelMemory, AModelAtTheFullCapacitiesLoadsAndHoldsItsShareUntilItIsFreed) {
  SaveFile("full.kqp", WriteKqp(FullModel()));
  const int id = Model3_LoadSync("full.kqp");
  ASSERT_TRUE(IsModel3Loaded(id));
  const Model3& model = *GetModel3(id);
  EXPECT_EQ(model.positions.size(), VertexCapacity);
  EXPECT_EQ(model.faces.size(), PolygonCapacity);
  const size_t held = HeldBytes(model);
  EXPECT_EQ(MemoryInUse(), idle + held);

  UpdateModelsPerFrame();
  EXPECT_EQ(model.RenderMode, RenderMode::IndexedBuffers);
  EXPECT_GT(MemoryInUse(), idle + held + MeshBytes(DataOf(model)));
  ResetModel3Table();
  EXPECT_EQ(MemoryInUse(), idle);
}

// A program may ask for such a model at every slice: its release, which frees nothing, hands nothing back.
TEST_F(ModelMemory, AModelThatTheBudgetCannotSpareFailsAsAMissingFileDoes) {
  SaveFile("grid.kqp", WriteKqp(GridModel(100, 100)));
  platform::SetMemoryBudget(idle + 100'000);
  for (int slice = 0; slice < 3; ++slice) {
    const int id = Model3_LoadSync("grid.kqp");
    EXPECT_FALSE(IsModel3Loaded(id));
    EXPECT_THAT(log.Lines(), Contains(testing::EndsWith("grid.kqp を開くことができませんでした。")));
    const uint64_t returns = handedBack.load();
    ReleasePendingModel3();
    EXPECT_EQ(GetModel3(id), nullptr);
    EXPECT_EQ(MemoryInUse(), idle);
    EXPECT_EQ(handedBack.load(), returns);
  }
}

// The allocator of a sanitizer keeps freed memory by its own rules.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
TEST_F(ModelMemory, WhatAReleasedModelHeldLeavesTheResidentMemory) {
  // Some 80 MB of keys in blocks of some kilobytes each, which the allocator keeps in the loader thread's
  // heap.
  Model3 motion;
  for (int bone = 2; bone < kMaxBones; ++bone) AddBone(motion, bone - 1, {});
  for (int added = 1; added < 16; ++added) AddMotion(motion, {});
  for (Model3Bone& bone : motion.bones) bone.tracks.assign(motion.motions.size(), BoneTrack(900));
  SaveFile("motion.kqp", WriteKqp(motion));
  SaveFile("grid.kqp", WriteKqp(GridModel(10, 10)));
  const int released = Model3_LoadSync("motion.kqp");
  // Loaded after it, so that its blocks lie past those of the first.
  const int kept = Model3_LoadSync("grid.kqp");
  ASSERT_TRUE(IsModel3Loaded(released) && IsModel3Loaded(kept));
  const size_t held = HeldBytes(*GetModel3(released));
  const size_t loaded = Resident();

  const uint64_t returns = handedBack.load();
  RequestModel3Release(released);
  ReleasePendingModel3();
  EXPECT_GT(loaded, Resident() + held / 2);
  EXPECT_EQ(handedBack.load(), returns + 1);
}
#endif

TEST_F(ModelMemory, AMeshThatTheBudgetCannotSpareLeavesTheModelDrawnFromItsFaces) {
  SaveFile("grid.kqp", WriteKqp(GridModel(100, 100)));
  const int id = Model3_LoadSync("grid.kqp");
  ASSERT_TRUE(IsModel3Loaded(id));
  platform::SetMemoryBudget(MemoryInUse());
  UpdateModelsPerFrame();
  const Model3& model = *GetModel3(id);
  EXPECT_EQ(model.RenderMode, RenderMode::Faces);
  EXPECT_FALSE(DataOf(model).IndexedBufferMesh);
  EXPECT_THAT(DataOf(model).groupBuffers, Each(testing::Field(&GroupBuffers::vertices, nullptr)));
}

// What reading a file that is already in memory holds at the most, beyond what was resident before.
size_t PeakOfReadingX(const FileBytes& file) {
  malloc_trim(0);
  ResetPeakResident();
  const size_t before = Resident();
  Model3 model;
  EXPECT_EQ(ReadX(file, model), 60'000U);
  return PeakResident() - before;
}

// A compressed body is inflated as it is read, a few blocks at a time: reading it holds no more than reading
// its text, where the whole of it would be some 80 MB more.
TEST_F(ModelMemory, AHugeCompressedXCostsNoMoreThanItsText) {
  constexpr size_t kMiB = size_t{1} << 20;
  const FileBytes text = WriteLargeX(5'000'000, 60'000);
  const FileBytes packed = WriteLargeX(5'000'000, 60'000, {.compressed = true});
  const size_t ofText = PeakOfReadingX(text);
  const size_t ofPacked = PeakOfReadingX(packed);
  RecordProperty("TextPeakMiB", std::to_string(ofText / kMiB));
  RecordProperty("CompressedPeakMiB", std::to_string(ofPacked / kMiB));
  EXPECT_LT(ofPacked, ofText + 8 * kMiB) << text.size() / kMiB << " MiB of text";
}

}  // namespace
}  // namespace kq::test
