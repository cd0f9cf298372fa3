/*
 * Finds or builds the program for a device state and binds it with its uniforms. `Use` looks up
 * the variants of the state's shaders, then the `ShaderKey` among them, and links on a miss. It
 * remembers the current program and the last uniforms to skip needless OpenGL calls, which holds
 * only while nothing else changes the program in use.
 */
#include "platform/graphics/gl/programs.h"

#include <cstdio>

#include "platform/graphics/gl/api.h"
#include "platform/graphics/gl/programmable.h"

namespace platform::gl {
namespace {

constexpr GLuint kFixedBlockBinding = 0;

void Attach(GLuint program, GLenum kind, const std::string& source) {
  const GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  glAttachShader(program, shader);
  // This only marks the shader for deletion: it lives on while it is attached to the program.
  glDeleteShader(shader);
}

// Gives the driver's complaint, if it has one.
std::string Link(GLuint program, const ShaderKey& key, const ShaderProgram& shaders) {
  Attach(program, GL_VERTEX_SHADER, VertexShaderText(shaders, key));
  Attach(program, GL_FRAGMENT_SHADER, PixelShaderText(shaders, key));
  glLinkProgram(program);
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  // A shader that did not compile also ends up here, since it makes the link fail.
  if (linked) return {};
  char log[1024] = "";
  glGetProgramInfoLog(program, sizeof log, nullptr, log);
  return std::string("The driver refused a shader: ") + log;
}

void BindBlock(GLuint program, const char* name, GLuint binding) {
  const GLuint block = glGetUniformBlockIndex(program, name);
  if (block != GL_INVALID_INDEX) glUniformBlockBinding(program, block, binding);
}

void ConnectUniforms(GLuint program, const ShaderProgram& shaders) {
  // glUniform1i writes to the program in use, so this must come before the samplers are set.
  glUseProgram(program);
  BindBlock(program, "Fixed", kFixedBlockBinding);
  BindBlock(program, kVertexConstantsBlock, kConstantsBinding);
  BindBlock(program, kPixelConstantsBlock, kConstantsBinding);
  glUniform1i(glGetUniformLocation(program, "stage1"), 1);
  for (const auto& [name, stage] : shaders.samplerStages) {
    // A sampler that the linker dropped has location -1, which glUniform1i ignores.
    glUniform1i(glGetUniformLocation(program, name.c_str()), stage);
  }
}

}  // namespace

Programs::Programs(Residency& residency)
    : residency_(residency), uniformBuffer_(residency.Make(ObjectKind::Buffer)) {
  glBindBufferBase(GL_UNIFORM_BUFFER, kFixedBlockBinding, uniformBuffer_.Id());
}

void Programs::Use(const DeviceState& state) {
  const auto [entry, isNew] = VariantsOf(state.program).try_emplace(ShaderKey::Of(state));
  auto& [key, program] = *entry;
  if (isNew) {
    program = residency_.Make(ObjectKind::Program);
    const ShaderProgram shaders = state.program ? *state.program : ShaderProgram();
    const std::string complaint = Link(program.Id(), key, shaders);
    if (!complaint.empty()) std::fprintf(stderr, "%s\n", complaint.c_str());
    ConnectUniforms(program.Id(), shaders);
  }
  if (std::exchange(current_, program.Id()) != program.Id()) glUseProgram(program.Id());

  // `uniforms_` starts empty, which compares unequal to any value, so the first call uploads.
  if (const FixedUniforms uniforms = FixedUniforms::Of(state); uniforms != uniforms_) {
    uniforms_ = uniforms;
    glBindBuffer(GL_UNIFORM_BUFFER, uniformBuffer_.Id());
    glBufferData(GL_UNIFORM_BUFFER, sizeof uniforms, &uniforms, GL_STREAM_DRAW);
  }
}

std::string Programs::Check(const ShaderProgram& shaders) {
  // The default key is not pretransformed, so a vertex shader is really tried. The trial program's
  // `Name` dies with this statement and waits in the graveyard.
  return Link(residency_.Make(ObjectKind::Program).Id(), {}, shaders);
}

Programs::Variants& Programs::VariantsOf(const ShaderProgramPtr& shaders) {
  if (!shaders) return fixed_;
  if (const auto found = programmable_.find(shaders); found != programmable_.end()) return found->second;
  // Variants of dead shaders go when new shaders arrive. The map orders by owner, so an expired
  // key keeps its place and never matches a new object at the same address.
  std::erase_if(programmable_, [](const auto& entry) { return entry.first.expired(); });
  return programmable_[shaders];
}

}  // namespace platform::gl
