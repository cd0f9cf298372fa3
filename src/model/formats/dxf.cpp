#include "model/formats/dxf.h"

#include <optional>

#include "core/library_state.h"
#include "model/formats/text.h"

namespace kq {
namespace {

constexpr size_t kMaxLineLength = 19;

// The group codes of the coordinates, in the order in which they must come.
constexpr std::string_view kCodes[kMaxCorners][3] = {
    {"10\n", "20\n", "30\n"}, {"11\n", "21\n", "31\n"}, {"12\n", "22\n", "32\n"}, {"13\n", "23\n", "33\n"}};

// The file's corner for each of the model's.
constexpr int kCornerOrder[kMaxCorners] = {2, 1, 0, 3};

using Quad = std::array<Vector3, kMaxCorners>;

// The next line that is not empty, without its blanks and tabs but with its LF.
std::optional<std::string> ReadDxfLine(std::string_view& text) {
  while (!text.empty()) {
    std::string line;
    for (const char c : TakeLine(text, kMaxLineLength)) {
      if (c != ' ' && c != '\t') line += c;
    }
    if (line != "\n") return line;
  }
  return std::nullopt;
}

// Leaves `text` at the wanted line, or empty.
bool SeekLine(std::string_view& text, std::string_view wanted) {
  for (std::string_view next = text; const auto line = ReadDxfLine(next); text = next) {
    if (*line == wanted) return true;
  }
  text = {};
  return false;
}

std::optional<Quad> ReadQuad(std::string_view& text) {
  SeekLine(text, kCodes[0][0]);
  Quad quad;
  for (int corner = 0; corner < kMaxCorners; ++corner) {
    float values[3];
    for (int axis = 0; axis < 3; ++axis) {
      if (ReadDxfLine(text) != kCodes[corner][axis]) return std::nullopt;
      values[axis] = ParseReal(ReadDxfLine(text).value_or(""));
    }
    quad[corner] = {values[0], values[1], values[2]};
  }
  return quad;
}

void FillModel(std::span<const Quad> quads, Model3& model) {
  for (const Quad& quad : quads) {
    Model3Face& face = model.faces.emplace_back();
    face.cornerCount = kMaxCorners;
    for (int k = 0; k < kMaxCorners; ++k) {
      face.corners[k].position = std::ssize(model.positions);
      model.positions.push_back(quad[kCornerOrder[k]]);
    }
  }
  model.colours = {kFullColour};
  model.uvs = {Vector2{}};
  model.groups[0].DoubleSided = true;
  model.groups[0].DrawMode = DrawMode::Flat;
  RequestAutoSkin(model);
}

}  // namespace

bool ReadDxf(Bytes file, Model3& model) {
  const std::string plain = WithPlainLineEnds(file);
  std::vector<Quad> quads;
  for (std::string_view text = plain; SeekLine(text, "3DFACE\n");) {
    const std::optional<Quad> quad = ReadQuad(text);
    if (!quad) return false;
    if (quads.size() < PolygonCapacity) quads.push_back(*quad);
  }
  if (quads.empty()) return false;
  FillModel(quads, model);
  return true;
}

}  // namespace kq
