/*
 * Makes the whole seed list in memory, each entry with the name of the target it is for. Models,
 * animations, pictures and sounds come first, then the hostile files, and at the end damaged
 * copies of seeds already in the list. Everything goes through one `SeedFolder`, whose order
 * matters: the copies are made from the first seed of a target, so whatever is added earliest for
 * it is what gets the large counts.
 */
#include "fuzz/seeds.h"

#include <cctype>
#include <filesystem>

#include "anim/formats/kqa.h"
#include "anim/formats/kqb.h"
#include "anim/formats/kqv.h"
#include "fuzz/samples.h"
#include "model/formats/kqp.h"
#include "support/writers/animation_writer.h"
#include "support/writers/hostile_writer.h"
#include "support/writers/import_writer.h"
#include "support/writers/kqp_writer.h"
#include "support/writers/model_builder.h"
#include "support/writers/picture_writer.h"
#include "support/writers/program_writer.h"
#include "support/writers/sound_writer.h"

namespace kq::fuzz {
namespace {

namespace fs = std::filesystem;
using test::FileBytes;

class SeedFolder {
 public:
  void Add(const std::string& target, FileBytes bytes) { seeds.push_back({target, std::move(bytes)}); }

  std::vector<Seed> seeds;
};

// The models differ in what they bring to the formats: an arm, a box with its submeshes filled, a
// grid with the vertex colour switch on, and a displaced grid.
std::vector<Model3> SampleModels() {
  Model3 box = test::BoxModel();
  test::FillSubMeshes(box);
  Model3 grid = test::GridModel(3, 2);
  grid.VertexColourSwitch = true;
  return {test::ArmModel(), std::move(box), std::move(grid), SampleDisplacedModel()};
}

void WriteModelSeeds(SeedFolder& seeds) {
  for (const Model3& model : SampleModels()) {
    // Four models in five versions make 20 seeds.
    for (const int version :
         {kKqpFirst, kKqpWithMotions, kKqpWithDisplacement, kKqpWithMaterialSwitches, kKqpWithSubMeshes}) {
      seeds.Add("kqp", test::WriteKqp(model, version));
    }
    for (const test::ImportFormat& format : test::ImportFormats()) {
      // `substr(1)` drops the dot and would throw for a format name without an extension. ".DXF"
      // becomes "DXF" here and "dxf" below, the name of the target.
      const std::string extension = fs::path(format.name).extension().string().substr(1);
      std::string target;
      for (const char c : extension) target += static_cast<char>(std::tolower(c));
      seeds.Add(target, format.write(model));
    }
  }
}

void WriteAnimationSeeds(SeedFolder& seeds) {
  MovieContent movie = SampleMovie();
  for (const int version : {kKqv2004050, kKqv2006000, kKqv2006060}) {
    movie.version = version;
    seeds.Add("kqv", test::WriteKqv(movie));
  }
  seeds.Add("kqv", test::WriteKqv(DefaultMovieContent()));
  Obj2 object = SampleCutOut();
  for (const int version : {kKqa2003000, kKqa2004000, kKqa2004050}) {
    object.version = version;
    seeds.Add("kqa", test::WriteKqa(object));
  }
  // Here the version is an argument of the writer, not a field of the content as with movies and
  // cut-outs.
  for (const int version : {kKqb2004000, kKqb2004020})
    seeds.Add("kqb", test::WriteKqb(SampleFigure(), version));
  seeds.Add("kqs", test::WriteKqs(SampleProgram()));
}

void WritePictureSeeds(SeedFolder& seeds) {
  const platform::Bitmap picture =
      test::PaintBitmap({3, 2}, [](int x, int y) { return x == y ? 0x80FF0000U : 0xFF000000U; });
  seeds.Add("kqi", test::WriteKqi(picture));
  // These formats share the one target that goes through the texture loader, while KQI and PSD
  // have readers and targets of their own.
  for (const auto write : {test::WriteBmp, test::WriteTga, test::WriteDds, test::WritePpm})
    seeds.Add("picture", write(picture));
  // Four files: three and four channels, each packed and not packed.
  for (const int channels : {3, 4}) {
    for (const bool packed : {false, true}) seeds.Add("psd", test::WritePsd(picture, channels, packed));
  }
}

void WriteSoundSeeds(SeedFolder& seeds) {
  // Eight bits with one channel, then the default depth with two. A hundredth of a second keeps
  // the seeds small.
  seeds.Add("wav", test::WriteWave({.seconds = 0.01, .left = test::Sine(440), .bits = 8}));
  seeds.Add("wav", test::WriteWave({.seconds = 0.01, .left = test::Sine(440), .right = test::Sine(220)}));
  const FileBytes midi = test::WriteMidi(
      {test::MidiTrack().Tempo(0, 140).Program(test::kRecorderProgram).Note(0, 1, test::kConcertAKey),
       test::MidiTrack(test::kDrumChannel).Control(0, 7, 100).Note(0.5, 0.25, 36).EndAt(2)});
  seeds.Add("midi", midi);
  seeds.Add("midi", test::WrapAsRmid(midi));
  // The first list is well-formed XML. The second mixes upper and lower case, leaves a value
  // without quotes and a tag unclosed, and refers to another list.
  for (const char* list : {
           R"(<asx version="3.0"><entry><ref href="a.wmv"/><ref href="b.wmv"/></entry></asx>)",
           "<ASX><Entry><Ref HREF=bare.mp3></Entry><entry><entryref href=\"other.asx\"/></entry></ASX>",
       }) {
    const std::string text = list;
    seeds.Add("asx", FileBytes(text.begin(), text.end()));
  }
}

// The first seed of each target that reads binary counts, with large counts written over its start.
void AddLargeCounts(SeedFolder& seeds) {
  // `first` points into `seeds.seeds`, which must not grow while it is in use, so the copies wait
  // here until the search is over.
  std::vector<Seed> claims;
  for (const char* target :
       {"kqp", "lwo", "mx", "kqa", "kqb", "kqv", "kqs", "kqi", "psd", "wav", "midi", "picture"}) {
    // For "kqp" this finds the arm in version `kKqpFirst`, and for "picture" the BMP file. A
    // target without seeds is passed over.
    const auto first = std::ranges::find(seeds.seeds, target, &Seed::target);
    if (first == seeds.seeds.end()) continue;
    for (FileBytes& copy : test::WithLargeCounts(first->bytes)) claims.push_back({target, std::move(copy)});
  }
  std::ranges::move(claims, std::back_inserter(seeds.seeds));
}

}  // namespace

// `AddLargeCounts` has to come last, as it finds only what is already in the list.
std::vector<Seed> WriteSeeds() {
  SeedFolder seeds;
  WriteModelSeeds(seeds);
  WriteAnimationSeeds(seeds);
  WritePictureSeeds(seeds);
  WriteSoundSeeds(seeds);
  for (test::HostileFile& file : test::WriteHostileFiles(true)) seeds.Add(file.target, std::move(file.bytes));
  AddLargeCounts(seeds);
  // A member of a local object is not moved by a plain `return`, so without `std::move` all seeds
  // would be copied.
  return std::move(seeds.seeds);
}

}  // namespace kq::fuzz
