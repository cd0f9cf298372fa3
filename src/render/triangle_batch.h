// Collects triangles in the renderer's scratch array and draws them under the device's current states: when
// there are many, and when the batch ends. One exists at a time.
#pragma once

#include <array>
#include <new>

#include "render/frame.h"
#include "render/scene_renderer.h"

namespace kq {

using Triangle = std::array<SceneVertex, 3>;

// The same triangle on the other side of the plane x = 0, still with its front outwards.
inline Triangle Mirrored(const Triangle& triangle) {
  Triangle image = {triangle[2], triangle[1], triangle[0]};
  for (SceneVertex& vertex : image) {
    vertex.position.x = -vertex.position.x;
    vertex.normal.x = -vertex.normal.x;
  }
  return image;
}

class TriangleBatch {
 public:
  TriangleBatch() = default;
  TriangleBatch(const TriangleBatch&) = delete;
  // What the memory left cannot hold is not drawn, as the frame's other draws are not.
  ~TriangleBatch() {
    try {
      Flush();
    } catch (const std::bad_alloc&) {
      vertices_.clear();
      NoteFrameShortOfMemory();
    }
  }

  void Add(const Triangle& triangle) {
    vertices_.insert(vertices_.end(), triangle.begin(), triangle.end());
    if (vertices_.size() >= kVerticesPerDraw) Flush();
  }

 private:
  // Few enough to stay in the processor's cache; the device joins the draws again.
  static constexpr size_t kVerticesPerDraw = 3072;

  void Flush() {
    TheDevice().SetFVF(SceneVertex::kFvf);
    TheDevice().DrawPrimitiveUP(platform::PrimitiveType::TriangleList, vertices_);
    vertices_.clear();
  }

  std::vector<SceneVertex>& vertices_ = Renderer.DrawVertexScratch;
};

}  // namespace kq
