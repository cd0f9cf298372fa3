// The one rule by which a model's vertex gets its colour.
#pragma once

#include "core/numeric.h"
#include "model/model3.h"

namespace kq {

// A scale of 255 leaves its channel as it is.
inline Color Tinted(Color colour, Color scale) {
  return {colour.r * scale.r / 255, colour.g * scale.g / 255, colour.b * scale.b / 255,
          colour.a * scale.a / 255};
}

inline Color ScaledColour(const Model3& model, Color colour) { return Tinted(colour, model.ColourScale); }

// The vertex's own colour or its group's, as the model says, and scaled.
inline Color VertexColour(const Model3& model, const Model3Group& group, Color own) {
  return ScaledColour(model, model.VertexColourSwitch ? own : group.colour);
}

// Each channel is truncated, and keeps its low 8 bits.
inline Argb PackColour(Color colour) {
  return MakeArgb(Truncate(colour.a), Truncate(colour.r), Truncate(colour.g), Truncate(colour.b));
}

inline Argb CornerDiffuse(const Model3& model, const Model3Group& group, const FaceCorner& corner) {
  return PackColour(VertexColour(model, group, model.colours[corner.colour]));
}

}  // namespace kq
