// The readers alone, on files written by hand.
#include "core/library_state.h"
#include "core/strings.h"
#include "model/formats/dxf.h"
#include "model/formats/lwo.h"
#include "model/formats/mqo.h"
#include "model/formats/mx.h"
#include "model/formats/rok.h"
#include "model/formats/x.h"
#include "model_fixture.h"
#include "support/writers/import_writer.h"

namespace kq::test {
namespace {

using Reader = bool (*)(Bytes, Model3&);

// In one pass, so that a text of capacity-sized content takes no longer than its length.
std::string Replaced(const std::string& text, const std::string& from, const std::string& to) {
  std::string result;
  size_t done = 0;
  // The search goes on after the match and never looks into what was put in, so `to` may contain
  // `from`. `from` must not be empty, because `done` would then stay where it is and the loop
  // would not end.
  for (size_t at = 0; (at = text.find(from, done)) != std::string::npos; done = at + from.size()) {
    result.append(text, done, at - done).append(to);
  }
  // Adds what follows the last match, which is the whole text if there was none.
  return result.append(text, done);
}

// Nothing for a refused file, which must not have reached the model.
std::optional<Model3> Read(Reader read, const FileBytes& file) {
  Model3 model;
  if (read(file, model)) return model;
  // A fresh model already has one group, so one is the count of an untouched model.
  EXPECT_TRUE(model.positions.empty() && model.faces.empty() && model.groups.size() == 1);
  return std::nullopt;
}

// A bar in `text` ends a line.
std::optional<Model3> Read(Reader read, const std::string& text, const std::string& lineEnd = "\r\n") {
  return Read(read, ByteWriter().Text(Replaced(text, "|", lineEnd)).bytes);
}

// Gives the indexes and not the coordinates, so a test can tell whether faces share positions or
// have their own.
std::vector<int> PositionsOf(const Model3Face& face) {
  std::vector<int> positions;
  for (const FaceCorner& corner : face.Corners()) positions.push_back(corner.position);
  return positions;
}

std::vector<int> GroupsOfFaces(const Model3& model) {
  std::vector<int> groups;
  for (const Model3Face& face : model.faces) groups.push_back(face.group);
  return groups;
}

TEST(XReader, MakesGroupsAndTexturesAndSortsTheTrianglesByThem) {
  Model3 source;
  // The groups are out of order on purpose. The alpha of each colour is its group times 51, so the
  // file holds 102, 0 and 51 in turn.
  for (const int group : {2, 0, 1}) {
    AddFace(source, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}},
            {.group = group, .colour = {255, 0, 51, group * 51.0f}});
  }
  source.VertexColourSwitch = true;
  source.groups[0].colour = {127.5f, 255, 63.75f, 255};
  source.groups[0].texture = source.groups[2].texture = AddTexture(source, "木.png");
  Model3 model;
  ASSERT_EQ(ReadX(WriteX(source), model), 3U);
  EXPECT_THAT(GroupsOfFaces(model), ElementsAre(0, 1, 2));
  // Face 0 is the file's second triangle, moved to the front because its group is 0. Its corners
  // still use the file's vertices 3 to 5, so the middle one is 4: sorting moves faces and leaves
  // vertices in place.
  EXPECT_EQ(model.faces[0].corners[1], (FaceCorner{4, 4, 4, 4}));
  // Written with alpha 102, read as opaque.
  EXPECT_EQ(model.colours[0], (Color{255, 0, 51, 255}));
  EXPECT_EQ(model.colours[3], kFullColour);  // its alpha was 0
  EXPECT_EQ(model.groups[0].colour, source.groups[0].colour);
  // A group is named after its texture without the extension, and one without a texture gets a
  // numbered name.
  EXPECT_EQ(model.groups[0].name, "木");
  EXPECT_EQ(model.groups[1].name, "グループ 1");
  EXPECT_EQ(model.groups[1].texture, 0);
  // Groups 0 and 2 shared one texture in the source, but group 2 comes back with an entry of its
  // own under the same name.
  EXPECT_EQ(model.groups[2].texture, 2);
  EXPECT_EQ(model.groups[2].kept.mark, 10);
  EXPECT_EQ(model.textures.at(2).name, "木.png");
  EXPECT_THAT(model.bones[1].tracks, ElementsAre(BoneTrack(16)));
}

// Over the capacity, the faces kept are the first of the file's sorted by material: all 35,000 red ones, then
// the first 30,000 green ones, each in the file's order.
TEST(XReader, KeepsTheFirstFacesInTheOrderOfTheirMaterials) {
  constexpr int kTriangles = 70000;
  Model3 model;
  // The result counts the triangles of the file, 70,000, and not the 65,000 that were kept.
  ASSERT_EQ(ReadX(WriteLargeX(3 * kTriangles, kTriangles), model), size_t{kTriangles});
  ASSERT_THAT(model.faces, SizeIs(PolygonCapacity));
  std::vector<int> expected;  // the triangle of the file that each face is, and its group
  // Even triangles are red and odd ones green, so the even numbers come first and the odd ones
  // fill what is left of the capacity.
  for (int t = 0; t < kTriangles; t += 2) expected.push_back(t);
  for (int t = 1; std::ssize(expected) < PolygonCapacity; t += 2) expected.push_back(t);
  std::vector<int> kept;
  int wrongGroups = 0;
  for (size_t f = 0; f < model.faces.size(); ++f) {
    const Model3Face& face = model.faces[f];
    // Each triangle has three vertices of its own, so the vertex index divided by 3 gives the
    // triangle's number in the file.
    kept.push_back(face.corners[0].position / 3);
    // Counted and checked once after the loop, so a fault in the sorting gives one message instead
    // of thousands.
    wrongGroups += face.group != expected[f] % 2;
  }
  EXPECT_TRUE(kept == expected);
  EXPECT_EQ(wrongGroups, 0);
  // The 35,000 red faces have the indexes 0 to 34,999, so this is the first green one, triangle 1
  // of the file.
  const Model3Face& firstGreen = model.faces.at(kTriangles / 2);
  EXPECT_THAT(model.positions.at(firstGreen.corners[2].position), IsAt(2, 0, 0));
  EXPECT_EQ(model.groups[1].colour, (Color{0, 255, 0, 255}));
}

// A body of some 80 MB, of which the compressed form was once refused.
TEST(XReader, ACompressedFileReadsAsItsText) {
  Model3 text, packed;
  ASSERT_EQ(ReadX(WriteLargeX(5'000'000, 60'000), text), 60'000U);
  ASSERT_EQ(ReadX(WriteLargeX(5'000'000, 60'000, {.compressed = true}), packed), 60'000U);
  EXPECT_THAT(text.positions, SizeIs(VertexCapacity));
  EXPECT_THAT(text.faces, SizeIs(60'000));
  EXPECT_EQ(packed.positions, text.positions);
  EXPECT_EQ(packed.colours, text.colours);
  EXPECT_EQ(packed.uvs, text.uvs);
  // Only the corners in use are compared, so whatever a triangle has in its spare fourth corner
  // does not matter.
  EXPECT_TRUE(std::ranges::equal(packed.faces, text.faces, [](const Model3Face& a, const Model3Face& b) {
    return a.group == b.group && std::ranges::equal(a.Corners(), b.Corners());
  }));
  EXPECT_EQ(packed.groups.size(), text.groups.size());
}

const std::string kMqoHeader = "Metasequoia Document|Format Text Ver 1.0|";

TEST(MqoReader, JoinsTheObjectsAndMakesAGroupOfEachMaterial) {
  // Each object tries one thing. "first" has a number that cannot be read and a missing one,
  // "huge" claims more vertices than are taken, "binary" has its vertices in a form that is passed
  // over, and "last" mixes good faces with bad. The object after Eof must not be read. Positions
  // are therefore 2 from "first" and 3 from "last", five in all.
  const Model3 model =
      Read(ReadMqo,
           kMqoHeader +
               "Material 2 {|\t\"a b\" dif(0.8)|\t\"肌\" col(1.000 0.500 0.000 1.000) tex(\"C:\\my "
               "(old)\\表.bmp\")|}|"
               "Object \"first\" {|\tvertex 2 {|\t\t10 20 30|\t\tx 1e1|\t}|}|"
               "Object \"huge\" {|\tvertex 200000 {|\t\t1 1 1|\t}|}|"
               "Object \"binary\" {|\tmirror 1|\tBVertex 3 {|\t}|\tface 1 {|\t\t3 V(0 1 2)|\t}|}|"
               "Object \"last\" {|\tvertex 3 {|0 0 0|0 0 0|0 0 0|}|\tface 6 {|"
               "\t\t3 V(0 1 2) M(1) UV(0.25 0.5 1 0 1 1) COL(1 2 3)|\t\t3 V(2 1 0) M(1)|\t\t5 V(0 1 2 1 0)|"
               "\t\t3 V(0 1 2) M(256)|\t\t3 V(0 1 2) M(4) UV(1 1 1 1 1 1)|\t\t2 V(1 2)|\t}|}|"
               "Eof|Object \"beyond\" {|vertex 1 {|0 0 0|}|}|")
          .value();
  ASSERT_THAT(model.positions, SizeIs(5));
  // Coordinates are divided by ten and z changes sign, so 10 20 30 becomes 1, 2, -3.
  EXPECT_THAT(model.positions[0], IsAt(1, 2, -3));
  // The x counts as 0, 1e1 is 10 and so becomes 1, and the missing third number is 0.
  EXPECT_THAT(model.positions[1], IsAt(0, 1, 0));
  // The face of five corners and the one with material 256 are dropped. The last face names no
  // material and goes to group 0.
  ASSERT_THAT(GroupsOfFaces(model), ElementsAre(1, 1, 4, 0));
  // Face indexes count within their object, so 0 1 2 of "last" become 2 3 4 behind the two
  // vertices of "first".
  EXPECT_THAT(PositionsOf(model.faces[0]), ElementsAre(2, 3, 4));
  EXPECT_THAT(PositionsOf(model.faces[3]), ElementsAre(3, 4));
  EXPECT_EQ(model.uvs.at(model.faces[0].corners[0].uv), (Vector2{0.25f, 0.5f}));
  EXPECT_EQ(model.uvs.at(model.faces[1].corners[2].uv), Vector2{});
  // The face with M(4) has a UV list, yet its corners use uv 0.
  EXPECT_EQ(model.faces[2].corners[0].uv, 0);
  // Only two materials are defined, but M(4) makes the groups reach number 4.
  ASSERT_THAT(model.groups, SizeIs(5));
  EXPECT_EQ(model.groups[0].name, "a b");
  EXPECT_EQ(model.groups[0].colour, kFullColour);
  EXPECT_EQ(model.groups[1].colour, (Color{255, 127.5f, 0, 255}));
  EXPECT_EQ(model.textures.at(model.groups[1].texture).name, "表.bmp");
  EXPECT_FALSE(model.groups[1].Mirror);
  // Mirror goes by the number of the object and not by material: "binary" is the third object, so
  // group 2 has it.
  EXPECT_TRUE(model.groups[2].Mirror);
}

TEST(MqoReader, WantsExactlyItsHeader) {
  // The header alone is a valid file and gives an empty model.
  EXPECT_TRUE(Read(ReadMqo, kMqoHeader));
  // The line ends are part of the header, so a bare line feed is refused.
  EXPECT_FALSE(Read(ReadMqo, kMqoHeader, "\n"));
  EXPECT_FALSE(Read(ReadMqo, Replaced(kMqoHeader, "1.0", "1.1")));
}

// Wraps the chunks in an outer form. Its size includes the four letters that follow the size
// field, hence the 4 added. The chunks get no padding, so their content should have an even
// length.
FileBytes LwoFile(std::initializer_list<std::pair<const char*, ByteWriter>> chunks) {
  ByteWriter form;
  for (const auto& [id, content] : chunks)
    form.Text(id).BigEndian32(std::ssize(content.bytes)).Raw(content.bytes);
  return ByteWriter().Text("F...").BigEndian32(std::ssize(form.bytes) + 4).Text("????").Raw(form.bytes).bytes;
}

ByteWriter Words(std::initializer_list<int> words) {
  ByteWriter out;
  for (const int word : words) out.BigEndian16(word);
  return out;
}

TEST(LwoReader, ColoursSurfacesAndFansLargePolygons) {
  // The name must have an even length, since the two zeros after it both end it and keep the next
  // part on an even offset. The FLAG part stands before COLR to show that it is stepped over.
  const auto red = [](const char* evenName) {
    return ByteWriter()
        .Text(evenName)
        .Zeros(2)
        .Text("FLAG")
        .BigEndian16(2)
        .Zeros(2)
        .Text("COLR")
        .BigEndian16(4)
        .Int32(255);
  };
  // Each pair of words is the upper and lower half of a float: 0x3FC00000 is 1.5, 0xC0000000 is -2
  // and 0x3E800000 is 0.25. The 48 zeros are four more points of 12 bytes.
  const ByteWriter points = Words({0x3FC0, 0, 0xC000, 0, 0x3E80, 0}).Zeros(48);
  // An odd name takes one zero and an even one two, so that each entry has an even length.
  const ByteWriter names =
      ByteWriter().Text("four").Zeros(2).Text("odd").Zeros(1).Text("to").Zeros(2).Text("by").Zeros(2);
  // A polygon is its corner count, the corners and a surface number counted from 1. A negative
  // number, here -3, means surface 3 with a further word behind it.
  const ByteWriter polygons =
      Words({5, 0, 1, 2, 3, 4, 1, /**/ 4, 0, 1, 2, 3, -3, 1, /**/ 2, 0, 1, 2, /**/ 1, 0, 9});
  const Model3 model = Read(ReadLwo, LwoFile({{"PNTS", Words({1, 2, 3, 4, 5, 6})},
                                              {"SRFS", names},
                                              {"JUNK", Words({1})},
                                              {"PNTS", points},
                                              {"POLS", polygons},
                                              {"SURF", red("to")},
                                              {"SURF", red("no")}}))
                           .value();
  // The second PNTS chunk replaces the first, whose one point would otherwise make six.
  ASSERT_THAT(model.positions, SizeIs(5));
  // Coordinates are multiplied by ten.
  EXPECT_THAT(model.positions[0], IsAt(15, -20, 2.5f));
  ASSERT_THAT(model.groups, SizeIs(4));
  // A surface without a SURF chunk is grey. The chunk for "no" matches no name and changes
  // nothing.
  EXPECT_EQ(model.groups[1].colour, (Color{128, 128, 128, 255}));
  EXPECT_EQ(model.groups[3].colour, (Color{255, 0, 0, 255}));
  ASSERT_THAT(GroupsOfFaces(model), ElementsAre(1, 1, 1, 3, 1));
  // A polygon of five corners becomes three triangles around its first corner: 0 1 2, 0 2 3 and 0
  // 3 4.
  EXPECT_THAT(PositionsOf(model.faces[2]), ElementsAre(0, 3, 4));
  EXPECT_THAT(PositionsOf(model.faces[3]), ElementsAre(0, 1, 2, 3));
  // SURF comes after POLS in the file, yet the corners have its colour.
  EXPECT_EQ(model.colours.at(model.faces[3].corners[2].colour), model.groups[3].colour);

  // Points and polygons without any surface chunks are refused.
  EXPECT_FALSE(Read(ReadLwo, LwoFile({{"PNTS", points}, {"POLS", polygons}})));
  FileBytes other = WriteLwo(QuadModel());
  other[0] = 'G';
  EXPECT_FALSE(Read(ReadLwo, other));
}

// Lines go in pairs of code and value. The last digit of a code is the corner and the first one
// the axis, so 21 is the y of the second corner. The empty line and the blanks inside "1 0" must
// be ignored, and the value x counts as 0.
const std::string kDxfFace =
    "0|3DFACE|8|layer||\t1 0 |1|20|2|30|3|11|4|21|5|31|6|12|7|22|8|32|9|13|-1.5|23|x|33|1e2|";

TEST(DxfReader, MakesAQuadOfEachFace) {
  // The LINE entity has a code 10 as well, which must not be taken for a corner of the face behind
  // it.
  const std::string text = "0|LINE|10|5|" + kDxfFace + kDxfFace + "0|EOF";
  for (const char* lineEnd : {"\n", "\r\n"}) {
    const Model3 model = Read(ReadDxf, text, lineEnd).value();
    ASSERT_THAT(model.faces, SizeIs(2));
    EXPECT_THAT(PositionsOf(model.faces[1]), ElementsAre(4, 5, 6, 7));
    // The first and third corners change places, which turns the face over, while the fourth stays
    // last.
    EXPECT_THAT(std::span(model.positions).first(4),
                ElementsAre(IsAt(7, 8, 9), IsAt(4, 5, 6), IsAt(1, 2, 3), IsAt(-1.5f, 0, 100)));
    EXPECT_TRUE(model.groups[0].DoubleSided);
    EXPECT_EQ(model.groups[0].DrawMode, DrawMode::Flat);
  }
}

TEST(DxfReader, RefusesTheWholeFileForOneBadFace) {
  // A file without any 3DFACE is refused too.
  EXPECT_FALSE(Read(ReadDxf, "0|LINE|10|5|"));
  EXPECT_FALSE(Read(ReadDxf, kDxfFace + "0|3DFACE|8|"));
  // Without code 13 the fourth corner has no x. Both faces are changed here.
  EXPECT_FALSE(Read(ReadDxf, kDxfFace + Replaced(kDxfFace, "|13|", "|70|")));
  // This value has 19 characters, the longest line accepted, and the next one has 20.
  EXPECT_TRUE(Read(ReadDxf, Replaced(kDxfFace, "-1.5", "1.34567890123456789")));
  EXPECT_FALSE(Read(ReadDxf, Replaced(kDxfFace, "-1.5", "1.345678901234567890")));
}

const std::string kRokEntry = "1|1|1|1|1|1|0|";

// A triangle of colour 13 and a quad of colour 0, whose edges run either way.
std::string RokText() {
  std::string text =
      "any|POINT|1|||||1.5|2|-3|2|||||2|0|0|3|||||3|0|0|4|||||4|0|0|"
      "LINE0|2|1|||2|3|||3|1|||4|3|||4|1|||FACE0|3|13|1|1|2|3|4|0|2|1|2|4|5|END00|any|PALC0|13||";
  // Twelve filler entries put the real one in place 13, since colours count from 1.
  for (int i = 0; i < 12; ++i) text += kRokEntry;
  return text + "255|0|0|255|255|0|9|ENDP0";
}

TEST(RokReader, WalksTheEdgesAndLooksUpThePalette) {
  for (const char* lineEnd : {"\n", "\r", "\r\n"}) {
    const Model3 model = Read(ReadRok, RokText(), lineEnd).value();
    const auto first = IsAt(15, -20, -30), second = IsAt(20, 0, 0), third = IsAt(30, 0, 0);
    // Each face takes four positions, so the triangle leaves a zero in its fourth. Coordinates are
    // multiplied by ten, with y and z changing sign.
    EXPECT_THAT(model.positions,
                ElementsAre(first, second, third, IsAt(0, 0, 0), first, second, third, IsAt(40, 0, 0)));
    // The first edge runs from 2 to 1 and shares point 2 with the second, so the walk starts at
    // point 1 and goes on to 2 and 3.
    EXPECT_THAT(PositionsOf(model.faces.at(0)), ElementsAre(0, 1, 2));
    // The mean of the entry's two colours, 255 0 0 and 255 255 0. Colour 0 stands for no entry and
    // gives grey.
    EXPECT_EQ(model.colours.at(2), (Color{255, 127.5f, 0, 255}));
    EXPECT_EQ(model.colours.at(7), (Color{128, 128, 128, 255}));
    EXPECT_TRUE(model.groups[0].DoubleSided);
    EXPECT_EQ(model.groups[0].DrawMode, DrawMode::Flat);
  }
}

TEST(RokReader, TakesTheRestOfALongLineForTheNext) {
  for (const char* lines : {"1.500000000000000007", "1.50000000000000000|7"}) {
    // The 7 becomes the next line, and so the y of the point, whether a line end stands before it
    // or not: -70 is 7 times -10.
    EXPECT_THAT(Read(ReadRok, Replaced(RokText(), "1.5|2", lines)).value().positions[0], IsAt(15, -70, -30));
  }
}

TEST(RokReader, RefusesEveryFaultOfStructure) {
  // Points and faces must be numbered in sequence, edges and corners must exist, colours must lie
  // within the palette, and the palette must have exactly as many entries as it states. If a
  // pattern were not found, the text would stay valid and the test would fail.
  const std::pair<std::string, std::string> faults[] = {
      {"POINT", "POINT "},         {"|-3|2|", "|-3|3|"},   {"LINE0|2", "LINE0|5"},
      {"LINE0|2", "LINE0|0"},      {"FACE0|3", "FACE0|5"}, {"3|13|1", "3|14|1"},
      {"3|13|1", "3|-1|1"},        {"3|13|1", "3|13|2"},   {"5|END00", "6|END00"},
      {"PALC0|13", "PALC0|12"},    {"ENDP0", ""},          {"ENDP0", kRokEntry + "ENDP0"},
      {"13||" + kRokEntry, "13||"}};
  for (const auto& [good, bad] : faults) EXPECT_FALSE(Read(ReadRok, Replaced(RokText(), good, bad))) << bad;
}

// Faces past the capacity are read, and a fault among them still refuses the file, but none is kept.
TEST(RokReader, KeepsNoFacePastTheCapacity) {
  std::string faces;
  // The text already has faces 1 and 2, so the numbers go on from 3. Edges 1, 2 and 4 do not close
  // a ring, which is no reason to refuse the file.
  for (int face = 3; face <= PolygonCapacity + 10; ++face) faces += StringPrintf("3|0|%d|1|2|4|", face);
  const std::string text = Replaced(RokText(), "END00", faces + "END00");
  EXPECT_THAT(Read(ReadRok, text).value().faces, SizeIs(PolygonCapacity));
  // Breaks the sequence of numbers in a face that would not be kept anyway.
  EXPECT_FALSE(Read(ReadRok, Replaced(text, StringPrintf("3|0|%d|", PolygonCapacity + 9), "3|0|1|")));
}

TEST(MxReader, TakesTheCornersBackwardsAndTheUvsForwards) {
  ByteWriter out;
  // 61, 170 and 48 are the sizes in bytes of the three blocks that follow. The face takes 8 * 16 +
  // 32 + 4 + 6 = 170, and 48 bytes would hold three names of 16.
  out.Write(0, 0, 61, 0, 170, 0, 48, 0).Zeros(61);
  // Four positions and then four normals. The 99 in each fourth place must not show up anywhere.
  for (float n = 1; n <= 8; ++n) out.Write(n, 2 * n, 3 * n, 99.0f);
  out.Write(8.0f, 4.0f).Zeros(24).Int32(0x00FF8000).Int16(0).Int16(2).Zeros(2);
  out.Zeros(16).Text("sixteen_letters_");  // the third name is cut off

  Model3 model;
  const std::vector<int> faceTextures = ReadMx(out.bytes, model);
  ASSERT_THAT(GroupsOfFaces(model), ElementsAre(2));
  // The fourth position of the file comes first, with y and z changing sign. In the same way the
  // first normal, n = 5, ends up at corner 3.
  EXPECT_THAT(model.positions[0], IsAt(4, -8, -12));
  EXPECT_THAT(model.normals[3], IsAt(5, -10, -15));
  // The top byte of the colour is 0, but the result is opaque.
  EXPECT_THAT(model.colours, Each(Color{255, 128, 0, 255}));
  EXPECT_EQ(model.groups.at(2).texture, 1);
  ASSERT_THAT(model.textures, SizeIs(2));
  // The name fills its 16 bytes with no zero to end it, and the extension is added by the reader.
  EXPECT_EQ(model.textures[1].name, "sixteen_letters_.bmp");
  model.textures[1].width = 16;
  ScaleMxUvs(model, faceTextures);
  // 8 divided by the width of 16 is 0.5. The height was never set and counts as 32, so 4 becomes
  // 0.125.
  EXPECT_EQ(model.uvs[0], (Vector2{0.5f, 0.125f}));
}

}  // namespace
}  // namespace kq::test
