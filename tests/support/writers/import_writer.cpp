/*
 * Encodes one Model3 in several model formats and pairs each writer with a file name in
 * ImportFormats(). The writers differ in scale, in axis directions, in the order of a face's
 * corners and in whether numbers start at 0 or 1, and each converts from the model's own
 * conventions as it writes. Sections whose size or place depends on others are built in separate
 * ByteWriters and joined at the end. Indices in the model are used unchecked, so its faces must
 * refer to positions, groups and the like that exist.
 */
#include "support/writers/import_writer.h"

#include <algorithm>
#include <bit>

#include "core/files.h"
#include "core/numeric.h"
#include "core/strings.h"
#include "model/vertex_colour.h"

namespace kq::test {
namespace {

// A triangle repeats its last corner.
const FaceCorner& QuadCorner(const Model3Face& face, int k) {
  return face.corners[std::min(k, face.cornerCount - 1)];
}

std::string MqoMaterial(const Model3& model, const Model3Group& group) {
  // The model's channels run to 255 and the file's to 1, so 255 is written as 1.000.
  const Color c = group.colour;
  std::string line = StringPrintf("\t\"%s\" shader(3) col(%.3f %.3f %.3f %.3f) dif(0.800)",
                                  group.name.c_str(), c.r / 255, c.g / 255, c.b / 255, c.a / 255);
  // Texture 0 stands for none.
  if (group.texture != 0) line += " tex(\"" + model.textures[group.texture].name + "\")";
  return line + "\r\n";
}

std::string MqoFace(const Model3& model, const Model3Face& face) {
  std::string indexes, uvs;
  for (const FaceCorner& corner : face.Corners()) {
    indexes += StringPrintf(" %d", corner.position);
    uvs += StringPrintf(" %.5f %.5f", model.uvs[corner.uv].x, model.uvs[corner.uv].y);
  }
  // Both lists start with a blank, which &text[1] skips; this needs a face of at least one corner.
  // A triangle gives "3 V(0 1 2) M(0)" and its UV list.
  return StringPrintf("\t\t%d V(%s) M(%d) UV(%s)\r\n", face.cornerCount, &indexes[1], face.group, &uvs[1]);
}

void WriteLwoName(ByteWriter& out, const std::string& name) {
  // A name ends in a zero and fills an even number of bytes: three bytes get one zero, four get
  // two. The length is counted in Shift-JIS, where it can differ from name.size().
  out.Text(name).Zeros(2 - platform::ShiftJisLength(name) % 2);
}

// The size leaves out the eight bytes of id and size. No padding is added, so the content must be
// even in length, as it is for each chunk written here.
void WriteLwoChunk(ByteWriter& out, std::string_view id, const ByteWriter& content) {
  out.Text(id).BigEndian32(std::ssize(content.bytes)).Raw(content.bytes);
}

// One number a line. Whole numbers pass through double and print in full up to eight digits;
// longer ones would turn into exponent form.
template <class... Number>
void WriteRokLines(ByteWriter& out, Number... numbers) {
  (out.Text(StringPrintf("%.8g\r\n", static_cast<double>(numbers))), ...);
}

void WriteRokPalette(ByteWriter& out, const std::vector<Model3Group>& groups) {
  constexpr int kEntries = 13;
  WriteRokLines(out.Text("PALC0\r\n"), kEntries, 0);
  for (int i = 0; i < kEntries; ++i) {
    // The table has a fixed length: missing groups are filled with a default colour, and groups
    // past the thirteenth are left out.
    const Color c = HasIndex(groups, i) ? groups[i].colour : Color{};
    WriteRokLines(out, c.r, c.g, c.b, c.r, c.g, c.b, 0);
  }
  out.Text("ENDP0\r\n");
}

void WriteMxFace(ByteWriter& out, const Model3& model, const Model3Face& face) {
  const auto writeVector = [&](Vector3 v) { out.Write(v.x, -v.y, -v.z, 0.0f); };
  // Runs from the last corner to the first, so a triangle gives corners 2, 2, 1, 0. The texture
  // coordinates below run from the first to the last.
  for (int k = kMaxCorners; k-- > 0;) writeVector(model.positions[QuadCorner(face, k).position]);
  for (int k = kMaxCorners; k-- > 0;) writeVector(CornerNormal(model, QuadCorner(face, k)));
  const int texture = model.groups[face.group].texture;
  for (int k = 0; k < kMaxCorners; ++k) {
    const Vector2 uv = model.uvs[QuadCorner(face, k).uv];
    // In pixels of the texture: 0.5 across a width of 256 is 128.
    out.Float(uv.x * model.textures[texture].width).Float(uv.y * model.textures[texture].height);
  }
  // One colour serves the whole face, taken from its first corner. Textures count from 0 here, so
  // the model's 0, for none, becomes -1.
  out.Int32(PackColour(model.colours[face.corners[0].colour])).Int16(texture - 1).Int16(face.group);
}

}  // namespace

FileBytes WriteMqo(const Model3& model) {
  ByteWriter out;
  out.Text("Metasequoia Document\r\nFormat Text Ver 1.0\r\n\r\nScene {\r\n\tpos 0 0 1500\r\n}\r\n");
  out.Text(StringPrintf("Material %zu {\r\n", model.groups.size()));
  for (const Model3Group& group : model.groups) out.Text(MqoMaterial(model, group));
  out.Text(
      StringPrintf("}\r\nObject \"obj1\" {\r\n\tvisible 15\r\n\tvertex %zu {\r\n", model.positions.size()));
  for (const Vector3 p : model.positions) {
    // Ten times the size with z turned round: (1, 2, 3) becomes 10, 20, -30.
    out.Text(StringPrintf("\t\t%.4f %.4f %.4f\r\n", 10 * p.x, 10 * p.y, -10 * p.z));
  }
  out.Text(StringPrintf("\t}\r\n\tface %zu {\r\n", model.faces.size()));
  for (const Model3Face& face : model.faces) out.Text(MqoFace(model, face));
  return out.Text("\t}\r\n}\r\nEof\r\n").bytes;
}

FileBytes WriteLwo(const Model3& model) {
  ByteWriter points, names, polygons, form, out;
  for (const Vector3 p : model.positions) {
    // The bits of each float go out highest byte first, at a tenth of the size: 5 becomes 0.5, or
    // 3F 00 00 00.
    for (const float value : {p.x, p.y, p.z}) points.BigEndian32(std::bit_cast<uint32_t>(value / 10));
  }
  for (const Model3Group& group : model.groups) WriteLwoName(names, group.name);
  for (const Model3Face& face : model.faces) {
    // Corner count, position indices, then the surface's place in SRFS counted from 1. All are 16
    // bits wide, which limits the positions to 65,536.
    polygons.BigEndian16(face.cornerCount);
    for (const FaceCorner& corner : face.Corners()) polygons.BigEndian16(corner.position);
    polygons.BigEndian16(face.group + 1);
  }
  WriteLwoChunk(form.Text("LWOB"), "PNTS", points);
  WriteLwoChunk(form, "SRFS", names);
  WriteLwoChunk(form, "POLS", polygons);
  for (const Model3Group& group : model.groups) {
    ByteWriter surface;
    // The same name as in SRFS, which ties this surface to its entry there.
    WriteLwoName(surface, group.name);
    surface.Text("COLR")
        .BigEndian16(4)
        .Byte(group.colour.r)
        .Byte(group.colour.g)
        .Byte(group.colour.b)
        .Byte(0);
    WriteLwoChunk(form, "SURF", surface);
  }
  WriteLwoChunk(out, "FORM", form);
  return out.bytes;
}

FileBytes WriteDxf(const Model3& model) {
  ByteWriter out;
  out.Text("  0\r\nSECTION\r\n  2\r\nENTITIES\r\n");
  for (const Model3Face& face : model.faces) {
    out.Text("  0\r\n3DFACE\r\n  8\r\nLayer\r\n");
    // Walks the corners backwards, which turns the winding; a triangle gives 2, 1, 0, 2. `n` is
    // the corner's place in the file, so the codes are 10, 20, 30, then 11, 21, 31.
    for (int n = 0; const int k : {2, 1, 0, 3}) {
      const Vector3 p = model.positions[QuadCorner(face, k).position];
      out.Text(StringPrintf(" 1%d\r\n%.8g\r\n 2%d\r\n%.8g\r\n 3%d\r\n%.8g\r\n", n, p.x, n, p.y, n, p.z));
      ++n;
    }
  }
  return out.Text("  0\r\nENDSEC\r\n  0\r\nEOF\r\n").bytes;
}

FileBytes WriteRok(const Model3& model) {
  ByteWriter out, faces;
  out.Text("POINT\r\n");
  for (int number = 0; const Vector3 p : model.positions) {
    WriteRokLines(out, ++number, 0, 0, 0, 0, p.x / 10, -p.y / 10, p.z / 10);
  }
  out.Text("LINE0\r\n");
  // Edges are not shared: each face writes its own, and the count runs on from face to face, so a
  // second triangle has edges 4, 5 and 6. Faces are collected apart because they follow all the
  // edges.
  for (int number = 0, edges = 0; const Model3Face& face : model.faces) {
    WriteRokLines(faces, face.cornerCount, face.group + 1, ++number);
    for (int k = 0; k < face.cornerCount; ++k) {
      // The remainder joins the last corner to the first.
      const int next = (k + 1) % face.cornerCount;
      WriteRokLines(out, face.corners[k].position + 1, face.corners[next].position + 1, 0, 0);
      WriteRokLines(faces, ++edges);
    }
  }
  WriteRokPalette(out.Text("FACE0\r\n").Raw(faces.bytes).Text("END00\r\n"), model.groups);
  return out.bytes;
}

FileBytes WriteMx(const Model3& model) {
  constexpr size_t kUnusedBytes = 60, kNameBytes = 16;
  ByteWriter faces, names, out;
  for (const Model3Face& face : model.faces) WriteMxFace(faces, model, face);
  // Covers whichever list is longer. The model must have its texture 0, or the unsigned
  // subtraction would wrap.
  for (size_t n = 1; n <= std::max(model.groups.size(), model.textures.size() - 1); ++n) {
    if (n < model.textures.size()) names.Text(StripExtension(model.textures[n].name));
    // Pads the name with zeros, or cuts it, to end at a multiple of 16 bytes; a group without a
    // texture gets an empty slot.
    names.bytes.resize(n * kNameBytes);
  }
  // Four lengths, each followed by a zero, in the order of the blocks below; the first block is
  // empty.
  for (const size_t length : {size_t{0}, kUnusedBytes, faces.bytes.size(), names.bytes.size()}) {
    out.Int32(length).Int32(0);
  }
  return out.Zeros(kUnusedBytes).Raw(faces.bytes).Raw(names.bytes).bytes;
}

// The .x entries are lambdas because each fixes the form that WriteX produces.
std::vector<ImportFormat> ImportFormats() {
  return {
      {"text.x", [](const Model3& model) { return WriteX(model); }},
      {"binary.x", [](const Model3& model) { return WriteX(model, {.binary = true}); }},
      {"packed.X", [](const Model3& model) { return WriteX(model, {.binary = true, .compressed = true}); }},
      {"model.mqo", WriteMqo},
      {"model.lwo", WriteLwo},
      {"model.dxf", WriteDxf},
      {"model.rok", WriteRok},
      {"model.mx", WriteMx}};
}

}  // namespace kq::test
