/*
 * Reads the text in one forward pass and fills the model only when the whole structure held. Read
 * takes the sections in the order points, edges, faces, palette, and the keyword that ends one is
 * consumed before the next begins. Edges refer to points and faces to edges, so each number is
 * checked against a list that is already complete. Fill relies on those checks and indexes without
 * its own; call it only after Read has returned true.
 */
#include "model/formats/rok.h"

#include <algorithm>

#include "core/library_state.h"
#include "core/numeric.h"
#include "model/formats/text.h"

namespace kq {
namespace {

constexpr size_t kMaxLineLength = 19;
constexpr int kPaletteRecords = 13;
constexpr Color kBuiltInColour = {128, 128, 128, 255};
constexpr float kScale = 10;

// Points and edges count from 0 here, and from 1 in the file.
struct Edge {
  int a = 0, b = 0;

  bool Touches(int point) const { return a == point || b == point; }
  int OtherEnd(int point) const { return a == point ? b : a; }
};

struct RokFace {
  int cornerCount = 0;
  int colour = 0;
  std::array<Edge, kMaxCorners> edges;
};

// Walks along the edges, starting at the end of the first that the second does not touch.
std::array<int, kMaxCorners> ResolveRokFaceEdges(const RokFace& face) {
  const Edge first = face.edges[0];
  std::array<int, kMaxCorners> corners = {first.a, first.b};
  // With the edges (0, 1), (1, 2), (2, 0) the second does not touch 0, so the walk starts 0, 1 and
  // goes on to 2. With (1, 0) as the first, the swap gives the same start. The last edge is not
  // looked at.
  if (face.edges[1].Touches(first.a)) std::swap(corners[0], corners[1]);
  for (int k = 2; k < face.cornerCount; ++k) corners[k] = face.edges[k - 1].OtherEnd(corners[k - 1]);
  return corners;
}

class RokReader {
 public:
  explicit RokReader(std::string_view text) : text_(text) {}

  bool Read() { return ReadRokPoints() && ReadRokEdges() && ReadRokFaces() && ReadRokPalette(); }

  // Every face has room for four corners.
  void Fill(Model3& model) const {
    model.faces.resize(faces_.size());
    model.positions.resize(kMaxCorners * model.faces.size());
    model.colours.resize(model.positions.size(), {0, 0, 0, 0});
    for (int f = 0; f < std::ssize(model.faces); ++f) {
      const std::array<int, kMaxCorners> corners = ResolveRokFaceEdges(faces_[f]);
      model.faces[f].cornerCount = faces_[f].cornerCount;
      for (int k = 0; k < faces_[f].cornerCount; ++k) {
        // Corner 1 of face 2 is vertex 4 * 2 + 1 = 9. The fourth place of a triangle stays unused.
        const int vertex = kMaxCorners * f + k;
        model.positions[vertex] = points_[corners[k]] * kScale;
        model.colours[vertex] = palette_[faces_[f].colour];
        model.faces[f].corners[k] = {.position = vertex, .colour = vertex};
      }
    }
    model.uvs = {Vector2{}};
    for (Model3Group& group : model.groups) group.DoubleSided = true;
    model.groups[0].DrawMode = DrawMode::Flat;
    RequestAutoSkin(model);
  }

 private:
  // Empty at the end of the file.
  std::string_view ReadRokLine() {
    // A line of 25 characters comes as 19 and 6. After one of just 19 the line end is still
    // removed here, so no empty line follows it.
    std::string_view line = text_.substr(0, kMaxLineLength);
    line = line.substr(0, line.find_first_of("\r\n"));
    text_.remove_prefix(line.size());
    if (text_.starts_with("\r\n") || text_.starts_with("\n\r")) {
      text_.remove_prefix(2);
    } else if (text_.starts_with('\r') || text_.starts_with('\n')) {
      text_.remove_prefix(1);
    }
    return line;
  }

  int Integer() { return ParseInt(ReadRokLine()); }
  float Real() { return ParseReal(ReadRokLine()); }

  void SkipLines(int count) {
    for (int i = 0; i < count; ++i) ReadRokLine();
  }

  // Calls `readRecord` with the first line of each record. False when it does so or the keyword never comes.
  template <class ReadRecord>
  bool RecordsUpTo(std::string_view keyword, ReadRecord&& readRecord) {
    while (!text_.empty()) {
      const std::string_view line = ReadRokLine();
      if (line == keyword) return true;
      // The callback takes the record's other lines itself. If it took too few or too many, the
      // next record would start at the wrong line.
      if (!readRecord(ParseInt(line))) break;
    }
    return false;
  }

  bool SkipPast(std::string_view keyword) {
    return RecordsUpTo(keyword, [](int) { return true; });
  }

  bool ReadRokPoints() {
    const auto readPoint = [&](int number) {
      SkipLines(4);
      points_.push_back({Real(), -Real(), Real()});
      // Points must be numbered 1, 2, 3 and so on without a gap, which is what lets edges find
      // them by index.
      return number == std::ssize(points_);
    };
    return SkipPast("POINT") && RecordsUpTo("LINE0", readPoint) && !points_.empty();
  }

  bool ReadRokEdges() {
    const auto readEdge = [&](int first) {
      const int second = Integer();
      SkipLines(2);
      if (!IsNumberOf(points_, first) || !IsNumberOf(points_, second)) return false;
      edges_.push_back({first - 1, second - 1});
      return true;
    };
    return RecordsUpTo("FACE0", readEdge) && !edges_.empty();
  }

  // Faces past the capacity are checked as the others are, and then dropped.
  bool ReadFace(int cornerCount) {
    RokFace face = {cornerCount, Integer()};
    // This must come before the loop, as a face has room for no more than kMaxCorners edges.
    if (cornerCount != 3 && cornerCount != 4) return false;
    // Colour 0 is the built-in one and 1 to 13 come from the palette, which is read after the
    // faces; ReadRokPalette then insists on its full size. Faces dropped for capacity count in the
    // numbering too.
    if (face.colour < 0 || face.colour > kPaletteRecords || Integer() != ++faceCount_) return false;
    for (int k = 0; k < cornerCount; ++k) {
      const int edge = Integer();
      if (!IsNumberOf(edges_, edge)) return false;
      face.edges[k] = edges_[edge - 1];
    }
    if (faces_.size() < PolygonCapacity) faces_.push_back(face);
    return true;
  }

  bool ReadRokFaces() {
    return RecordsUpTo("END00", [&](int cornerCount) { return ReadFace(cornerCount); }) && faceCount_ > 0;
  }

  // An entry is the mean of the record's two colours.
  bool ReadRokPalette() {
    const auto readEntry = [&](float red) {
      const auto channel = [&] { return static_cast<float>(Integer()); };
      // The record's first line, already taken as `red`, and five more make two colours: reds of
      // 100 and 200 give 150.
      const Vector3 first = {red, channel(), channel()}, second = {channel(), channel(), channel()};
      SkipLines(1);
      const Vector3 mean = (first + second) / 2;
      palette_.push_back({mean.x, mean.y, mean.z, kFullColour.a});
      return true;
    };
    if (!SkipPast("PALC0") || Integer() != kPaletteRecords) return false;
    SkipLines(1);
    return RecordsUpTo("ENDP0", readEntry) && palette_.size() == kPaletteRecords + 1;
  }

  template <class List>
  static bool IsNumberOf(const List& list, int64_t number) {
    // The subtraction is done in 64 bits, so that it cannot overflow for the smallest int.
    return HasIndex(list, number - 1);
  }

  std::string_view text_;
  std::vector<Vector3> points_;
  std::vector<Edge> edges_;
  std::vector<RokFace> faces_;
  int faceCount_ = 0;
  std::vector<Color> palette_ = {kBuiltInColour};
};

}  // namespace

bool ReadRok(Bytes file, Model3& model) {
  // The reader only holds a view of this string, which must outlive it.
  const std::string text = WithPlainLineEnds(file);
  RokReader reader(text);
  if (!reader.Read()) return false;
  reader.Fill(model);
  return true;
}

}  // namespace kq
