/*
 * Makes picture files of a few dozen bytes whose headers claim any size, and content that loads
 * many of them. WriteClaimingPictures builds one file of each format, and SaveClaimingPictures
 * spreads these over as many names as asked. The names then go to one of three builders, which
 * load the pictures through image tracks, a program or the textures of figures. The movies end
 * with a track for one more picture, `shown`, so there is something to look for once the rest has
 * been loaded.
 */
#include "support/writers/claim_writer.h"

#include "anim/kqb_model.h"
#include "support/writers/animation_writer.h"
#include "support/writers/temp_folder.h"

namespace kq::test {
namespace {

FileBytes Kqi(platform::Size size) {
  // The header is all there is; no pixel follows.
  return ByteWriter().Zeros(8).Int32(size.width).Int32(size.height).bytes;
}

FileBytes Psd(platform::Size size) {
  ByteWriter out;
  out.Raw(FileBytes{'8', 'B', 'P', 'S'}).BigEndian16(1).Zeros(6).BigEndian16(4);
  // Height comes before width here. The zeros after it are three empty sections and the mark for
  // uncompressed data, of which there is none.
  out.BigEndian32(size.height).BigEndian32(size.width).BigEndian16(8).BigEndian16(3);
  return out.BigEndian32(0).BigEndian32(0).BigEndian32(0).BigEndian16(0).bytes;
}

// One colour, and a picture that ends at once.
FileBytes Rle8Bmp(platform::Size size) {
  constexpr int kHeaders = 14 + 40 + 4;
  ByteWriter out;
  // The pixels start at 14 + 40 + 4 = 58, after both headers and one palette entry. The two bytes
  // 0 and 1 that end the picture make the file 60 bytes long.
  out.Raw(FileBytes{'B', 'M'}).Int32(kHeaders + 2).Int32(0).Int32(kHeaders);
  out.Int32(40).Int32(size.width).Int32(size.height).Int16(1).Int16(8).Int32(1).Int32(2);
  out.Int32(2835).Int32(2835).Int32(1).Int32(0).Int32(0xFF808080);
  return out.Byte(0).Byte(1).bytes;
}

// One run of 128 pixels of the many it claims.
FileBytes RleTga(platform::Size size) {
  ByteWriter out;
  out.Byte(0).Byte(0).Byte(10).Zeros(5).Int16(0).Int16(0).Int16(size.width).Int16(size.height).Byte(32);
  // In 0xFF the high bit marks a run and the low seven bits hold its length less one, 127 + 1 =
  // 128. One colour follows for all of them.
  return out.Byte(0x28).Byte(0xFF).Int32(0xFF808080).bytes;
}

FileBytes Png(platform::Size size) {
  ByteWriter out;
  out.Raw(FileBytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
  out.BigEndian32(13).Raw(FileBytes{'I', 'H', 'D', 'R'}).BigEndian32(size.width).BigEndian32(size.height);
  // The checksums here and below are written as 0 and not computed, so the file suits only a
  // reader that does not compare them.
  out.Byte(8).Byte(6).Byte(0).Byte(0).Byte(0).BigEndian32(0);
  // The start of a zlib stream that never ends.
  out.BigEndian32(4).Raw(FileBytes{'I', 'D', 'A', 'T'}).Raw(FileBytes{0x78, 0x9C, 0x63, 0x00}).BigEndian32(0);
  return out.BigEndian32(0).Raw(FileBytes{'I', 'E', 'N', 'D'}).BigEndian32(0).bytes;
}

FileBytes Dxt1Dds(platform::Size size) {
  constexpr int kCaps = 0x1007, kFourCc = 4;
  ByteWriter out;
  out.Raw(FileBytes{'D', 'D', 'S', ' '}).Int32(124).Int32(kCaps).Int32(size.height).Int32(size.width);
  // DXT1 packs 4 by 4 pixels into 8 bytes, half a byte each: 1024 by 1024 claims 524,288 bytes,
  // while one block follows. The product is formed as an int before it is halved and has to fit.
  out.Int32(size.width * size.height / 2).Int32(0).Int32(1).Zeros(44);
  out.Int32(32).Int32(kFourCc).Raw(FileBytes{'D', 'X', 'T', '1'}).Zeros(20);
  return out.Int32(0x1000).Zeros(16).Zeros(8).bytes;
}

}  // namespace

std::vector<ClaimingFile> WriteClaimingPictures(platform::Size size) {
  return {{"kqi", Kqi(size)},    {"psd", Psd(size)}, {"bmp", Rle8Bmp(size)},
          {"tga", RleTga(size)}, {"png", Png(size)}, {"dds", Dxt1Dds(size)}};
}

}  // namespace kq::test

namespace kq::test {

std::vector<std::string> SaveClaimingPictures(int count, platform::Size size) {
  const std::vector<ClaimingFile> kinds = WriteClaimingPictures(size);
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    // The kinds repeat every 6 files and the added byte every 256, so the contents stay distinct
    // for the first 768 files.
    const ClaimingFile& kind = kinds[i % kinds.size()];
    names.push_back("claims/" + std::to_string(i) + "." + kind.extension);
    FileBytes bytes = kind.bytes;
    bytes.push_back(static_cast<uint8_t>(i));  // no two alike
    SaveFile(names.back(), bytes);
  }
  return names;
}

MovieContent ImageTracksMovie(const std::vector<std::string>& pictures, const std::string& shown) {
  MovieContent movie{.frameCount = 60};
  for (const std::string& name : pictures) {
    // At a hundredth of their size the pictures are loaded and drawn but hardly cover the one in
    // the last track.
    movie.tracks.push_back({.keys = {{.position = {640, 360}, .scale = {0.01F, 0.01F}}}, .file = name});
  }
  movie.tracks.push_back({.keys = {{.position = {640, 360}}}, .file = shown});
  return movie;
}

Program PictureLoadingProgram(const std::vector<std::string>& pictures) {
  constexpr int kPerRoutine = 500;
  Program program;
  // Long lists are split into routines that call one another in a chain. 1200 pictures give
  // loads0, loads500 and loads1000, with 500, 500 and 200 loads.
  for (size_t first = 0; first < pictures.size(); first += kPerRoutine) {
    std::vector<Instruction> loads;
    for (size_t cell = first; cell < std::min(first + kPerRoutine, pictures.size()); ++cell) {
      loads.push_back({Opcode::PictureLoad, {static_cast<float>(cell)}, pictures[cell]});
    }
    if (!program.routines.empty()) {
      // The next routine is not added yet, so the present size is the number it will get.
      program.routines.back().instructions.push_back(
          {Opcode::Call, {static_cast<float>(program.routines.size())}});
    }
    program.routines.push_back({"loads" + std::to_string(first), loads});
  }
  // Needs at least one picture, since without any there is no last routine.
  std::vector<Instruction>& last = program.routines.back().instructions;
  // Taken before the insertion, while the size is still the index of the coming Print. With 1200
  // pictures the final Call gets {2, 200}, so the loop repeats the Print and the wait but not the
  // loads.
  const auto loop = static_cast<float>(last.size());
  const auto routine = static_cast<float>(program.routines.size() - 1);
  last.insert(last.end(),
              {{Opcode::Print, {0, 0}, "■"}, {Opcode::WaitFrame}, {Opcode::Call, {routine, loop}}});
  return program;
}

MovieContent FiguresMovie(const std::vector<std::string>& pictures, const std::string& shown) {
  MovieContent movie{.frameCount = 60};
  for (size_t i = 0; i < pictures.size(); ++i) {
    KQBModel figure;
    // The figure has a texture and no mesh. `used` must be set, or WriteKqb leaves the name out.
    // The names start from the content folder and the figure lies one level down, hence the "../".
    figure.textures = {{.used = true, .name = "../" + pictures[i]}};
    const std::string file = std::to_string(i) + ".kqb";
    SaveFile("figures/" + file, WriteKqb(figure));
    movie.tracks.push_back({.kind = TrackKind::BoneModel2D,
                            .keys = {{.position = {640, 360}}},
                            .folder = "figures",
                            .file = file});
  }
  movie.tracks.push_back({.keys = {{.position = {640, 360}}}, .file = shown});
  return movie;
}

}  // namespace kq::test
