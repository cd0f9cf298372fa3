/*
 * Times a frame of 10,000 triangles drawn one per call against the same vertices in a single call,
 * allowing a ratio of 1.2.
 */
#include <vector>

#include "figures.h"
#include "platform/graphics/device.h"

namespace kq::bench {
namespace {

using namespace platform;

struct Vertex {
  Vector4 position;
  Argb color = 0xFF4080C0;
};

void TenThousandSmallDrawsAgainstOne(benchmark::State& state) {
  constexpr uint32_t kFvf = fvf::kXyzRhw | fvf::kDiffuse;
  std::vector<Vertex> vertices;
  for (int i = 0; i < 10000; ++i) {
    // Lays out 125 columns and 80 rows: i = 9999 gives column 124 and row 79, so the last triangle
    // reaches x = 1249 and y = 719, still inside the back buffer.
    const int column = i % 125, row = i / 125;
    const float x = static_cast<float>(column) * 10, y = static_cast<float>(row) * 9;
    vertices.insert(vertices.end(), {{{x, y, 0, 1}}, {{x + 9, y, 0, 1}}, {{x, y + 8, 0, 1}}});
  }
  const auto device = Device::Create({.backBufferSize = {1280, 720}});
  const auto frame = [&](size_t verticesPerDraw) {
    device->Clear({0, 1});
    for (size_t first = 0; first < vertices.size(); first += verticesPerDraw) {
      device->SetFVF(kFvf);
      device->DrawPrimitiveUP(PrimitiveType::TriangleList,
                              std::span(vertices).subspan(first, verticesPerDraw));
    }
    // Waits for the drawing, so that its cost falls within the timed frame.
    device->ReadBackBuffer();
  };
  ReportRatio(
      state, 1.2, [&] { frame(3); }, [&] { frame(vertices.size()); }, 61);
}
KQ_FIGURE(TenThousandSmallDrawsAgainstOne);

}  // namespace
}  // namespace kq::bench
