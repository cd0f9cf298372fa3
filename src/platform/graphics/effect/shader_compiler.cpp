/*
 * Compiles an effect's shaders in a child process and gets the result back as a string.
 * CompileShaders warms up glslang in the parent once, lets the child run CompileHere, then decodes
 * the answer and checks it against the source. An error in the child travels as text in the
 * result, and the parent throws it as an EffectError.
 */
#include "platform/graphics/effect/shader_compiler.h"

#include <algorithm>
#include <mutex>

#define ENABLE_HLSL
#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>

#include "platform/graphics/effect/glsl_translator.h"
#include "platform/system/child_process.h"

namespace platform::fx {
namespace {

// The driver compiles in the player's own process, so it is given only so much.
constexpr size_t kLargestShader = size_t{96} << 10;

std::vector<uint32_t> CompileToSpirv(const std::string& hlsl, ShaderKind kind) {
  constexpr int kLanguageVersion = 100;
  constexpr auto kMessages =
      static_cast<EShMessages>(EShMsgReadHlsl | EShMsgSpvRules | EShMsgVulkanRules | EShMsgHlslDX9Compatible |
                               EShMsgHlslLegalization | EShMsgSuppressWarnings);
  const EShLanguage stage = kind == ShaderKind::Vertex ? EShLangVertex : EShLangFragment;

  // Declared before the program, which refers to it and must be destroyed first.
  glslang::TShader shader(stage);
  const char* text = hlsl.c_str();
  // Keeps the pointer and not the text, so `hlsl` must live until parse returns.
  shader.setStrings(&text, 1);
  shader.setEntryPoint(kEntryPoint);
  shader.setEnvInput(glslang::EShSourceHlsl, stage, glslang::EShClientVulkan, kLanguageVersion);
  shader.setEnvClient(glslang::EShClientVulkan, glslang::EShTargetVulkan_1_0);
  shader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
  shader.setEnvTargetHlslFunctionality1();  // keeps the semantics
  // Vulkan's rules ask for bindings and locations, which the HLSL need not state; mapIO hands them
  // out after linking.
  shader.setAutoMapBindings(true);
  shader.setAutoMapLocations(true);
  if (!shader.parse(GetDefaultResources(), kLanguageVersion, false, kMessages)) {
    throw EffectError(shader.getInfoLog());
  }
  glslang::TProgram program;
  program.addShader(&shader);
  if (!program.link(kMessages) || !program.mapIO()) throw EffectError(program.getInfoLog());

  glslang::SpvOptions options;
  // glslang legalises HLSL for Vulkan in its optimiser step, which this flag would turn off.
  options.disableOptimizer = false;
  options.stripDebugInfo = true;  // so that no name of the effect's can clash with one of GLSL's
  std::vector<uint32_t> spirv;
  glslang::GlslangToSpv(*program.getIntermediate(stage), spirv, &options);
  return spirv;
}

// The tables of built-in functions take longer to make than an effect to compile, and children inherit them.
void PrepareCompiler() {
  glslang::InitializeProcess();
  CompileToSpirv(std::string("float4 ") + kEntryPoint + "() : COLOR { return 0; }", ShaderKind::Pixel);
}

CompiledEffect CompileHere(const EffectSource& source) try {
  CompiledEffect effect;
  for (const ShaderSource& shader : source.shaders) {
    // The whole effect's code goes before each entry. The translator adds to the effect's shaders,
    // so they follow the order of the source and back() is the new one.
    TranslateToGlsl(CompileToSpirv(source.code + "\n" + shader.entry, shader.kind), shader.kind, effect);
    if (effect.shaders.back().shader.code.size() > kLargestShader) throw EffectError("a shader is too long");
  }
  return effect;
} catch (const std::exception& error) {
  const std::string text = error.what();
  // An empty text would read as success in CompileShaders.
  return {.error = text.empty() ? "the shaders do not compile" : text};
}

// PassLinker uses these indices unchecked. With three samplers, 0 to 2 pass, while -1 and 3 do
// not.
bool GoesWith(const CompiledEffect& effect, const EffectSource& source) {
  const auto isSampler = [&](int index) { return index >= 0 && index < std::ssize(source.samplers); };
  const auto samplersExist = [&](const CompiledShader& s) {
    return std::ranges::all_of(s.samplers, isSampler);
  };
  return effect.shaders.size() == source.shaders.size() &&
         std::ranges::all_of(effect.shaders, samplersExist) &&
         (effect.parameters.empty() || effect.parameters.size() == source.parameters.size());
}

}  // namespace

CompiledEffect CompileShaders(const EffectSource& source) {
  static std::once_flag prepared;
  std::call_once(prepared, PrepareCompiler);

  const std::optional<std::string> answer = RunInChildProcess([&] { return Serialize(CompileHere(source)); });
  std::optional<CompiledEffect> effect = answer ? Deserialize(*answer) : std::nullopt;
  // Comes before the comparison with the source, because a failed compile returns no shaders to
  // compare. No answer, an unreadable one and one that does not fit share the general message
  // below.
  if (effect && !effect->error.empty()) throw EffectError(effect->error);
  if (!effect || !GoesWith(*effect, source))
    throw EffectError("the shader compiler cannot cope with this effect");
  return std::move(*effect);
}

}  // namespace platform::fx
