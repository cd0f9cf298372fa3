/*
 * Turns a pass into states, textures and a program: AssignStages picks a stage for each sampler
 * that the pass's shaders read, ProgramFor finds or builds the program with those stages, and Link
 * lays the samplers' states and textures over the pass's own. The source and the device are held
 * by reference and must outlive the linker.
 */
#include "platform/graphics/effect/pass_linker.h"

#include <algorithm>

namespace platform::fx {
namespace {

// The driver compiles a shader anew for each program that it is in.
constexpr size_t kMostLinkedBytes = size_t{1} << 20;

}  // namespace

PassLinker::PassLinker(const EffectSource& source, std::vector<CompiledShader> shaders,
                       std::shared_ptr<ConstantBuffer> constants, Device& device)
    : source_(source), constants_(std::move(constants)), device_(device) {
  // Both lists keep the order of `shaders`, since a pass names its shaders by index.
  for (CompiledShader& compiled : shaders) {
    shaders_.push_back(std::make_shared<Shader>(std::move(compiled.shader)));
    samplersOfShaders_.push_back(std::move(compiled.samplers));
  }
}

LinkedPass PassLinker::Link(const PassSource& pass) {
  const std::map<int, int> stages = AssignStages(pass);
  LinkedPass linked{pass.states, pass.textures};
  linked.states.SetShaderProgram(ProgramFor(pass, stages));
  for (const auto& [index, stage] : stages) {
    const SamplerSource& sampler = source_.samplers[index];
    for (const StateSetting& setting : sampler.states) setting.RecordIn(linked.states, stage);
    if (sampler.texture) linked.textures[stage] = sampler.texture;
  }
  // Copied once every state is recorded. Textures are only indices here, so their stages need a
  // place added.
  linked.saved = linked.states;
  for (int stage = 0; stage < kSamplers; ++stage) {
    if (linked.textures[stage]) linked.saved.SetTexture(stage, nullptr);
  }
  return linked;
}

std::map<int, int> PassLinker::AssignStages(const PassSource& pass) const {
  std::vector<int> used;
  for (const std::optional<int> shader : {pass.pixelShader, pass.vertexShader}) {
    if (shader) std::ranges::copy(samplersOfShaders_[*shader], std::back_inserter(used));
  }
  // Samplers with a stage of their own go first, so that no other is given it: in a pass with a
  // pixel shader, if A has none and B asks for 0, B gets 0 and A gets 1.
  std::stable_partition(used.begin(), used.end(),
                        [&](int sampler) { return source_.samplers[sampler].stage.has_value(); });

  std::array<bool, kSamplers> taken{};
  // Without a pixel shader, the automatic choice starts at kTextureStages.
  if (!pass.pixelShader) std::fill_n(taken.begin(), kTextureStages, true);
  std::map<int, int> stages;
  for (const int sampler : used) {
    if (stages.contains(sampler)) continue;
    const auto lowestFree = static_cast<int>(std::ranges::find(taken, false) - taken.begin());
    const int stage = source_.samplers[sampler].stage.value_or(lowestFree);
    if (stage == kSamplers)
      throw EffectError("a pass reads more than " + std::to_string(kSamplers) + " samplers");
    taken[stage] = true;
    stages[sampler] = stage;
  }
  return stages;
}

ShaderProgramPtr PassLinker::ProgramFor(const PassSource& pass, const std::map<int, int>& stages) {
  // The stages follow from the two shaders alone, so passes with the same pair can share a
  // program. A failed check leaves the entry null.
  ShaderProgramPtr& known = programs_[{pass.vertexShader, pass.pixelShader}];
  if (known || (!pass.vertexShader && !pass.pixelShader)) return known;

  ShaderProgram program{.vertex = pass.vertexShader ? shaders_[*pass.vertexShader] : nullptr,
                        .pixel = pass.pixelShader ? shaders_[*pass.pixelShader] : nullptr,
                        .constants = constants_};
  for (const auto& [sampler, stage] : stages) program.samplerStages[SamplerUniform(sampler)] = stage;
  // A shader counts again for each program: with shaders of 96 KiB, five programs of two make 960
  // KiB, and a sixth exceeds the limit of 1 MiB.
  for (const auto& shader : {program.vertex, program.pixel}) linkedBytes_ += shader ? shader->code.size() : 0;
  if (linkedBytes_ > kMostLinkedBytes) throw EffectError("the shaders are too long");
  if (const std::string complaint = device_.CheckProgram(program); !complaint.empty())
    throw EffectError(complaint);
  known = std::make_shared<ShaderProgram>(std::move(program));
  return known;
}

}  // namespace platform::fx
