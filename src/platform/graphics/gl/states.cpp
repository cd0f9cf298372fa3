/*
 * Translates device states into OpenGL calls on the current context. `SendRenderStates` compares
 * with the states sent before and sends just the groups that differ, so `previous` must be what
 * the context really holds. The viewport, the vertex layout and the write masks are sent whole at
 * each call. Enumerations are turned into OpenGL's constants by position in a table, so the order
 * of each table must follow its enumeration.
 */
#include "platform/graphics/gl/states.h"

#include "platform/graphics/gl/api.h"

namespace platform::gl {
namespace {

// The enumerations start at 1.
template <class Enum, size_t N>
GLenum Pick(Enum value, const GLenum (&table)[N]) {
  // The value 5 reads entry 4, which for `Blend` is GL_SRC_ALPHA. A value of 0 or beyond the table
  // would read outside it.
  return table[static_cast<size_t>(value) - 1];
}

GLenum ToGl(Compare value) {
  return Pick(value, {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS});
}

GLenum ToGl(Blend value) {
  return Pick(value, {GL_ZERO, GL_ONE, GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA,
                      GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_DST_COLOR,
                      GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA_SATURATE});
}

GLenum ToGl(StencilOp value) {
  return Pick(value, {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP});
}

GLint ToGl(AddressMode value) {
  return static_cast<GLint>(
      Pick(value, {GL_REPEAT, GL_MIRRORED_REPEAT, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_BORDER}));
}

void Enable(GLenum capability, bool on) { on ? glEnable(capability) : glDisable(capability); }

struct AttributeFormat {
  GLint size;
  GLenum type;
  GLboolean normalized;
};

AttributeFormat ToGl(ElementType type) {
  // OpenGL takes GL_BGRA in place of a size only with normalised values, here unsigned bytes. It
  // puts the bytes, stored as blue, green, red, alpha, in the order the shader expects.
  if (type == ElementType::Argb) return {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE};
  if (type == ElementType::UByte4) return {4, GL_UNSIGNED_BYTE, GL_FALSE};
  // The remaining types are floats whose enumeration value serves as the number of components.
  return {static_cast<GLint>(type), GL_FLOAT, GL_FALSE};
}

}  // namespace

void SendRenderStates(const RenderStates& states, const RenderStates* previous) {
  using S = RenderStates;
  const auto changed = [&](auto... members) {
    // True if any of the members differs, or for all groups when there is no `previous`. States
    // that share an OpenGL call are asked about together, as the call needs all of them.
    return !previous || ((states.*members != previous->*members) || ...);
  };

  if (changed(&S::fillMode))
    glPolygonMode(GL_FRONT_AND_BACK, Pick(states.fillMode, {GL_POINT, GL_LINE, GL_FILL}));
  if (changed(&S::cullMode)) {
    // The picture is upside down, which turns clockwise into OpenGL's own front.
    Enable(GL_CULL_FACE, states.cullMode != CullMode::None);
    glCullFace(states.cullMode == CullMode::Clockwise ? GL_FRONT : GL_BACK);
  }
  if (changed(&S::ditherEnable)) Enable(GL_DITHER, states.ditherEnable);
  if (changed(&S::zEnable, &S::zFunc)) {
    // With the depth test off OpenGL writes no depth either, whatever the depth mask says.
    Enable(GL_DEPTH_TEST, states.zEnable);
    glDepthFunc(ToGl(states.zFunc));
  }
  if (changed(&S::alphaBlendEnable, &S::blendOp, &S::srcBlend, &S::destBlend)) {
    Enable(GL_BLEND, states.alphaBlendEnable);
    // GL_MIN and GL_MAX ignore the blend factors set below.
    glBlendEquation(
        Pick(states.blendOp, {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX}));
    glBlendFunc(ToGl(states.srcBlend), ToGl(states.destBlend));
  }
  if (changed(&S::stencilEnable, &S::stencilFunc, &S::stencilRef, &S::stencilMask, &S::stencilFail,
              &S::stencilZFail, &S::stencilPass)) {
    Enable(GL_STENCIL_TEST, states.stencilEnable);
    glStencilFunc(ToGl(states.stencilFunc), states.stencilRef, states.stencilMask);
    glStencilOp(ToGl(states.stencilFail), ToGl(states.stencilZFail), ToGl(states.stencilPass));
  }
  if (changed(&S::colorWriteEnable, &S::zWriteEnable, &S::stencilWriteMask)) SendWriteMasks(states);
}

void SendWriteMasks(const RenderStates& states) {
  // Bits 0 to 3 stand for red, green, blue and alpha: 7 writes the colours and leaves alpha, since
  // 7 >> 3 & 1 is 0.
  const auto writes = [&](int channel) -> GLboolean { return states.colorWriteEnable >> channel & 1; };
  glColorMask(writes(0), writes(1), writes(2), writes(3));
  glDepthMask(states.zWriteEnable);
  // These masks limit glClear as well as drawing.
  glStencilMask(states.stencilWriteMask);
}

void SendViewport(const Viewport& viewport) {
  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
  // glClear ignores the viewport but obeys the scissor rectangle, so the same rectangle bounds
  // both where the scissor test is on.
  glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
  glDepthRange(viewport.minZ, viewport.maxZ);
}

// The vertex buffer must already be bound to GL_ARRAY_BUFFER: glVertexAttribPointer records that
// binding along with the offset into it.
void SendVertexLayout(const VertexDeclaration& declaration, size_t stride) {
  for (int location = 0; location < kVertexUsageCount; ++location) {
    const VertexElement element = declaration.Element(static_cast<VertexUsage>(location));
    if (element.type == ElementType::None) {
      // An array left enabled from an earlier layout would still be read, so every location is
      // visited. A disabled one gives the shader a constant value.
      glDisableVertexAttribArray(location);
      continue;
    }
    const AttributeFormat format = ToGl(element.type);
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, format.size, format.type, format.normalized, static_cast<GLsizei>(stride),
                          BufferOffset(element.offset));
  }
}

// The caller owns the sampler and has to bind it to a texture unit, where it overrides the
// texture's own filter and address settings.
unsigned MakeSampler(const Sampler& sampler) {
  constexpr GLint kMinFilters[3][2] = {{GL_NEAREST, GL_LINEAR},
                                       {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST},
                                       {GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_LINEAR}};
  GLuint name = 0;
  glGenSamplers(1, &name);
  glSamplerParameteri(name, GL_TEXTURE_MIN_FILTER,
                      kMinFilters[static_cast<int>(sampler.mipFilter)][sampler.minFilter == Filter::Linear]);
  glSamplerParameteri(name, GL_TEXTURE_MAG_FILTER,
                      sampler.magFilter == Filter::Linear ? GL_LINEAR : GL_NEAREST);
  glSamplerParameteri(name, GL_TEXTURE_WRAP_S, ToGl(sampler.addressU));
  glSamplerParameteri(name, GL_TEXTURE_WRAP_T, ToGl(sampler.addressV));
  const Color border = ToColor(sampler.borderColor);
  const GLfloat channels[] = {border.r, border.g, border.b, border.a};
  // The border shows only where an address mode is GL_CLAMP_TO_BORDER; setting it otherwise does
  // no harm.
  glSamplerParameterfv(name, GL_TEXTURE_BORDER_COLOR, channels);
  return name;
}

}  // namespace platform::gl
