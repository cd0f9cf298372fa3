#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "core/numeric.h"
#include "model/geometry.h"
#include "model/meshes.h"

namespace kq {
namespace {

// What one step of the texture's blue moves a position at strength 1.
constexpr float kHeightPerLevel = 0.0005f;

// Into 0..1, where whole numbers above 0 stay at the far edge. What is not finite becomes NaN.
float WrapCoordinate(float value) {
  if (value > 1) return value - std::ceil(value) + 1;
  return value < 0 ? value - std::floor(value) : value;
}

class HeightMap {
 public:
  HeightMap(platform::Texture& texture, const Model3Texture& entry)
      : texels_(texture.Lock<const Argb>()),
        surface_(texture.Desc().size),
        picture_{entry.width, entry.height} {}

  int LevelAt(Vector2 uv) const {
    const int column = std::clamp(Truncate(uv.x * picture_.width) - 1, 0, surface_.width - 1);
    const int row =
        std::clamp(std::min(Truncate(uv.y * picture_.height), picture_.height - 1), 0, surface_.height - 1);
    return static_cast<uint8_t>(texels_[row * surface_.width + column]);
  }

 private:
  platform::Locked<const Argb> texels_;
  platform::Size surface_;
  platform::Size picture_;
};

// A position moves once, along the normal of the first face that has it.
void Displace(Model3& model, const HeightMap& heights) {
  const float scale = model.displacementStrength * kHeightPerLevel;
  std::vector<bool> visited(model.positions.size());
  for (const Model3Face& face : model.faces) {
    for (const FaceCorner& corner : face.Corners()) {
      if (visited[corner.position]) continue;
      visited[corner.position] = true;
      Vector2& uv = model.uvs[corner.uv];
      uv = {WrapCoordinate(uv.x), WrapCoordinate(uv.y)};
      if (std::isnan(uv.x) || std::isnan(uv.y)) continue;
      model.positions[corner.position] += face.normal * heights.LevelAt(uv) * scale;
    }
  }
  model.skinnedPositions = model.positions;
}

}  // namespace

bool ApplyDisplacementMap(const Model3& model, Model3RenderData& data) {
  const int entry = model.displacementTexture;
  if (!HasIndex(model.textures, entry) || !model.textures[entry].used) return false;
  data.DisplacedModel.reset();
  const TexturePtr& texture = data.Texture(entry).texture;
  if (!texture) {
    LogPrintf("Displacement用Tex == NULL");
    return false;
  }

  data.DisplacedModel = std::make_unique<DisplacedModel>();
  Model3& copy = data.DisplacedModel->copy;
  CopyModel3(model, copy);
  for (int pass = 0; pass < model.subdivisionPasses; ++pass) {
    if (SubdivideQuads(copy)) continue;
    // Each pass leaves every corner with entries of its own; merging them may make the room.
    WeldModel3(copy);
    if (!SubdivideQuads(copy)) break;
  }
  WeldModel3(copy);
  Displace(copy, HeightMap(*texture, model.textures[entry]));
  BuildModel3Normals(copy);
  if (!copy.groups.empty()) copy.groups[0].DrawMode = DrawMode::Gouraud;
  return true;
}

}  // namespace kq
