// Makes a pass ready for the device: it joins the pass's shaders into a program and gives their samplers
// stages.
#pragma once

#include <map>

#include "platform/graphics/device.h"
#include "platform/graphics/effect/compiled_shader.h"
#include "platform/graphics/effect/effect_source.h"

namespace platform::fx {

struct LinkedPass {
  StateBlock states;                                   // with the program
  std::array<std::optional<int>, kSamplers> textures;  // for each stage, which of the effect's it gets
  StateBlock saved;                                    // has a place for everything that the two above set
};

class PassLinker {
 public:
  PassLinker(const EffectSource& source, std::vector<CompiledShader> shaders,
             std::shared_ptr<ConstantBuffer> constants, Device& device);

  // Throws `EffectError`.
  LinkedPass Link(const PassSource& pass);

 private:
  // Gives each sampler of the pass a texture stage.
  std::map<int, int> AssignStages(const PassSource& pass) const;
  ShaderProgramPtr ProgramFor(const PassSource& pass, const std::map<int, int>& stages);

  const EffectSource& source_;
  std::vector<std::shared_ptr<const Shader>> shaders_;
  std::vector<std::vector<int>> samplersOfShaders_;
  std::shared_ptr<ConstantBuffer> constants_;
  Device& device_;
  size_t linkedBytes_ = 0;
  std::map<std::pair<std::optional<int>, std::optional<int>>, ShaderProgramPtr> programs_;
};

}  // namespace platform::fx
