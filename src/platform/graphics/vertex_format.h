// How the device reads a vertex: from a flexible vertex format code, or from a declaration.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

// The bits of a flexible vertex format. The fields lie in the order of their bits.
namespace fvf {
inline constexpr uint32_t kXyz = 0x002;
inline constexpr uint32_t kXyzRhw = 0x004;  // pre-transformed: in pixels, and never lit
inline constexpr uint32_t kXyzB2 =
    0x008;  // a position, one blend weight and, with kLastBetaUByte4, 4 indexes
inline constexpr uint32_t kNormal = 0x010;
inline constexpr uint32_t kDiffuse = 0x040;
inline constexpr uint32_t kSpecular = 0x080;
inline constexpr uint32_t kTex1 = 0x100;
inline constexpr uint32_t kLastBetaUByte4 = 0x1000;
inline constexpr uint32_t kPositionMask = 0x00E;
}  // namespace fvf

// Also the attribute's location in a vertex shader.
enum class VertexUsage : uint8_t {
  Position,
  BlendWeight,
  BlendIndices,
  Normal,
  Diffuse,
  Specular,
  TexCoord,
  Tangent
};
inline constexpr int kVertexUsageCount = 8;

enum class ElementType : uint8_t { None, Float1, Float2, Float3, Float4, Argb, UByte4 };

struct VertexElement {
  ElementType type = ElementType::None;
  uint8_t offset = 0;
  bool operator==(const VertexElement&) const = default;
};

class VertexDeclaration {
 public:
  static constexpr VertexDeclaration FromFvf(uint32_t code) {
    VertexDeclaration result;
    const uint32_t position = code & fvf::kPositionMask;
    result.pretransformed_ = position == fvf::kXyzRhw;
    result.Add(VertexUsage::Position, result.pretransformed_ ? ElementType::Float4 : ElementType::Float3);
    if (position == fvf::kXyzB2) {
      const bool indexed = (code & fvf::kLastBetaUByte4) != 0;
      result.Add(VertexUsage::BlendWeight, indexed ? ElementType::Float1 : ElementType::Float2);
      if (indexed) result.Add(VertexUsage::BlendIndices, ElementType::UByte4);
    }
    if (code & fvf::kNormal) result.Add(VertexUsage::Normal, ElementType::Float3);
    if (code & fvf::kDiffuse) result.Add(VertexUsage::Diffuse, ElementType::Argb);
    if (code & fvf::kSpecular) result.Add(VertexUsage::Specular, ElementType::Argb);
    if (code & fvf::kTex1) result.Add(VertexUsage::TexCoord, ElementType::Float2);
    return result;
  }

  // Places an element right behind the ones so far.
  constexpr VertexDeclaration& Add(VertexUsage usage, ElementType type) {
    constexpr uint8_t kBytes[] = {0, 4, 8, 12, 16, 4, 4};
    elements_[static_cast<int>(usage)] = {type, size_};
    size_ += kBytes[static_cast<int>(type)];
    return *this;
  }

  constexpr VertexElement Element(VertexUsage usage) const { return elements_[static_cast<int>(usage)]; }
  constexpr bool Has(VertexUsage usage) const { return Element(usage).type != ElementType::None; }
  constexpr bool IsPretransformed() const { return pretransformed_; }
  constexpr size_t VertexSize() const { return size_; }
  bool operator==(const VertexDeclaration&) const = default;

 private:
  std::array<VertexElement, kVertexUsageCount> elements_{};
  uint8_t size_ = 0;
  bool pretransformed_ = false;
};

}  // namespace platform
