// Effects: files of HLSL source with techniques, whose passes set shaders and states on the device.
//
// A parameter may be set at any time, also between `Pass` and a draw. Setting a parameter or a technique that
// the file lacks does nothing. An effect belongs to no device and outlives a reset. Main thread only.
//
// Each sampler that a pass reads has a stage of the device: that of its register(sN), or else the lowest free
// one. `Pass` gives the stage the sampler's states, and its texture if that parameter was ever set; after
// that the sampler reads whatever the stage holds, which without a texture is opaque white.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/graphics/device.h"
#include "platform/graphics/effect/compiled_shader.h"

namespace platform {

namespace fx {
struct EffectSource;
}

class Effect {
 public:
  // A handle saves the search by name. It holds for the effect that gave it.
  enum class TechniqueHandle { None = -1 };
  enum class ParameterHandle { None = -1 };
  using Technique = std::variant<std::string_view, TechniqueHandle>;
  using Parameter = std::variant<std::string_view, ParameterHandle>;

  // For effect_loader.h. Throws `fx::EffectError`, also when `device` cannot draw with the shaders.
  Effect(const fx::EffectSource& source, fx::CompiledEffect compiled, Device& device);
  ~Effect();

  TechniqueHandle GetTechniqueByName(std::string_view name) const;
  ParameterHandle GetParameterByName(std::string_view name) const;

  // For the next `Begin`. The file's first technique is selected to start with.
  void SetTechnique(Technique technique);

  // As much as the parameter has room for, in its own type: a float4x3 takes three columns of a matrix.
  void SetBool(Parameter parameter, bool value) { SetFloat(parameter, value ? 1 : 0); }
  void SetFloat(Parameter parameter, float value);
  void SetVector(Parameter parameter, Vector4 value);
  void SetMatrix(Parameter parameter, const Matrix& value) { SetMatrixArray(parameter, {&value, 1}); }
  void SetMatrixArray(Parameter parameter, std::span<const Matrix> values);
  void SetTexture(Parameter parameter, const TexturePtr& texture);

  // Gives the number of passes. The device must last until `End`.
  int Begin(Device& device);
  void Pass(int index);
  // Puts back what any pass of the technique sets, as it was at `Begin`.
  void End();

  // `Begin` while it is made, and `End` when it goes, also when the drawing between is cut short.
  class Running {
   public:
    Running(Effect& effect, Device& device) : effect_(effect), passes_(effect.Begin(device)) {}
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
    ~Running() { effect_.End(); }

    int Passes() const { return passes_; }

   private:
    Effect& effect_;
    int passes_;
  };

  // All three of the above, with a call of `draw` in each pass.
  template <class Draw>
  void ForEachPass(Device& device, const Draw& draw) {
    const Running running(*this, device);
    for (int pass = 0; pass < running.Passes(); ++pass) {
      Pass(pass);
      draw();
    }
  }

 private:
  struct ParameterRecord;
  struct TechniqueRecord;
  struct PassRecord;

  void Write(Parameter parameter, std::span<const float> numbers);
  // Of the current pass: all of them, or those that come from `only`.
  void ApplyTextures(const ParameterRecord* only);

  std::vector<ParameterRecord> parameters_;  // the textures first
  std::vector<TechniqueRecord> techniques_;
  std::shared_ptr<ConstantBuffer> constants_;
  std::vector<float> numbers_;  // scratch
  TechniqueRecord* selected_ = nullptr;

  // Between `Begin` and `End`.
  Device* device_ = nullptr;
  TechniqueRecord* running_ = nullptr;
  const PassRecord* pass_ = nullptr;
};

}  // namespace platform
