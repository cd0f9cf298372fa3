/*
 * Builds model, picture, sound, playlist and effect files whose counts lie at or past what a
 * reader should accept, mostly with very little data behind them. Some are put together by hand as
 * text or with ByteWriter; others fill a Model3 and leave the encoding to WriteX or WriteKqp.
 * WriteHostileFiles() gathers them into one list under their targets and filters it by size.
 * WithLargeCounts() works the other way, overwriting parts of a file that it is given. Nothing
 * here is saved to disk, and the functions share no state.
 */
#include "support/writers/hostile_writer.h"

#include <string>

#include <zlib.h>

#include "core/library_state.h"
#include "core/strings.h"
#include "model/formats/kqp.h"
#include "model/model3.h"
#include "platform/system/file_system.h"
#include "support/writers/kqp_writer.h"
#include "support/writers/model_builder.h"
#include "support/writers/sound_writer.h"
#include "support/writers/x_writer.h"

namespace kq::test {
namespace {

// 2,097,152 bytes; WriteHostileFiles() drops what is larger when asked for the small set.
constexpr size_t kSmallBytes = 2 << 20;

std::string Repeated(std::string_view text, size_t times) {
  std::string result;
  result.reserve(text.size() * times);
  for (size_t i = 0; i < times; ++i) result += text;
  return result;
}

FileBytes TextBytes(std::string_view text) { return {text.begin(), text.end()}; }

// Many meshes, each of them within the capacity, that together are far beyond it.
FileBytes XOfManyMeshes(int meshes, size_t vertices, XForm form) {
  // The last vertex is written apart because it ends the list with ";;" where the others end in
  // ",". The face uses vertices 0 to 2, so `vertices` must be at least 3; at 0, the unsigned
  // `vertices - 1` would wrap to a huge repeat count.
  const std::string mesh =
      StringPrintf("Mesh { %zu;", vertices) + Repeated("0;0;0;,", vertices - 1) + "0;0;0;; 1; 3;0,1,2;; }";
  return WrapXBody(TextBytes(Repeated(mesh, meshes)), form);
}

// One mesh of `vertices` vertices, all at the origin, and a triangle.
FileBytes XOfManyVertices(size_t vertices, XForm form) { return XOfManyMeshes(1, vertices, form); }

// A triangle among vertices past the capacity, in the binary form, compressed.
FileBytes BinaryXOfManyVertices(size_t vertices) {
  Model3 model;
  AddFace(model, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  model.normals.clear();
  // The face keeps its three corners, and the positions added here belong to no face.
  model.positions.resize(vertices);
  return WriteX(model, {.binary = true, .compressed = true});
}

}  // namespace

FileBytes XOfLongTokens(XForm form) {
  // The name appears twice, on the mesh and in the frame's reference to it, so a reader has to put
  // together the same 40,000 characters both times for the frame to find its mesh.
  const std::string name(40000, 'N');
  const std::string text = "Mesh " + name + " { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; Note { \"" +
                           std::string(40000, 's') + "\"; } // " + std::string(40000, 'c') + "\n }" +
                           " Frame { FrameTransformMatrix { 2,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; } { " +
                           name + " } }";
  // Only the choice of compression is taken from `form`: the body is text, so a binary header
  // would not fit it.
  return WrapXBody(TextBytes(text), {.compressed = form.compressed});
}

// Packs one block of spaces and repeats it, so each block adds 65535 bytes to the inflated size
// but only its packed bytes and six more to the file.
FileBytes XOfInflatingBlocks(int blocks) {
  constexpr int kBlockBytes = 65535;
  const std::string spaces(kBlockBytes, ' ');
  uLongf packedBytes = compressBound(kBlockBytes);
  std::vector<Bytef> packed(packedBytes);
  z_stream stream{};
  // Negative window bits give raw deflate data without a zlib header, as the blocks carry their
  // own "CK" mark.
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(spaces.data()));
  stream.avail_in = kBlockBytes;
  stream.next_out = packed.data();
  stream.avail_out = packedBytes;
  deflate(&stream, Z_FINISH);
  // The buffer was sized for the worst case; cutting it to what deflate wrote keeps the size in
  // each block's header true.
  packed.resize(stream.total_out);
  deflateEnd(&stream);

  ByteWriter out;
  // The product is taken in 64 bits because it can pass the range of int: 1100 blocks claim
  // 72,088,500 bytes, but 40,000 would claim 2,621,400,000.
  out.Text("xof 0303tzip0032").Int32(int64_t{blocks} * kBlockBytes);
  for (int i = 0; i < blocks; ++i) {
    // The inflated size comes first, and 65535 is the most that its 16 bits can hold. The packed
    // size counts the two bytes of "CK" as well.
    out.Int16(kBlockBytes).Int16(std::ssize(packed) + 2).Text("CK").Raw(packed);
  }
  return out.bytes;
}

namespace {

// Faces past the capacity on three vertices, in two materials by turns, in the binary form, compressed.
FileBytes XOfInterleavedFaces(int faces) {
  Model3 model;
  AddFace(model, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  model.normals.clear();
  SetGroupCount(model, 2);
  model.faces.resize(faces, model.faces[0]);
  // The copies all start in the first face's group; moving the odd ones gives 0, 1, 0, 1 and so
  // on, so no two neighbouring faces share a material.
  for (int face = 1; face < faces; face += 2) model.faces[face].group = 1;
  return WriteX(model, {.binary = true, .compressed = true});
}

// Counts at the model's limits, with as few bytes behind them as the version allows.
FileBytes KqpOfManyTracks(int version, int groups, int motions, int bones) {
  Model3 model = BoxModel();
  SetGroupCount(model, groups);
  AppendDefaultMotions(model.motions, motions);
  SetBoneCount(model, bones);
  // The counts multiply: each bone gets a track for each motion, and below each motion gets one
  // for each group. 256 groups and 4096 motions make 1,048,576 group tracks.
  for (Model3Bone& bone : model.bones) bone.tracks.assign(motions, {});
  for (Model3Motion& motion : model.motions) motion.groupTracks.assign(groups, {});
  return WriteKqp(model, version);
}

FileBytes KqpOfManyDefaultKeys() {
  Model3 model = BoxModel();
  SetBoneCount(model, kMaxBones);
  // Replaces each bone's tracks with a single one of 1024 keys, all left at their defaults.
  for (Model3Bone& bone : model.bones) bone.tracks = {BoneTrack(1024)};
  return WriteKqp(model, kKqpFirst);
}

// A triangle of three points and edges, drawn `faces` times.
FileBytes RokOfManyFaces(int faces) {
  std::string text = "POINT\r\n";
  for (int point = 1; point <= 3; ++point) {
    // The comparisons print as 0 or 1 and place the points at (0, 0, 0), (1, 0, 0) and (0, 1, 0).
    text += StringPrintf("%d\r\n0\r\n0\r\n0\r\n0\r\n%d\r\n%d\r\n0\r\n", point, point == 2, point == 3);
  }
  text += "LINE0\r\n1\r\n2\r\n0\r\n0\r\n2\r\n3\r\n0\r\n0\r\n3\r\n1\r\n0\r\n0\r\nFACE0\r\n";
  // A face is its corner count, its material, its own number and its edges. All faces name the
  // same edges 1, 2 and 3, so only these few lines are repeated for each.
  for (int face = 1; face <= faces; ++face) text += StringPrintf("3\r\n1\r\n%d\r\n1\r\n2\r\n3\r\n", face);
  text +=
      "END00\r\nPALC0\r\n13\r\n0\r\n" + Repeated("255\r\n0\r\n0\r\n255\r\n0\r\n0\r\n0\r\n", 13) + "ENDP0\r\n";
  return TextBytes(text);
}

// A data chunk that claims most of four gigabytes, behind a format of 8-bit mono.
FileBytes WaveOfClaimedSamples() {
  ByteWriter format;
  // PCM, one channel, 22050 samples a second and as many bytes, one byte a sample, 8 bits.
  format.Int16(1).Int16(1).Int32(22050).Int32(22050).Int16(1).Int16(8);
  ByteWriter out;
  out.Text("RIFF").Int32(0).Text("WAVE").Text("fmt ").Int32(16).Raw(format.bytes);
  // Claims 4,294,967,280 bytes and has 64 behind it.
  out.Text("data").Int32(0xFFFFFFF0).Zeros(64);
  return out.bytes;
}

// The largest picture that a texture may be, in a few bytes of each kind.
std::vector<FileBytes> PicturesOfClaimedSize() {
  // 33,554,432 pixels, which take 128 MiB at four bytes each.
  constexpr int kWidth = 8192, kHeight = 4096;
  std::vector<FileBytes> pictures;
  ByteWriter bmp;  // RLE8: one run, then the end of the picture
  // The pixels start after 14 bytes of file header, 40 of picture header and 256 palette entries
  // of four bytes.
  bmp.Text("BM").Int32(0).Int32(0).Int32(54 + 1024);
  bmp.Int32(40).Int32(kWidth).Int32(kHeight).Int16(1).Int16(8).Int32(1).Int32(0).Int32(0).Int32(0);
  // 255 and 1 are a run of 255 pixels of colour 1; 0 and 1 end the picture.
  bmp.Int32(256).Int32(0).Zeros(1024).Byte(255).Byte(1).Byte(0).Byte(1);
  pictures.push_back(bmp.bytes);
  ByteWriter tga;  // run-length, one packet of 128 pixels
  tga.Byte(0).Byte(0).Byte(10).Zeros(5).Int16(0).Int16(0).Int16(kWidth).Int16(kHeight).Byte(32).Byte(8);
  // The high bit marks a run and the low seven hold its length less one, so 0xFF repeats the
  // colour 128 times.
  tga.Byte(0xFF).Int32(0xFF0000FF);
  pictures.push_back(tga.bytes);
  ByteWriter dds;  // DXT1, with one block of the millions that it claims
  // DXT1 packs 16 pixels in 8 bytes, half a byte a pixel, so the claimed size is 16,777,216 bytes.
  dds.Text("DDS ").Int32(124).Int32(0x1007).Int32(kHeight).Int32(kWidth).Int32(kWidth * kHeight / 2);
  dds.Int32(0).Int32(1).Zeros(44).Int32(32).Int32(4).Text("DXT1").Zeros(20).Int32(0x1000).Zeros(16);
  dds.Zeros(8);
  pictures.push_back(dds.bytes);
  // Three bytes a pixel, so the 48 bytes hold 16 pixels.
  pictures.push_back(TextBytes(StringPrintf("P6\n%d %d\n255\n", kWidth, kHeight) + std::string(48, '\x7F')));
  ByteWriter png;  // a header and the start of the pixels
  const auto chunk = [&](std::string_view type, const FileBytes& data) {
    png.BigEndian32(std::ssize(data)).Text(type).Raw(data);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type.data()), type.size());
    crc = crc32(crc, data.data(), data.size());
    png.BigEndian32(crc);
  };
  png.Raw(TextBytes("\x89PNG\r\n\x1A\n"));
  // 8 bits a channel and colour type 6, which is RGBA.
  chunk("IHDR", ByteWriter().BigEndian32(kWidth).BigEndian32(kHeight).Byte(8).Byte(6).Zeros(3).bytes);
  // One row takes a filter byte and 8192 pixels of four bytes, 32,769 in all, so these 4096 bytes
  // end within the first row.
  const FileBytes zeros(4096);
  FileBytes packed(compressBound(zeros.size()));
  uLongf packedBytes = packed.size();
  compress(packed.data(), &packedBytes, zeros.data(), zeros.size());
  packed.resize(packedBytes);
  chunk("IDAT", packed);
  chunk("IEND", {});
  pictures.push_back(png.bytes);
  return pictures;
}

// Counts at the limit of an object and past it, with one entry behind each.
FileBytes MqoOfClaimedCounts(int vertices, int faces) {
  // The face's second corner is the last vertex claimed: for 160,000 vertices it is 159,999,
  // within the count but far past the one vertex that is there.
  return TextBytes(StringPrintf(
      "Metasequoia Document\r\nFormat Text Ver 1.0\r\nMaterial 1 {\r\n\t\"m\" col(1 1 1 1)\r\n}\r\n"
      "Object \"o\" {\r\n\tvertex %d {\r\n\t\t0 0 0\r\n\t}\r\n\tface %d {\r\n\t\t3 V(0 %d 1) M(0)\r\n"
      "\t}\r\n}\r\nEof\r\n",
      vertices, faces, vertices - 1));
}

// One face that gives its corners again and again.
FileBytes DxfOfRepeatedCorners(int repeats) {
  std::string text = "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\n3DFACE\r\n8\r\nlayer\r\n";
  // Codes 10, 20 and 30 give the first corner and 11, 21 and 31 the second. No code 0 comes
  // between the repeats, so they all belong to the same face.
  text += Repeated("10\r\n1\r\n20\r\n2\r\n30\r\n3\r\n11\r\n4\r\n21\r\n5\r\n31\r\n6\r\n", repeats);
  return TextBytes(text + "0\r\nENDSEC\r\n0\r\nEOF\r\n");
}

FileBytes AsxOfManyReferences(int entries, int references) {
  // The counts multiply: 200 entries of 200 references are 40,000 references.
  const std::string entry = "<entry>" + Repeated("<ref href=\"a.wmv\"/>", references) + "</entry>";
  return TextBytes("<asx version=\"3.0\">" + Repeated(entry, entries) + "</asx>");
}

FileBytes EffectOfClaimedArrays() {
  // The first array would take 1.6 billion bytes, and the second has 4,294,967,296 elements, one
  // more than 32 bits can count.
  return TextBytes(
      "float4 huge[100000000];\nfloat4x4 many[65536][65536];\n"
      "float4 Paint() : COLOR { return huge[0]; }\n"
      "technique T {" +
      Repeated(" pass { PixelShader = compile ps_2_0 Paint(); }", 2000) + " }\n");
}

// Gives the whole list one target and one name. The list is taken by value so that its bytes can
// be moved out.
void AddAll(std::vector<HostileFile>& files, const std::string& target, const std::string& name,
            std::vector<FileBytes> list) {
  for (FileBytes& bytes : list) files.push_back({target, name, std::move(bytes)});
}

}  // namespace

std::vector<FileBytes> WithLargeCounts(const FileBytes& file, size_t span) {
  std::vector<FileBytes> copies;
  // Four bytes must fit at each place even for the 16-bit count, so a file shorter than that gives
  // no copies. With a span of 64 the places are 0 to 60, 31 of them, which makes 93 copies.
  for (size_t at = 0; at + 4 <= std::min(file.size(), span); at += 2) {
    for (const uint32_t count : {0xFFFFU, 0x10000U, 0x7FFFFFFFU}) {
      FileBytes copy = file;
      const int width = count <= 0xFFFF ? 2 : 4;
      // Lowest byte first: 0x10000 is written as 00 00 01 00. 0xFFFF covers two bytes and leaves
      // the next two as they were.
      for (int i = 0; i < width; ++i) copy[at + i] = static_cast<uint8_t>(count >> (8 * i));
      copies.push_back(std::move(copy));
    }
  }
  return copies;
}

std::vector<HostileFile> WriteHostileFiles(bool small) {
  // Counts are tied to the readers' limits where there is a constant for them, so the files stay
  // past those limits when they change. Dividing the largest file by 65535 and adding one block
  // makes a claim that is sure to exceed it.
  std::vector<HostileFile> files = {
      {"x", "vertices past the capacity, compressed",
       XOfManyVertices(VertexCapacity + 1000, {.compressed = true})},
      {"x", "vertices past the capacity, binary and compressed",
       BinaryXOfManyVertices(VertexCapacity + 1000)},
      {"x", "a count of four billion", TextBytes("xof 0303txt 0032Mesh { 4000000000; 0;0;0;; }")},
      {"x", "blocks that inflate past any mesh", XOfInflatingBlocks(1100)},
      {"x", "blocks that claim more than the largest file",
       XOfInflatingBlocks(platform::kLargestFile / 65535 + 1)},
      {"x", "faces past the capacity in two materials by turns", XOfInterleavedFaces(PolygonCapacity + 5000)},
      {"x", "tokens longer than a block, compressed", XOfLongTokens({.compressed = true})},
      {"kqp", "256 groups and 4096 motions", KqpOfManyTracks(kKqpWithMotions, kMaxGroups, kMaxMotions, 1)},
      {"kqp", "1024 default keys a bone", KqpOfManyDefaultKeys()},
      {"kqp", "group tracks of 256 motions", KqpOfManyTracks(kKqpWithSubMeshes, kMaxGroups, 256, 2)},
      {"rok", "faces past the capacity", RokOfManyFaces(PolygonCapacity + 5000)},
      {"wav", "8-bit mono", WriteWave({.seconds = 20, .left = Sine(440), .bits = 8})},
      {"wav", "samples claimed past the file", WaveOfClaimedSamples()},
      {"kqi", "8192 by 4096 in 16 bytes", ByteWriter().Zeros(8).Int32(8192).Int32(4096).bytes},
      {"psd", "30000 by 30000 run-length",
       ByteWriter()
           .Text("8BPS")
           .BigEndian16(1)
           .Zeros(6)
           .BigEndian16(4)
           .BigEndian32(30000)
           .BigEndian32(30000)
           .BigEndian16(8)
           .BigEndian16(3)
           .Zeros(12)
           .BigEndian16(1)
           .Zeros(64)
           .bytes},
  };
  AddAll(files, "picture", "8192 by 4096 in a few bytes", PicturesOfClaimedSize());
  files.push_back(
      {"mqo", "vertices and faces at an object's limit", MqoOfClaimedCounts(160000, PolygonCapacity)});
  // Two billion still fits in an int, so a reader's number parsing accepts it and its own limit
  // has to refuse it.
  files.push_back(
      {"mqo", "vertices and faces past the limits", MqoOfClaimedCounts(2'000'000'000, 2'000'000'000)});
  files.push_back({"dxf", "a face of 50,000 corners", DxfOfRepeatedCorners(50'000)});
  files.push_back({"asx", "200 entries of 200 references", AsxOfManyReferences(200, 200)});
  files.push_back({"effect", "arrays of billions, 2000 passes", EffectOfClaimedArrays()});
  // The largest files are not even built for the small set, which saves their time and memory.
  if (!small) {
    files.push_back(
        {"x", "8,000,000 vertices, compressed", XOfManyVertices(8'000'000, {.compressed = true})});
    files.push_back({"x", "8,000,000 vertices", XOfManyVertices(8'000'000, {})});
    files.push_back({"x", "28 meshes at the capacity, compressed",
                     XOfManyMeshes(28, VertexCapacity, {.compressed = true})});
    files.push_back({"x", "5,000,000 vertices and 60,000 faces, compressed",
                     WriteLargeX(5'000'000, 60'000, {.compressed = true})});
    files.push_back({"kqp", "group tracks of 4096 motions",
                     KqpOfManyTracks(kKqpWithSubMeshes, kMaxGroups, kMaxMotions, kMaxBones)});
    files.push_back({"rok", "1,000,000 faces", RokOfManyFaces(1'000'000)});
    files.push_back(
        {"wav", "8-bit mono, 10 minutes", WriteWave({.seconds = 600, .left = Sine(440), .bits = 8})});
  }
  // Size is judged on the finished bytes, so a small list can lack files built above. Without
  // `small` nothing is removed.
  std::erase_if(files, [&](const HostileFile& file) { return small && file.bytes.size() > kSmallBytes; });
  return files;
}

}  // namespace kq::test
