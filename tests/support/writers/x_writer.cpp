/*
 * Turns a model, or a generated grid of triangles, into the bytes of a .x file in text or binary,
 * plain or compressed. The model path sends each value through one body writer that knows the
 * encoding, so the mesh code is the same for both; the grid path builds its text directly. Both
 * end in the same wrapping step, which adds the header and, if asked, cuts the body into deflated
 * blocks.
 */
#include "support/writers/x_writer.h"

#define ZLIB_CONST
#include <utility>

#include <zlib.h>

#include "core/strings.h"

namespace kq::test {
namespace {

enum BinaryToken {
  kName = 1,
  kString = 2,
  kGuid = 5,
  kIntegerList = 6,
  kFloatList = 7,
  kOpen = 10,
  kClose = 11,
  kSemicolon = 20,
  kTemplate = 31,
  kDword = 41,
};

// Calls must come in file order, since each one appends to `out` at once. Binary marks lists with
// a token and a count, text with a semicolon after each value.
class BodyWriter {
 public:
  explicit BodyWriter(XForm form) : form_(form) {}

  void Template() {
    if (form_.binary) {
      out.Int16(kTemplate).Int16(kName).String("Note").Int16(kOpen).Int16(kGuid).Zeros(16);
      out.Int16(kDword).Int16(kName).String("value").Int16(kSemicolon).Int16(kClose);
    } else {
      out.Text("\ntemplate Note {\n <00000000-0000-0000-0000-000000000000>\n DWORD value;\n}\n");
    }
  }

  // Runs `writeContent` between the opening and closing marks, so nested calls give nested
  // objects.
  template <class WriteContent>
  void Object(const std::string& type, WriteContent&& writeContent) {
    form_.binary ? out.Int16(kName).String(type).Int16(kOpen) : out.Text(type + " {\n");
    writeContent();
    form_.binary ? out.Int16(kClose) : out.Text("}\n");
  }

  // {3, 0, 1, 2} becomes "3;0;1;2;" in text; in binary it is the list token, the count 4 and four
  // 32-bit values.
  void Integers(const std::vector<int>& values) {
    if (form_.binary) out.Int16(kIntegerList).Int32(std::ssize(values));
    for (const int value : values) form_.binary ? out.Int32(value) : out.Text(StringPrintf("%d;", value));
  }

  void Count(size_t count) { Integers({static_cast<int>(count)}); }

  void Floats(std::initializer_list<float> values) {
    if (form_.binary) out.Int16(kFloatList).Int32(std::ssize(values));
    for (const float value : values) {
      // Nine significant digits are enough to read back the same float. `wideFloats` changes
      // nothing here, only the binary values.
      if (!form_.binary) out.Text(StringPrintf("%.9g;", value));
      if (form_.binary) form_.wideFloats ? out.Write(double{value}) : out.Float(value);
    }
  }

  void String(const std::string& text) {
    form_.binary ? out.Int16(kString).String(text).Int16(kSemicolon) : out.Text('"' + text + "\";");
  }

  ByteWriter out;

 private:
  XForm form_;
};

// Positions and normals share this layout; `index` picks which of a corner's indices the faces
// refer to. A triangle on entries 4, 5 and 6 goes out as 3, 4, 5, 6.
void WriteShape(BodyWriter& x, const Model3& model, const std::vector<Vector3>& vectors,
                int FaceCorner::*index) {
  x.Count(vectors.size());
  for (const Vector3 v : vectors) x.Floats({v.x, v.y, v.z});
  x.Count(model.faces.size());
  for (const Model3Face& face : model.faces) {
    std::vector<int> polygon = {face.cornerCount};
    for (const FaceCorner& corner : face.Corners()) polygon.push_back(corner.*index);
    x.Integers(polygon);
  }
}

// Regroups per-corner data to one entry per position. Later corners overwrite earlier ones, and a
// position no face uses keeps a default entry. Each corner's index must be valid in `entries`.
template <class Entry>
std::vector<Entry> ByPosition(const Model3& model, const std::vector<Entry>& entries,
                              int FaceCorner::*index) {
  std::vector<Entry> result(model.positions.size());
  for (const Model3Face& face : model.faces) {
    for (const FaceCorner& corner : face.Corners()) result[corner.position] = entries[corner.*index];
  }
  return result;
}

void WriteColour(BodyWriter& x, Color c) { x.Floats({c.r / 255, c.g / 255, c.b / 255, c.a / 255}); }

void WriteVertexColours(BodyWriter& x, const Model3& model) {
  x.Count(model.positions.size());
  for (int vertex = 0; const Color colour : ByPosition(model, model.colours, &FaceCorner::colour)) {
    x.Integers({vertex++});
    WriteColour(x, colour);
  }
}

// Materials follow in the order of the groups, so a face's group number serves as its material
// index.
void WriteMaterials(BodyWriter& x, const Model3& model) {
  x.Count(model.groups.size());
  x.Count(model.faces.size());
  for (const Model3Face& face : model.faces) x.Integers({face.group});
  for (const Model3Group& group : model.groups) {
    x.Object("Material", [&] {
      WriteColour(x, group.colour);
      x.Floats({1, 0, 0, 0, 0, 0, 0});  // power, specular and emissive colour
      // Texture 0 means none.
      if (group.texture != 0)
        x.Object("TextureFilename", [&] { x.String(model.textures[group.texture].name); });
    });
  }
}

void WriteMesh(BodyWriter& x, const Model3& model) {
  WriteShape(x, model, model.positions, &FaceCorner::position);
  if (!model.normals.empty()) {
    x.Object("MeshNormals", [&] { WriteShape(x, model, model.normals, &FaceCorner::normal); });
  }
  x.Object("MeshTextureCoords", [&] {
    x.Count(model.positions.size());
    for (const Vector2 uv : ByPosition(model, model.uvs, &FaceCorner::uv)) x.Floats({uv.x, uv.y});
  });
  if (model.VertexColourSwitch) x.Object("MeshVertexColors", [&] { WriteVertexColours(x, model); });
  x.Object("MeshMaterialList", [&] { WriteMaterials(x, model); });
}

// Negative window bits give raw deflate data without a zlib header. The reader needs the same
// `history` to unpack the block.
FileBytes Deflate(std::span<const uint8_t> block, std::span<const uint8_t> history) {
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY);
  if (!history.empty()) deflateSetDictionary(&stream, history.data(), history.size());
  // Room for the worst case, so a single call with Z_FINISH completes the stream.
  FileBytes packed(deflateBound(&stream, block.size()));
  stream.next_in = block.data();
  stream.avail_in = block.size();
  stream.next_out = packed.data();
  stream.avail_out = packed.size();
  deflate(&stream, Z_FINISH);
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  return packed;
}

}  // namespace

FileBytes WriteX(const Model3& model, XForm form) {
  BodyWriter x(form);
  x.Template();
  x.Object("Frame", [&] {
    x.Object("FrameTransformMatrix", [&] { x.Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}); });
    x.Object("Mesh", [&] { WriteMesh(x, model); });
  });
  return WrapXBody(x.out.bytes, form);
}

// The body is text whatever the form says; only `compressed` is used. `vertices` must be at least
// 3 * `triangles`, or the count written first falls short of the list.
FileBytes WriteLargeX(size_t vertices, size_t triangles, XForm form) {
  constexpr size_t kRow = 300;
  std::string text = StringPrintf("Mesh {\n%zu;\n", vertices);
  text.reserve(vertices * 16 + triangles * 24);
  for (size_t t = 0; t < triangles; ++t) {
    // Triangle 301 gets x = 1, y = 1, so its corners are (1, 1), (1, 2) and (2, 1).
    const size_t x = t % kRow, y = t / kRow;
    text += StringPrintf("%zu;%zu;0;,%zu;%zu;0;,%zu;%zu;0;,", x, y, x, y + 1, x + 1, y);
  }
  for (size_t v = 3 * triangles; v < vertices; ++v) text += "10.5;20.5;30.5;,";
  // Turns the comma after the last item into the semicolon that closes the list.
  text.back() = ';';
  text += StringPrintf("\n%zu;\n", triangles);
  for (size_t t = 0; t < triangles; ++t) text += StringPrintf("3;%zu,%zu,%zu;,", 3 * t, 3 * t + 1, 3 * t + 2);
  text.back() = ';';
  text += StringPrintf("\nMeshMaterialList { 2; %zu;\n", triangles);
  for (size_t t = 0; t < triangles; ++t) text += t % 2 == 0 ? "0," : "1,";
  text.back() = ';';
  text += "\nMaterial { 1;0;0;1;; 5; 0;0;0;; 0;0;0;; } Material { 0;1;0;1;; 5; 0;0;0;; 0;0;0;; } }\n}\n";
  return WrapXBody(FileBytes(text.begin(), text.end()), {.compressed = form.compressed});
}

FileBytes WrapXBody(std::span<const uint8_t> body, XForm form) {
  constexpr size_t kBlockBytes = 32768;
  constexpr const char* kForms[2][2] = {{"txt ", "tzip"}, {"bin ", "bzip"}};
  ByteWriter out;
  out.Text("xof 0303").Text(kForms[form.binary][form.compressed]).Text(form.wideFloats ? "0064" : "0032");
  if (!form.compressed) return out.Raw(body).bytes;

  // The unpacked file size, with the 16 header bytes but not this field: 116 for a body of 100.
  out.Int32(std::ssize(out.bytes) + std::ssize(body));
  for (std::span<const uint8_t> block; !body.empty(); body = body.subspan(block.size())) {
    // `exchange` hands back the previous block as history, empty the first time, and moves on to
    // the next. A body of 70000 bytes splits into 32768, 32768 and 4464.
    const auto history = std::exchange(block, body.first(std::min(body.size(), kBlockBytes)));
    const FileBytes packed = Deflate(block, history);
    // The packed size includes the two bytes of "CK".
    out.Int16(std::ssize(block)).Int16(std::ssize(packed) + 2).Text("CK").Raw(packed);
  }
  return out.bytes;
}

}  // namespace kq::test
