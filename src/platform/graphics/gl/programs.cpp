#include "platform/graphics/gl/programs.h"

#include <cstdio>

#include "platform/graphics/gl/api.h"

namespace platform::gl {
namespace {

constexpr GLuint kFixedBlockBinding = 0;

void Attach(GLuint program, GLenum kind, const std::string& source) {
  const GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  glAttachShader(program, shader);
  glDeleteShader(shader);
}

void Link(GLuint program, const ShaderKey& key) {
  Attach(program, GL_VERTEX_SHADER, FixedVertexShader(key));
  Attach(program, GL_FRAGMENT_SHADER, FixedPixelShader(key));
  glLinkProgram(program);
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    char log[1024] = "";
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    std::fprintf(stderr, "The driver refused a shader: %s\n", log);
    return;
  }
  glUseProgram(program);
  glUniformBlockBinding(program, glGetUniformBlockIndex(program, "Fixed"), kFixedBlockBinding);
  glUniform1i(glGetUniformLocation(program, "stage1"), 1);
}

}  // namespace

Programs::Programs(Residency& residency)
    : residency_(residency), uniformBuffer_(residency.Make(ObjectKind::Buffer)) {
  glBindBufferBase(GL_UNIFORM_BUFFER, kFixedBlockBinding, uniformBuffer_.Id());
}

void Programs::Use(const DeviceState& state) {
  const auto [entry, isNew] = programs_.try_emplace(ShaderKey::Of(state));
  auto& [key, program] = *entry;
  if (isNew) {
    program = residency_.Make(ObjectKind::Program);
    Link(program.Id(), key);
  }
  if (std::exchange(current_, program.Id()) != program.Id()) glUseProgram(program.Id());

  if (const FixedUniforms uniforms = FixedUniforms::Of(state); uniforms != uniforms_) {
    uniforms_ = uniforms;
    glBindBuffer(GL_UNIFORM_BUFFER, uniformBuffer_.Id());
    glBufferData(GL_UNIFORM_BUFFER, sizeof uniforms, &uniforms, GL_STREAM_DRAW);
  }
}

}  // namespace platform::gl
