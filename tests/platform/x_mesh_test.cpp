/*
 * Builds .x files in memory, runs them through LoadXMesh and compares the one merged mesh that
 * comes out with vertices, indexes and materials worked out by hand. Loose text goes by way of
 * LoadText and WrapXBody, while modelled content comes from WriteX. One test stops earlier, at
 * ParseXDocument, to see how much is held before the meshes are merged. Binary and compressed
 * forms are held against a plain reading of the same content. A refusal shows as an empty
 * optional, so a test that needs a mesh takes value() and fails there without one.
 */
#include "platform/graphics/mesh/x_mesh.h"

#include "platform/graphics/mesh/x_document.h"
#include "platform/system/file_system.h"
#include "support/model_matchers.h"
#include "support/writers/hostile_writer.h"
#include "support/writers/model_builder.h"
#include "support/writers/x_writer.h"

namespace kq::test {
namespace {

using platform::LoadXMesh;
using platform::XMaterial;
using platform::XMesh;
using testing::ElementsAre;
using testing::SizeIs;

// Three corners, then one face of three indexes. A normals object has the same layout of vectors
// and faces, so this text also serves as the body of a MeshNormals.
const std::string kTriangle = "3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;";

// The second bytes of 本 and マ are braces.
const std::string kLooseText = R"(
    template Mesh { <3D82AB44-62DA-11cf-AB39-0020AF71E433> DWORD n; array Vector v[n]; [...] }
    Header { 1; 0; 1; }  // a comment {
    # another }
    Mesh 1本マ{ 5;; 0,0,0  +1.5e1;0;0;,, 1 1 0; -1.#IND00;2;0// stuck on
      .5;3;0;; 2; 5;0,1,2,3,4;, 2;0,1;;
      SkinWeights { "bone}"; 1; 0; Nested { 1.0; } }
      MeshTextureCoords { 2; 0.25;0.5;, 1;1;; }
      MeshVertexColors { 2; 1; 1.0;0.5;0.0;1.0;;, 9; 1;1;1;1;; }
    }
    AnimationSet { Animation { { 1本マ } } })";

std::optional<XMesh> LoadText(const std::string& body, XForm form = {}) {
  return LoadXMesh(WrapXBody(ByteWriter().Text(body).bytes, form));
}

std::string Repeated(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

TEST(XMesh, AllEightFormsGiveTheSameMesh) {
  Model3 model = GridModel(40, 40);  // several compressed blocks long
  model.groups[0].texture = AddTexture(model, "表\\ソ.bmp");
  model.VertexColourSwitch = true;
  const XMesh expected = LoadXMesh(WriteX(model)).value();
  // A grid of 40 by 40 cells has 41 corners along a side and two triangles to a cell: 1681
  // vertices and 9600 indexes.
  EXPECT_THAT(expected.vertices, SizeIs(41 * 41));
  EXPECT_THAT(expected.indexes, SizeIs(40 * 40 * 6));
  EXPECT_EQ(expected.materials.at(0).textureFile, "表\\ソ.bmp");
  // The bits stand for the form's three flags. Zero is the form that `expected` was read from, so
  // 1 to 7 are the other seven.
  for (int bits = 1; bits < 8; ++bits) {
    EXPECT_TRUE(LoadXMesh(WriteX(model, {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0})) == expected)
        << bits;
  }
}

TEST(XMesh, ReadsLooseTextAndPassesOverWhatItDoesNotKnow) {
  const XMesh mesh = LoadText(kLooseText).value();
  // A face of n corners becomes a fan of n - 2 triangles around its first corner, so 0 1 2 3 4
  // gives three. The second face has two corners and gives none.
  EXPECT_THAT(mesh.indexes, ElementsAre(0, 1, 2, 0, 2, 3, 0, 3, 4));
  EXPECT_THAT(mesh.faceMaterials, ElementsAre(0, 0, 0));
  // No mesh here lists materials, so the table stays empty although the faces are numbered 0. Code
  // that looks up a face's material has to allow for that.
  EXPECT_THAT(mesh.materials, SizeIs(0));
  ASSERT_THAT(mesh.vertices, SizeIs(5));
  EXPECT_EQ(mesh.vertices[0], (platform::XVertex{.uv = {0.25f, 0.5f}}));
  // Colour components are scaled to bytes, 0.5 becoming 0x80, and packed as alpha, red, green,
  // blue. The list's other colour names vertex 9 of 5 and is passed over.
  EXPECT_EQ(mesh.vertices[1],
            (platform::XVertex{.position = {15, 0, 0}, .diffuse = 0xFFFF8000, .uv = {1, 1}}));
  // The file gives this x as -1.#IND00, which is not a number; it reads as 0 and the mesh is kept.
  EXPECT_THAT(mesh.vertices[3].position, IsAt(0, 2, 0));
}

TEST(XMesh, FramesMoveTheirMeshesInnermostFirst) {
  // Shared is placed where Inner refers to it and not at its definition as well. Both matrices
  // stand behind what they move, so a frame's matrix counts for its contents wherever it is
  // written.
  const XMesh mesh = LoadText("Mesh Shared {" + kTriangle + R"( MeshNormals { 1; 1;1;0;; 1; 3;0,0,0;; } }
    Frame Outer {
      Frame Inner { { Shared } FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 5,0,0,1;; } }
      FrameTransformMatrix { 2,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,7,1;; }
    }
    Frame { Mesh {)" + kTriangle +
                              "} }")
                         .value();
  EXPECT_THAT(mesh.indexes, ElementsAre(0, 1, 2, 3, 4, 5));
  // Inner moves x from 1 to 6, then Outer doubles it to 12 and adds 7 to z. The other order would
  // give 7, 0, 7.
  EXPECT_THAT(mesh.vertices.at(1).position, IsAt(12, 0, 7));
  // A normal goes by the inverse transpose: with x doubled, (1, 1, 0) turns to (0.5, 1, 0), the
  // direction of (1, 2, 0). Multiplied like a position it would lean towards (2, 1, 0).
  EXPECT_THAT(mesh.vertices.at(1).normal, IsAt(platform::Normalize({1, 2, 0})));
  EXPECT_THAT(mesh.vertices.at(4).position, IsAt(1, 0, 0));
}

TEST(XMesh, AMirroredMeshFacesAsItsNormalsDo) {
  // The matrix swaps y and z. That carries the normal (0, 0, 1) to (0, 1, 0), while the corners 0
  // 1 2 now wind about (0, -1, 0).
  const auto mirrored = [](const std::string& normals) {
    return LoadText("Frame { FrameTransformMatrix { 1,0,0,0, 0,0,1,0, 0,1,0,0, 0,0,0,1;; } Mesh {" +
                    kTriangle + normals + "} }")
        .value()
        .indexes;
  };
  // Winding and normal disagree, so two corners change places. In the next case the normal ends at
  // (0, -1, 0) and agrees, and without normals the file's order stands.
  EXPECT_THAT(mirrored("MeshNormals { 1; 0;0;1;; 1; 3;0,0,0;; }"), ElementsAre(0, 2, 1));
  EXPECT_THAT(mirrored("MeshNormals { 1; 0;0;-1;; 1; 3;0,0,0;; }"), ElementsAre(0, 1, 2));
  EXPECT_THAT(mirrored(""), ElementsAre(0, 1, 2));
}

TEST(XMesh, AVertexIsRepeatedForEachFurtherNormal) {
  const XMesh mesh = LoadText(R"(Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 3; 3;0,1,2;, 3;0,1,2;, 3;2,1,0;;
    MeshNormals { 3; 0;0;1;, 0;0;1;, 0;0;-1;; 3; 3;0,0,0;, 3;1,2,1;, 3;0,2,0;; } })")
                         .value();
  // Normals 0 and 1 have the same value, so the second face reuses vertices 0 and 2. Its corner 1
  // has the opposite normal and gets a new vertex 3, behind the file's own three, which the last
  // face then shares.
  EXPECT_THAT(mesh.indexes, ElementsAre(0, 1, 2, 0, 3, 2, 2, 3, 0));
  EXPECT_EQ(mesh.vertices.at(3), (platform::XVertex{{1, 0, 0}, {0, 0, -1}}));
}

TEST(XMesh, MaterialsComeInlineAndByReference) {
  const XMesh mesh = LoadText(R"(Material 赤 { 1;0;0;1;; 5; 0;0;0;; 0;0;0;; TextureFileName { "a.png"; } }
    Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 3; 3;0,1,2;, 3;0,1,2;, 3;0,1,2;;
      MeshMaterialList { 2; 2; 0, 1;; Material { 0;1;0;0.5;; 5; 0;0;0;; 0;0;0;; } {赤} } }
    Mesh {)" + kTriangle + "MeshMaterialList { 1; 1; 7; { 赤 } } } Mesh {" +
                              kTriangle + "}")
                         .value();
  // The material that two meshes refer to is entered once. The third mesh has no list and gets a
  // default material at the end.
  EXPECT_THAT(mesh.materials,
              ElementsAre(XMaterial{{0, 1, 0, 0.5f}}, XMaterial{{1, 0, 0, 1}, "a.png"}, XMaterial{}));
  // The third face lies past the two listed and takes material 1, as the last listed face does.
  // The second mesh's index 7 is beyond its single material and falls back on that one.
  EXPECT_THAT(mesh.faceMaterials, ElementsAre(0, 1, 1, 1, 2));
}

// The triangles that use a vertex past the cut are left out, and of the others the first in the order of
// their materials are kept, each material in the file's order.
TEST(XMesh, KeepsTheFirstTrianglesByMaterialAmongTheKeptVertices) {
  const std::string body = R"(Mesh { 6; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;, 2;0;0;, 2;1;0;;
    4; 3;0,1,2;, 3;1,4,2;, 5;0,1,2,3,0;, 3;0,2,3;;
    MeshNormals { 6; 0;0;1;, 0;0;1;, 0;0;1;, 0;0;1;, 0;0;1;, 0;0;-1;; 4; 3;0,1,2;, 3;1,4,2;, 5;0,1,2,3,0;, 3;5,5,5;; }
    MeshMaterialList { 2; 4; 1, 0, 1, 0;; Material { 1;0;0;1;; 5; 0;0;0;; 0;0;0;; } Material { 0;1;0;1;; 5; 0;0;0;; 0;0;0;; } } })";
  const XMesh mesh =
      LoadXMesh(WrapXBody(ByteWriter().Text(body).bytes), {.vertices = 4, .triangles = 3}).value();
  // The last face's normal 5 would call for repeated vertices, but the file's first four already
  // use up the limit.
  EXPECT_THAT(mesh.vertices, SizeIs(4));
  // Material 0 goes first: its face 1 4 2 needs the cut vertex 4, which leaves 0 2 3. Material 1
  // fills the two remaining places with its face 0 1 2 and the first triangle of the five-cornered
  // face.
  EXPECT_THAT(mesh.indexes, ElementsAre(0, 2, 3, 0, 1, 2, 0, 1, 2));
  EXPECT_THAT(mesh.faceMaterials, ElementsAre(0, 1, 1));
  // Counted before the limits apply: 1 + 1 + 3 + 1, the 3 being the five-cornered face.
  EXPECT_EQ(mesh.fileTriangles, 6);
  EXPECT_EQ(LoadText(body).value().indexes.size(), 18);
}

// A mesh placed again starts with the vertices after those of the meshes before, and its triangles of a
// shared material come before those of a later material.
TEST(XMesh, TheChoiceOfTrianglesTakesInEveryPlacedMesh) {
  const std::string body = R"(Material Red { 1;0;0;1;; 5; 0;0;0;; 0;0;0;; }
    Mesh Twice { 3; 0;0;0;, 1;0;0;, 0;1;0;; 2; 3;0,1,2;, 3;2,1,0;; MeshMaterialList { 1; 1; 0;; {Red} } }
    Mesh { 4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;; 4; 3;0,1,2;, 3;0,2,3;, 3;1,2,3;, 3;0,1,3;;
      MeshMaterialList { 2; 4; 0, 1, 0, 1;; {Red} Material Blue { 0;0;1;1;; 5; 0;0;0;; 0;0;0;; } } }
    Frame { {Twice} }
    Frame { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 5,0,0,1;; } {Twice} })";
  const XMesh mesh =
      LoadXMesh(WrapXBody(ByteWriter().Text(body).bytes), {.vertices = 100, .triangles = 6}).value();
  EXPECT_THAT(mesh.vertices, SizeIs(10));
  EXPECT_THAT(mesh.vertices.at(9).position, IsAt(5, 1, 0));
  EXPECT_THAT(mesh.materials, SizeIs(2));
  // The red triangles, two from each placed mesh, fill the limit of 6. Blue keeps its entry in the
  // table although its triangles are gone.
  EXPECT_THAT(mesh.faceMaterials, ElementsAre(0, 0, 0, 0, 0, 0));
  // The mesh outside the frames comes first with vertices 0 to 3; the two placings of Twice start
  // at 4 and 7.
  EXPECT_THAT(mesh.indexes, ElementsAre(0, 1, 2, 1, 2, 3, 4, 5, 6, 6, 5, 4, 7, 8, 9, 9, 8, 7));
  EXPECT_EQ(mesh.fileTriangles, 8);
}

TEST(XMesh, ManyMeshesTogetherKeepNoMoreVerticesThanTheLimits) {
  const std::string body = Repeated("Mesh {" + kTriangle + "MeshNormals {" + kTriangle + "} }", 5);
  platform::XTokens tokens(body, platform::XEncoding::Text);
  const platform::XDocument document =
      platform::ParseXDocument(tokens, {.vertices = 7, .triangles = 2}).value();
  size_t vertices = 0, normals = 0;
  for (const platform::XMeshObject& mesh : document.meshes.objects) {
    vertices += mesh.vertices.size();
    normals += mesh.normals.size();
  }
  // The limit runs across the document, for vertices and normals apart: 15 of each come down to 7.
  // The mesh objects themselves stay in the list.
  EXPECT_THAT(document.meshes.objects, SizeIs(5));
  EXPECT_EQ(vertices, 7);
  EXPECT_EQ(normals, 7);
  EXPECT_THAT(LoadXMesh(WrapXBody(ByteWriter().Text(body).bytes), {.vertices = 7, .triangles = 2})->indexes,
              ElementsAre(0, 1, 2, 3, 4, 5));
  EXPECT_EQ(LoadText(body).value().indexes.size(), 15) << "within the limits, every mesh is kept";
}

// An object of no use to the reader, in front of a body, that is `bytes` long in the body's form.
FileBytes Padded(const FileBytes& body, size_t bytes, bool binary) {
  // `bytes` must be at least 19 in binary form and 8 in text, the size of the object around its
  // filling. Less would wrap the unsigned subtraction.
  ByteWriter out;
  if (binary) {
    out.Int16(1).String("Pad").Int16(10).Int16(2).String(std::string(bytes - 19, 'p')).Int16(11);
  } else {
    out.Text("Pad{\"" + std::string(bytes - 8, 'p') + "\";}");
  }
  return out.Raw(body).bytes;
}

// Every token in turn lies across two compressed blocks, while the lists past the limits are passed over.
TEST(XMesh, ACompressedBodyReadsAsItsText) {
  constexpr size_t kBlockBytes = 32768;
  constexpr platform::XMeshLimits kLimits = {.vertices = 5, .triangles = 1};
  Model3 model = GridModel(2, 1);
  model.VertexColourSwitch = true;
  for (const auto& [written, binary] :
       {std::pair(WriteX(model), false), std::pair(WriteX(model, {.binary = true}), true),
        std::pair(WrapXBody(ByteWriter().Text(kLooseText).bytes), false)}) {
    const FileBytes body(written.begin() + 16, written.end());  // behind its header
    const XMesh expected = LoadXMesh(written, kLimits).value();
    // The padding is `shift` bytes short of a block, so the block's edge falls that far into the
    // body, from its first byte to its end. The body has to stay well under a block for the
    // padding to fit.
    for (size_t shift = 0; shift <= body.size(); ++shift) {
      const FileBytes padded = Padded(body, kBlockBytes - shift, binary);
      ASSERT_EQ(LoadXMesh(WrapXBody(padded, {.binary = binary, .compressed = true}), kLimits), expected)
          << binary << " " << shift;
    }
  }
}

TEST(XMesh, TokensLongerThanABlockReadTheSameCompressed) {
  const XMesh mesh = LoadXMesh(XOfLongTokens({})).value();
  EXPECT_THAT(mesh.vertices.at(1).position, IsAt(2, 0, 0));
  // A refused file would give an empty optional, which never equals a mesh, so this also checks
  // that the file loads.
  EXPECT_EQ(LoadXMesh(XOfLongTokens({.compressed = true})), mesh);
}

TEST(XMesh, RefusesDamageDeepNestingAndBombs) {
  const std::string mesh = "Mesh M {" + kTriangle + "}";
  // One face of 90000 corners makes 89998 triangles. Placed once below 200 frames it is accepted;
  // placed 10000 times it would come to some 900 million and is refused.
  const std::string large = "Mesh M { 3; 0 0 0 1 0 0 0 1 0; 1; 90000;" + Repeated("0,1,2,", 30000) + "}";
  ASSERT_TRUE(LoadText(large + Repeated("Frame {", 200) + "{M}" + Repeated("}", 200)));
  for (const std::string& body : {
           std::string(),
           "Mesh {" + kTriangle,
           std::string("Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,3;; }"),
           std::string("Mesh { 4000000000; 0;0;0;; }"),
           std::string("Mesh { -1; }"),
           Repeated("Frame {", 100000) + mesh + Repeated("}", 100000),
           large + Repeated("Frame { {M} }", 10000),
       }) {
    EXPECT_FALSE(LoadText(body)) << body.substr(0, 60);
  }

  // A body longer than any file that is read, told by its blocks' headers before any is inflated; and a
  // block that is damaged, or has lost its signature, even behind the mesh.
  constexpr size_t kBlockBytes = 65535;
  // One block more than the whole blocks that fit into kLargestFile, so the claimed total is above
  // it whatever the division's remainder.
  EXPECT_FALSE(LoadXMesh(XOfInflatingBlocks(platform::kLargestFile / kBlockBytes + 1)));
  // The spaces stretch the body over several blocks, so the mesh ends long before the last one.
  const FileBytes packed =
      WrapXBody(ByteWriter().Text(mesh + std::string(100000, ' ')).bytes, {.compressed = true});
  ASSERT_TRUE(LoadXMesh(packed));
  size_t lastBlock = 20;  // behind the header and the length of the whole
  // A block starts with two little-endian 16-bit numbers, its inflated size and then its packed
  // length. Adding 4 and the packed length leads to the next block.
  for (size_t at = lastBlock; at + 4 < packed.size(); at += 4 + (packed[at + 2] | packed[at + 3] << 8)) {
    lastBlock = at;
  }
  FileBytes damaged = packed;
  // This is the high byte of the inflated size, so the claim grows by 256.
  ++damaged[lastBlock + 1];  // it claims more than it holds
  EXPECT_FALSE(LoadXMesh(damaged));
  FileBytes unsigned_ = packed;
  unsigned_[lastBlock + 4] = 'X';
  EXPECT_FALSE(LoadXMesh(unsigned_));
}

}  // namespace
}  // namespace kq::test
