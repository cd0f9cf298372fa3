/*
 * Measures whole frames and the building of draw lists with frame pacing turned off. StartUnpaced
 * comes first in each benchmark, since it initializes the library and sets the camera, light and
 * fade; models then become objects in the scene, and DrawFrame updates, renders and presents them.
 */
#include "allocations.h"
#include "anim/movie_record.h"
#include "app/display_device.h"
#include "app/lib_init.h"
#include "core/camera.h"
#include "core/light.h"
#include "figures.h"
#include "model/model_load.h"
#include "model/model_table.h"
#include "model/model_update.h"
#include "model/objects.h"
#include "render/frame.h"
#include "render/scene_renderer.h"
#include "support/writers/model_builder.h"

namespace kq::bench {
namespace {

void StartUnpaced() {
  LibInit({});
  V_SyncSet(false);
  SetCameraEye({0, 0, -37.5f});
  SetLightPosition({-500, 500, -500});
  SetFadeLevel(1);
}

int Place(Model3 model) { return ObjectGet(ObjectCreate())->modelId = AddModel3(std::move(model)); }

void DrawFrame() {
  UpdateModelsPerFrame();
  RenderFrame();
  KQ.device->Present();
}

void FrameAgainstDrawingItsBufferDirectly(benchmark::State& state) {
  StartUnpaced();
  Model3 model;
  test::AddGrid(model, {}, {40, 24}, 250, 130);
  const int id = Place(std::move(model));
  // Drawn once untimed, so that first-frame work stays out of the ratio and the group's buffers
  // can be read below.
  DrawFrame();
  const GroupBuffers buffers = GetModel3RenderData(id)->groupBuffers[0];
  ReportRatio(
      state, 1.15, DrawFrame,
      [&] {
        platform::Device& device = *KQ.device;
        device.Clear({0, 1});
        device.SetFVF(MeshVertex::kFvf);
        device.SetStreamSource(buffers.vertices, sizeof(MeshVertex));
        device.SetIndices(buffers.indexes);
        // The call takes a number of triangles, so 195,000 indexes would be passed as 65,000.
        device.DrawIndexedPrimitive(platform::PrimitiveType::TriangleList, 0, buffers.count / 3);
        device.Present();
      },
      61);
}
KQ_FIGURE(FrameAgainstDrawingItsBufferDirectly);

// The driver allocates as it likes, but not through `operator new` once its shaders are compiled.
void AllocationsOfASteadyFrame(benchmark::State& state) {
  StartUnpaced();
  for (const RenderMode mode : {RenderMode::Faces, RenderMode::IndexedBuffers}) {
    Model3 model = test::ArmModel();
    model.RenderMode = mode;
    model.animate = model.outline = true;
    model.ShadowKind = mode == RenderMode::Faces ? ShadowKind::Blob : ShadowKind::Planar;
    model.groups[0].colour.a = 200;
    Place(std::move(model));
  }
  KQ.Movie->loaded = true;
  KQ.Movie->captions = {"", "字幕は毎フレーム別の大きさで描かれます"};
  KQ.Movie->tracks = {{.kind = TrackKind::Caption, .keys = {{.value = 1}}}};
  const auto frame = [] {
    // Longer than the 15 bytes that a libstdc++ string holds in place, so copying it into a new
    // string would show as an allocation.
    PrintText(10, 10, "これは十五バイトよりも長い一行です");
    DrawFrame();
  };
  // Three frames go unmeasured, to let first-use allocations and shader compilation pass.
  for (int i = 0; i < 3; ++i) frame();
  ReportFigure(state, "allocations", 0, [&] { return static_cast<double>(MeasureAllocations(frame).count); });
}
KQ_FIGURE(AllocationsOfASteadyFrame);

void SortingFourTimesTheTranslucentGroups(benchmark::State& state) {
  StartUnpaced();
  Model3 model;
  for (int group = 0; group < kMaxGroups; ++group) {
    // Scatters the depths so that the groups do not arrive in sorted order: the first four lie at
    // 0, 37, 74 and 10.
    test::AddGrid(model, {0, 0, static_cast<float>(group * 37 % 101)}, {1, 1}, 1, 1, {.group = group});
    model.groups[group].colour.a = 128;
  }
  const int id = AddModel3(std::move(model));
  for (int i = 0; i < 256; ++i) ObjectGet(ObjectCreate())->modelId = id;
  const auto sortWith = [](int objects) {
    // Hidden objects stay in the table, so both timings walk all 256 and differ in how many are
    // visible.
    for (int i = 0; i < ObjectCount(); ++i) ObjectGet(i)->visible = i < objects;
    BuildDrawLists();
  };
  // For 256 entries against 64, n log n gives 4 * 8 / 6, about 5.3, and longer lists come nearer
  // to 4. Quadratic sorting would approach 16.
  ReportRatio(
      state, 5.5, [&] { sortWith(256); }, [&] { sortWith(64); });
}
KQ_FIGURE(SortingFourTimesTheTranslucentGroups);

}  // namespace
}  // namespace kq::bench
