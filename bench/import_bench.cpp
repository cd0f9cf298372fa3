/*
 * Times importing a 180 by 180 grid against a 90 by 90 one, with a benchmark for each import
 * format. Linear cost would give a ratio near 4, and the limit is 5.
 */
#include <malloc.h>

#include "figures.h"
#include "model/model_load.h"
#include "model/model_table.h"
#include "support/writers/import_writer.h"
#include "support/writers/model_builder.h"
#include "support/writers/temp_folder.h"

namespace kq::bench {
namespace {

using namespace kq::test;

// The larger grid is just within the capacity as triangles.
void ImportingFourTimesTheFaces(benchmark::State& state, const ImportFormat& format) {
  const TempFolder folder;
  const auto importing = [&](int side) -> Work {
    const std::string path = folder.Path() / std::to_string(side) / format.name;
    SaveFile(path, format.write(GridModel(side, side)));
    // The path and side are copied because they end with this call, before the returned work runs.
    return [&state, path, side] {
      const int id = Model3_Load(kNoModel, path);
      // This is a lower bound because a format may split the quads: 32,400 of them become 64,800
      // triangles.
      if (std::ssize(GetModel3(id)->faces) < side * side) state.SkipWithError("faces are missing");
      FreeModel3(id);
      malloc_trim(0);  // so that both start from fresh pages
    };
  };
  ReportRatio(state, 5, importing(180), importing(90));
}

// Initializing this constant does the registering, ahead of the run that main starts.
const bool kRegistered = [] {
  for (const ImportFormat& format : ImportFormats()) {
    const std::string name = "ImportingFourTimesTheFaces/" + format.name;
    benchmark::RegisterBenchmark(name.c_str(), ImportingFourTimesTheFaces, format)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
}  // namespace kq::bench
