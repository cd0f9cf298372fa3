/*
 * Copies the file's blocks into the model, four vertices to a face, and later rescales the uvs.
 * ReadMx reads the lengths, sets the face block aside, makes groups and textures from the names
 * behind it, and only then reads the faces, as these set the textures of the groups. ScaleMxUvs
 * pairs the list that ReadMx returns with the faces by position, so none may be moved or removed
 * in between, and it divides in place, so it may run only once.
 */
#include "model/formats/mx.h"

#include <algorithm>

#include "core/library_state.h"
#include "core/numeric.h"
#include "core/textures.h"

namespace kq {
namespace {

// For each face 64 bytes of positions, 64 of normals, 32 of uvs, 4 of colour, and 2 each for
// texture and group.
constexpr int kFaceBytes = 168;
constexpr int kNameBytes = 16;

// The header is four lengths, each followed by a word that is not used. The first is that of no block.
size_t ReadBlockLength(ByteReader& in) {
  const int32_t length = in.Int32();
  in.Skip(sizeof(int32_t));
  return std::max(length, 0);
}

// The last corner comes first.
void ReadCornerVectors(ByteReader& in, std::vector<Vector3>& vectors) {
  std::array<Vector3, kMaxCorners> stored;
  for (Vector3& vector : stored) {
    vector = {in.Float(), -in.Float(), -in.Float()};
    in.Skip(sizeof(float));
  }
  vectors.insert(vectors.end(), stored.rbegin(), stored.rend());
}

// Returns the face's texture.
int ReadFace(ByteReader& in, Model3& model) {
  Model3Face& face = model.faces.emplace_back();
  face.cornerCount = kMaxCorners;
  ReadCornerVectors(in, model.positions);
  ReadCornerVectors(in, model.normals);
  for (FaceCorner& corner : face.corners) {
    const int vertex = std::ssize(model.uvs);
    // Positions, normals, uvs and colours grow by four per face in step, so one number serves them
    // all; the second face has 4 to 7.
    corner = {vertex, vertex, vertex, vertex};
    model.uvs.push_back(in.Read<Vector2>());
  }
  model.colours.resize(model.uvs.size(), OpaqueColour(in.UInt32()));
  // Moves the file's numbers up by one, so that -1 becomes 0. The last face of a group decides the
  // group's texture.
  const int texture = in.Int16() + 1;
  face.group = in.Int16();
  if (HasIndex(model.groups, face.group)) model.groups[face.group].texture = texture;
  return texture;
}

}  // namespace

std::vector<int> ReadMx(Bytes file, Model3& model) {
  ByteReader in(file);
  ReadBlockLength(in);
  const size_t unusedBytes = ReadBlockLength(in);
  const size_t faceBytes = ReadBlockLength(in);
  const size_t nameBytes = ReadBlockLength(in);
  in.Skip(unusedBytes);
  ByteReader faces(in.Take(faceBytes));

  SetGroupCount(model, std::min<size_t>(nameBytes / kNameBytes, kMaxGroups));
  for (size_t i = 0; i < model.groups.size(); ++i) {
    if (const std::string name = in.Text(kNameBytes); !name.empty()) AddTextureEntry(model, name + ".bmp");
  }

  const size_t claimed = std::min<size_t>(faceBytes / kFaceBytes, PolygonCapacity);
  std::vector<int> faceTextures(faces.BoundCount(claimed, kFaceBytes));
  for (int& texture : faceTextures) texture = ReadFace(faces, model);
  RequestAutoSkin(model);
  return faceTextures;
}

void ScaleMxUvs(Model3& model, std::span<const int> faceTextures) {
  const auto side = [](int pixels) -> float { return pixels > 0 ? pixels : kMissingImageSide; };
  for (size_t f = 0; f < faceTextures.size(); ++f) {
    const Model3Texture& texture =
        model.textures[HasIndex(model.textures, faceTextures[f]) ? faceTextures[f] : 0];
    for (const FaceCorner& corner : model.faces[f].corners) {
      Vector2& uv = model.uvs[corner.uv];
      // A u of 64 on a picture 128 wide becomes 0.5.
      uv = {uv.x / side(texture.width), uv.y / side(texture.height)};
    }
  }
}

}  // namespace kq
