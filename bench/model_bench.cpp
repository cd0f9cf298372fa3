/*
 * Measures models at work: how load time grows with the face count, two-bone skinning against a
 * plain loop, the allocations of a per-frame update, and the size of an empty model. The load
 * benchmarks share ReportLoadGrowth, which saves a large and a small grid and times loading,
 * updating and freeing each. The allocation figures come from MeasureAllocations, so they cover
 * operator new on the calling thread alone.
 */
#include <algorithm>
#include <filesystem>
#include <random>

#include <malloc.h>

#include "allocations.h"
#include "figures.h"
#include "model/model_load.h"
#include "model/model_table.h"
#include "model/model_update.h"
#include "model/skinning.h"
#include "support/writers/kqp_writer.h"
#include "support/writers/model_builder.h"
#include "support/writers/picture_writer.h"
#include "support/writers/temp_folder.h"

namespace kq::bench {
namespace {

using namespace kq::test;

// Compares a grid with one of a quarter of its faces.
void ReportLoadGrowth(benchmark::State& state, RenderMode mode, int columns, int rows, int passes) {
  const TempFolder folder;
  SaveFile(folder.Path() / "h.kqi", WriteKqi(PaintBitmap({64, 64}, [](int x, int y) { return x * y; })));
  const auto loading = [&](const std::string& name, Model3 model) -> Work {
    model.subdivisionPasses = passes;
    if (mode == RenderMode::Displaced) model.displacementTexture = AddTexture(model, "h.kqi");
    SaveFile(folder.Path() / name, WriteKqp(model));
    return [&, name] {
      const int id = Model3_Create();
      GetModel3(id)->folder = folder.Path();
      Model3_Load(id, folder.Path() / name);
      UpdateModelsPerFrame();
      // A load that ends in another mode has done different work, so its time would not be
      // comparable.
      if (GetModel3(id)->RenderMode != mode) state.SkipWithError("the mesh was not built");
      FreeModel3(id);
      // Both start from fresh pages. Left alone, the heap may keep those of the small model only.
      malloc_trim(0);
    };
  };
  // Halving both sides quarters the faces: 260 by 250 is 65,000 against 130 by 125, which is
  // 16,250. The limit of 5 leaves a quarter above linear growth.
  ReportRatio(state, 5, loading("large.kqp", GridModel(columns, rows)),
              loading("small.kqp", GridModel(columns / 2, rows / 2)));
}

void LoadingFourTimesTheFacesInMode3(benchmark::State& state) {
  ReportLoadGrowth(state, RenderMode::IndexedBuffers, 260, 250, 0);
}
KQ_FIGURE(LoadingFourTimesTheFacesInMode3);

void LoadingFourTimesTheFacesInMode8(benchmark::State& state) {
  ReportLoadGrowth(state, RenderMode::Displaced, 260, 250, 0);
}
KQ_FIGURE(LoadingFourTimesTheFacesInMode8);

void LoadingFourTimesTheFacesInMode8Subdivided(benchmark::State& state) {
  // Each pass makes four quads of one, so two passes turn 3,136 faces into 50,176, and the small
  // model's 784 into 12,544.
  ReportLoadGrowth(state, RenderMode::Displaced, 56, 56, 2);
}
KQ_FIGURE(LoadingFourTimesTheFacesInMode8Subdivided);

struct SkinningJob {
  std::vector<BoneMatrixSet> bones;
  std::vector<Vector3> positions;
  std::vector<VertexSkin> skins;
};

SkinningJob RandomJob(int boneCount, int vertexCount) {
  // The default seed is fixed, so a given build skins the same job on each run.
  std::minstd_rand random;
  // Staying off 0 and 1 makes both bones count for each vertex, and keeps the random axis below
  // from having no length to normalize.
  std::uniform_real_distribution<float> share(0.01f, 0.99f);
  const auto point = [&] { return Vector3{share(random), share(random), share(random)} * 10; };
  const auto bone = [&] { return static_cast<uint8_t>(random() % boneCount); };
  SkinningJob job;
  for (int i = 0; i < boneCount; ++i) {
    const Quaternion turn = Turn(Vec3Normalize(point()), 360 * share(random));
    job.bones.push_back({ComposeTransformQuat(point(), turn, {1, 1, 1}), MatrixTranslation(point())});
  }
  for (int i = 0; i < vertexCount; ++i) {
    job.positions.push_back(point());
    job.skins.push_back({.bone0 = bone(), .bone1 = bone(), .weight = share(random)});
  }
  return job;
}

void SkinPlainly(const SkinningJob& job, std::vector<Vector3>& skinned) {
  for (size_t i = 0; i < job.positions.size(); ++i) {
    const VertexSkin& skin = job.skins[i];
    const BoneMatrixSet &first = job.bones[skin.bone0], &second = job.bones[skin.bone1];
    const Vector3 p0 = TransformPoint(job.positions[i] - first.pivot.Translation(), first.pose);
    const Vector3 p1 = TransformPoint(job.positions[i] - second.pivot.Translation(), second.pose);
    // The weight is the first bone's share: at 0.75 the result lies a quarter of the way from p0
    // to p1.
    skinned[i] = p0 + (p1 - p0) * (1 - skin.weight);
  }
}

void TwoBoneSkinningAgainstAPlainLoop(benchmark::State& state) {
  const SkinningJob job = RandomJob(64, 100000);
  std::vector<Vector3> fast(job.positions.size()), plain(job.positions.size());
  ReportRatio(
      state, 0.8, [&] { SkinPalette(job.bones).Skin(job.positions, job.skins, UnblendedBone::First, fast); },
      [&] { SkinPlainly(job, plain); }, 101);
  // Rounding may differ between the two, so they are compared by distance instead of for equality.
  // A NaN fails the comparison as well.
  if (!std::ranges::equal(fast, plain, [](Vector3 a, Vector3 b) { return Length(a - b) < 2e-5f; })) {
    state.SkipWithError("the two disagree");
  }
}
KQ_FIGURE(TwoBoneSkinningAgainstAPlainLoop);

void AllocationsOfPosingAndSkinningInEveryMode(benchmark::State& state) {
  ReportFigure(state, "allocations", 0, [] {
    Model3 model = ArmModel();
    model.animate = model.outline = true;
    for (int mode = 0; mode <= static_cast<int>(RenderMode::IndexedArrays); ++mode) {
      model.RenderMode = static_cast<RenderMode>(mode);
      // Preparing comes before the measurement, which resets the tally, so what it allocates is
      // not counted.
      PrepareRenderMode(*GetModel3(AddModel3(model)));
    }
    return MeasureAllocations(UpdateModelsPerFrame).count;
  });
}
KQ_FIGURE(AllocationsOfPosingAndSkinningInEveryMode);

void SizeOfAnEmptyModel(benchmark::State& state) {
  // Adds the size of a table slot to the bytes that creating a model requests from operator new.
  ReportFigure(state, "KB", 200,
               [] { return (sizeof(Model3Table::Slot) + MeasureAllocations(Model3_Create).bytes) / 1024.0; });
}
KQ_FIGURE(SizeOfAnEmptyModel);

}  // namespace
}  // namespace kq::bench
