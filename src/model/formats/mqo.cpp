/*
 * Reads a text document line by line into groups, positions, faces and uvs. ReadMqo checks the
 * header and hands the rest to MqoReader, whose text_ is the one cursor: a method that takes a
 * line moves it on for all the others. Read picks out the material and object chunks and passes
 * over other lines. A face's uvs are read only if its group has a texture by then, so materials
 * have to come before the objects that use them.
 */
#include "model/formats/mqo.h"

#include <algorithm>
#include <bitset>

#include "core/library_state.h"
#include "core/numeric.h"
#include "model/formats/text.h"
#include "platform/system/text_encoding.h"

namespace kq {
namespace {

constexpr std::string_view kHeader = "Metasequoia Document\r\nFormat Text Ver 1.0\r\n";
constexpr size_t kMaxLineLength = 1023;
constexpr int kMaxObjectVertices = 160000;
constexpr double kScale = 0.1;

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }
constexpr bool EndsLine(char c) { return c == '\r' || c == '\n'; }

// From `offset` on; empty when that lies beyond the end.
std::string_view Tail(std::string_view text, size_t offset) {
  // The clamp matters: substr throws for an offset past the end, and callers pass on results of
  // find, which can be npos.
  return text.substr(std::min(offset, text.size()));
}

std::string_view Token(std::string_view& line) { return NextMqoToken(line).value_or(""); }

// What follows `key` in the first token that begins with it.
std::string_view Arguments(std::string_view line, std::string_view key) {
  while (const auto token = NextMqoToken(line)) {
    // The closing parenthesis stays in the result, as in "0 1 2)", and the number readers stop at
    // it. Since the key must begin the token, "V(" does not match "UV(".
    if (token->starts_with(key)) return token->substr(key.size());
  }
  return {};
}

// The channels stand in columns, as in "col(0.800 0.800 0.800 1.000)".
Color ParseColour(std::string_view token) {
  constexpr size_t kFirstColumn = 4, kDigits = 5;
  const auto channel = [&](int i) -> float {
    // The columns begin at 4, 10, 16 and 22, so a 0.800 gives 204. A column that the token lacks
    // gives 0.
    return ParseReal(Tail(token, kFirstColumn + i * (kDigits + 1)).substr(0, kDigits)) * 255;
  };
  return {channel(0), channel(1), channel(2), channel(3)};
}

// The backslash is sought in UTF-8, where it is no half of another character.
std::string ParseTextureName(std::string_view token) {
  std::string_view quoted = Tail(token, token.find('"'));
  const std::string path = platform::ShiftJisToUtf8(Token(quoted));
  // Without a backslash rfind gives npos, and adding 1 wraps to 0, which keeps the whole name.
  return path.substr(path.rfind('\\') + 1);
}

class MqoReader {
 public:
  MqoReader(std::string_view text, Model3& model) : text_(text), model_(model) {}

  void Read() {
    model_.colours = {kFullColour};
    model_.uvs = {Vector2{}};
    while (!text_.empty() && !text_.starts_with("eof") && !text_.starts_with("Eof")) {
      std::string_view line = Line();
      const std::string_view chunk = Token(line);
      if (chunk == "Material") ReadMaterials(ParseInt(line));
      if (chunk == "Object") ReadObject();
    }
    // This waits until the end because faces can still add groups up to the last object.
    for (size_t i = 0; i < model_.groups.size(); ++i) {
      model_.groups[i].kept.mark = KeptGroupValues::kConvertedMark;
      model_.groups[i].Mirror = mirrored_[i];
    }
    RequestAutoSkin(model_);
  }

 private:
  std::string_view Line() { return TakeLine(text_, kMaxLineLength); }

  Model3Group& Group(int index) {
    // Faces may name a material that was never listed, so groups are added on demand. That can
    // move them in memory: use the reference only until the next call.
    if (!HasIndex(model_.groups, index)) SetGroupCount(model_, index + 1);
    return model_.groups[index];
  }

  void ReadMaterials(int count) {
    for (int i = 0; i < std::min(count, kMaxGroups) && !text_.empty(); ++i) {
      std::string_view line = Line();
      const std::string_view name = Token(line);
      if (name.starts_with('}')) break;
      Model3Group& group = Group(i);
      group.name = DecodeName({reinterpret_cast<const uint8_t*>(name.data()), name.size()});
      group.colour = kFullColour;
      group.texture = 0;
      while (const auto token = NextMqoToken(line)) {
        if (token->starts_with("col(")) group.colour = ParseColour(*token);
        if (token->starts_with("tex(")) group.texture = AddTextureEntry(model_, ParseTextureName(*token));
      }
    }
  }

  void ReadObject() {
    const size_t number = objectCount_++;
    const int firstPosition = std::ssize(model_.positions);
    // The object's own brace is level 1. A vertex or face list raises it to 2 and its closing
    // brace brings it back, so the brace that gives 0 ends the object.
    for (int level = 1; level > 0 && !text_.empty();) {
      std::string_view line = Line();
      const std::string_view key = Token(line);
      const int count = ParseInt(line);
      if (key == "BVertex" || (key == "vertex" && count > kMaxObjectVertices)) return;
      if (key == "mirror" && number < mirrored_.size()) mirrored_.set(number);
      if (key == "}") --level;
      if (key != "vertex" && key != "face") continue;
      ++level;
      for (int i = 0; i < count && !text_.empty(); ++i) {
        key == "vertex" ? ReadVertex(Line()) : ReadFace(Line(), firstPosition);
      }
    }
  }

  void ReadVertex(std::string_view line) {
    const auto coordinate = [&] { return static_cast<float>(kScale * ParseReal(Token(line))); };
    if (model_.positions.size() >= VertexCapacity) return;
    // The braces fix the order of the three calls. "10 20 30" becomes 1, 2, -3, as z changes its
    // sign.
    model_.positions.push_back({coordinate(), coordinate(), -coordinate()});
  }

  void ReadFace(std::string_view line, int firstPosition) {
    const std::string_view count = Token(line).substr(0, 1);
    // Only the first character of the count is used. A missing or negative material number puts
    // the face in group 0.
    Model3Face face{.cornerCount = ParseInt(count), .group = std::max(ParseInt(Arguments(line, "M(")), 0)};
    if (face.cornerCount < 2 || face.cornerCount > kMaxCorners) return;
    if (face.group >= kMaxGroups || model_.faces.size() >= PolygonCapacity) return;

    std::string_view indexes = Arguments(line, "V(");
    for (FaceCorner& corner : face.Corners()) {
      const int index = TakeInt(indexes);
      if (index < 0 || index >= VertexCapacity) return;
      // Indexes count from the object's own first vertex: with 8 positions from earlier objects,
      // index 3 becomes 11.
      corner.position = firstPosition + index;
    }
    if (Group(face.group).texture != 0) ReadUvs(line, face);
    model_.faces.push_back(face);
  }

  void ReadUvs(std::string_view line, Model3Face& face) {
    // Without a U in the line both tails are empty and the uvs are 0, but each corner still gets
    // an entry of its own.
    std::string_view numbers = Tail(Tail(line, line.rfind('U')), std::string_view("UV(").size());
    const auto coordinate = [&] { return static_cast<float>(TakeReal(numbers)); };
    for (FaceCorner& corner : face.Corners()) {
      corner.uv = std::ssize(model_.uvs);
      model_.uvs.push_back({coordinate(), coordinate()});
    }
  }

  std::string_view text_;
  Model3& model_;
  size_t objectCount_ = 0;
  std::bitset<kMaxGroups> mirrored_;  // an object's switch goes to the group with the object's number
};

}  // namespace

std::optional<std::string_view> NextMqoToken(std::string_view& line) {
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  if (line.empty() || EndsLine(line.front())) return std::nullopt;

  if (line.front() == '"') {
    // Without a closing quote the text runs to the end of the line, as substr limits the huge
    // length.
    const std::string_view quoted = line.substr(1, line.find('"', 1) - 1);
    line = Tail(line, quoted.size() + 2);
    return quoted;
  }
  size_t length = 0;
  for (int depth = 0; length < line.size(); ++length) {
    const char c = line[length];
    if (depth == 0 && (IsBlank(c) || EndsLine(c))) break;
    if (c == '(') ++depth;
    if (c == ')' && depth > 0) --depth;
  }
  const std::string_view token = line.substr(0, length);
  line.remove_prefix(length);
  return token;
}

bool ReadMqo(Bytes file, Model3& model) {
  const std::string_view text = AsText(file);
  if (!text.starts_with(kHeader)) return false;
  MqoReader(text.substr(kHeader.size()), model).Read();
  return true;
}

}  // namespace kq
