// For each reader, the most memory that one load holds per byte of its file, over the fuzz targets' seeds
// and files that claim far more than they hold. What a load of an empty file holds is not counted.
#include <algorithm>
#include <map>

#include <malloc.h>

#include "allocations.h"
#include "anim/formats/kqv.h"
#include "anim/kqb_slots.h"
#include "anim/obj2_table.h"
#include "app/global_records.h"
#include "core/library_state.h"
#include "core/picture_formats.h"
#include "core/textures.h"
#include "figures.h"
#include "fuzz/seeds.h"
#include "media/asx_file.h"
#include "media/midi_file.h"
#include "media/wave_file.h"
#include "model/model_load.h"
#include "model/model_table.h"
#include "platform/window/dialogs.h"
#include "program/program_state.h"
#include "support/answering_dialogs.h"
#include "support/writers/hostile_writer.h"
#include "support/writers/temp_folder.h"

namespace kq::bench {
namespace {

using namespace kq::test;

// Loads a file by its full name, and keeps what it made until the next call.
using Load = std::function<void(const std::string& path, Bytes file)>;

struct Reader {
  std::string target;
  std::string name;  // as the file is saved
  Load load;
  // Pictures cost what their size claims, up to the largest texture, whatever the file's length.
  bool boundedByCapacity = false;
};

template <class Result>
std::optional<Result> kept;

std::vector<Reader> Readers() {
  const auto model = [](const std::string& target) {
    return Reader{target, "model." + target,
                  [](const std::string& name, Bytes) { FreeModel3(Model3_Load(kNoModel, name)); }};
  };
  std::vector<Reader> readers;
  for (const char* target : {"kqp", "rok", "mqo", "lwo", "dxf"}) readers.push_back(model(target));
  // A compressed .x reads as the text that it unfolds to, which keeps what the capacities and the reader's
  // limit of list entries hold, whatever the file's length, and the header of an mx file gives its groups, up
  // to the capacity, whether or not their names follow.
  for (const char* target : {"x", "mx"}) {
    readers.push_back(model(target));
    readers.back().boundedByCapacity = true;
  }
  readers.push_back({"kqa", "figure.kqa", [](const std::string& path, Bytes) {
                       Obj2_Load(KQ.DataFolder, std::filesystem::path(path).filename());
                     }});
  readers.push_back({"kqb", "figure.kqb", [](const std::string& name, Bytes) { LoadKQB(0, name); }});
  readers.push_back(
      {"kqv", "Movie.KQV", [](const std::string&, Bytes file) { kept<MovieContent> = ReadKqv(file); }});
  // A program's header declares its variables, routines and instructions, up to the capacities, whether or
  // not they follow.
  readers.push_back({"kqs", "Program.KQS",
                     [](const std::string& name, Bytes) {
                       AllocProgramState();
                       ClearProgram();
                       LoadProgramFile(name);
                     },
                     true});
  readers.push_back({"wav", "sound.wav", [](const std::string&, Bytes file) {
                       kept<WaveData>.emplace();
                       FillWaveData(*kept<WaveData>, file);
                     }});
  readers.push_back(
      {"midi", "music.mid", [](const std::string&, Bytes file) { kept<MidiSequence> = ReadMidiFile(file); }});
  readers.push_back({"asx", "list.asx",
                     [](const std::string&, Bytes file) { kept<std::vector<AsxEntry>> = ReadAsx(file); }});
  readers.push_back({"kqi", "picture.kqi",
                     [](const std::string&, Bytes file) { kept<ReservedBitmap> = ReadKqi(file); }, true});
  readers.push_back({"psd", "picture.psd",
                     [](const std::string&, Bytes file) {
                       const std::optional<PsdImage> image = LoadPsdImage(file);
                       if (image) kept<ReservedBitmap> = ToBitmap(*image);
                     },
                     true});
  readers.push_back({"picture", "picture.img",
                     [](const std::string& name, Bytes) { kept<LoadedTexture> = ImageLoad(name); }, true});
  return readers;
}

// Bytes held at the most while the load runs, and when it is done.
struct Held {
  size_t peak = 0;
  size_t kept = 0;
};

Held MeasureLoad(const Reader& reader, const std::filesystem::path& folder, const FileBytes& file) {
  const std::string path = folder / reader.name;
  SaveFile(path, file);
  KQ.DataFolder = folder;
  const HeapUse use = MeasureHeap([&] { reader.load(path, file); });
  RebuildGlobalRecords();
  kept<MovieContent>.reset();
  kept<WaveData>.reset();
  kept<MidiSequence>.reset();
  kept<std::vector<AsxEntry>>.reset();
  kept<ReservedBitmap>.reset();
  kept<LoadedTexture>.reset();
  malloc_trim(0);
  return {use.peak, use.kept};
}

struct Worst {
  double perByte = 0;
  size_t peak = 0;
  size_t bytes = 0;
};

// Made once, for the first benchmark that asks.
const std::vector<fuzz::Seed>& Files() {
  static const std::vector<fuzz::Seed> files = [] {
    std::vector<fuzz::Seed> all = fuzz::WriteSeeds();
    for (HostileFile& file : WriteHostileFiles(false)) all.push_back({file.target, std::move(file.bytes)});
    return all;
  }();
  return files;
}

void MemoryPerByteOfAFile(benchmark::State& state, const Reader& reader) {
  AnsweringDialogs dialogs;
  platform::SetDialogs(&dialogs);
  const TempFolder folder;
  std::filesystem::current_path(folder.Path());
  Worst worst;
  int files = 0;
  const Held empty = MeasureLoad(reader, folder.Path(), {});
  for (const fuzz::Seed& seed : Files()) {
    if (seed.target != reader.target) continue;
    ++files;
    const Held held = MeasureLoad(reader, folder.Path(), seed.bytes);
    const double perByte = static_cast<double>(held.peak - std::min(held.peak, empty.peak)) /
                           static_cast<double>(std::max<size_t>(seed.bytes.size(), 1));
    worst.peak = std::max(worst.peak, held.peak);
    if (perByte > worst.perByte) worst = {perByte, worst.peak, seed.bytes.size()};
  }
  platform::SetDialogs(nullptr);
  state.counters["most MB"] = static_cast<double>(worst.peak) / (1 << 20);
  state.counters["files"] = files;
  state.counters["worst file KB"] = static_cast<double>(worst.bytes) / 1024;
  state.counters["bytes per byte"] = worst.perByte;
  // A picture costs what its size claims, and a model what it unfolds to or what its header claims, up to
  // what the capacities allow: the figure is that most, against the budget.
  if (reader.boundedByCapacity) {
    ReportFigure(state, "MB at most", 2048, [&] { return static_cast<double>(worst.peak) / (1 << 20); });
  } else {
    ReportFigure(state, "bytes per byte", 64, [&] { return worst.perByte; });
  }
}

const bool kRegistered = [] {
  for (const Reader& reader : Readers()) {
    const std::string name = "MemoryPerByteOfAFile/" + reader.target;
    benchmark::RegisterBenchmark(name.c_str(), MemoryPerByteOfAFile, reader)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
}  // namespace kq::bench
