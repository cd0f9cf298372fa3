/*
 * Keeps an effect's parameters and linked passes, and moves both to the device. Numbers are
 * written at once into one constant buffer, at the slots of each parameter's layout, while
 * textures wait in their records until a pass binds them. Begin saves the states that the passes
 * will change, Pass applies one pass and End restores what was saved; `running_` and `pass_` tell
 * the setters and Pass where in that sequence the effect is.
 */
#include "platform/graphics/effect/effect.h"

#include <algorithm>
#include <bit>

#include "platform/graphics/effect/pass_linker.h"

namespace platform {

struct Effect::ParameterRecord {
  std::string name;
  fx::ParameterLayout layout;  // without slots for a texture
  // Empty until the first SetTexture. A null pointer stored here still counts as set and is handed
  // to the device.
  std::optional<TexturePtr> texture;
};

struct Effect::PassRecord : fx::LinkedPass {};

struct Effect::TechniqueRecord {
  std::string name;
  std::vector<PassRecord> passes;
};

namespace {

// The bits that the shader reads from one word: 1.0 is stored as 0x3F800000 for a Float and as 1
// for an Int, where -1.0 becomes 0xFFFFFFFF.
uint32_t Encode(float number, fx::ScalarType type) {
  return type == fx::ScalarType::Float ? std::bit_cast<uint32_t>(number)
                                       : static_cast<uint32_t>(fx::ToInteger(number));
}

template <class Handle, class Record>
Handle HandleOf(const std::vector<Record>& records, std::string_view name) {
  const auto found = std::ranges::find(records, name, &Record::name);
  return found == records.end() ? Handle::None : static_cast<Handle>(found - records.begin());
}

template <class Handle, class Record>
Record* Lookup(std::vector<Record>& records, const std::variant<std::string_view, Handle>& key) {
  const auto* name = std::get_if<std::string_view>(&key);
  // Handle::None is -1, which becomes the largest size_t here, so the bounds check below refuses
  // it together with handles past the end.
  const auto index = static_cast<size_t>(name ? HandleOf<Handle>(records, *name) : std::get<Handle>(key));
  return index < records.size() ? &records[index] : nullptr;
}

}  // namespace

Effect::Effect(const fx::EffectSource& source, fx::CompiledEffect compiled, Device& device) {
  if (compiled.constantWords > 0) {
    constants_ = std::make_shared<ConstantBuffer>(compiled.constantWords * sizeof(uint32_t));
  }
  // Textures come first so that an index into `source.textures` is also an index into
  // `parameters_`.
  for (const std::string& name : source.textures) parameters_.push_back({name});
  // The compiled list is empty when no shader reads a parameter. The layouts added here have no
  // slots, so Write ignores those parameters.
  compiled.parameters.resize(source.parameters.size());
  for (size_t i = 0; i < source.parameters.size(); ++i) {
    const auto& [name, initial] = source.parameters[i];
    parameters_.push_back({name, std::move(compiled.parameters[i])});
    // The handle is the index of the record just added, so the record has to be in place before
    // its initial value is written.
    Write(static_cast<ParameterHandle>(parameters_.size() - 1),
          std::vector<float>(initial.begin(), initial.end()));
  }

  // Needs `constants_`, so the buffer is made before any pass is linked.
  fx::PassLinker linker(source, std::move(compiled.shaders), constants_, device);
  for (const fx::TechniqueSource& technique : source.techniques) {
    techniques_.push_back({technique.name});
    for (const fx::PassSource& pass : technique.passes)
      techniques_.back().passes.push_back({linker.Link(pass)});
  }
  // Taken only after the last push_back, since growing the vector would move the records and leave
  // the pointer dangling. At least one technique must exist.
  selected_ = &techniques_.front();
}

Effect::~Effect() = default;

Effect::TechniqueHandle Effect::GetTechniqueByName(std::string_view name) const {
  return HandleOf<TechniqueHandle>(techniques_, name);
}

Effect::ParameterHandle Effect::GetParameterByName(std::string_view name) const {
  return HandleOf<ParameterHandle>(parameters_, name);
}

void Effect::SetTechnique(Technique technique) {
  // An unknown technique leaves the selection as it was. A run in progress is unaffected, because
  // Begin has copied the pointer to `running_`.
  if (TechniqueRecord* found = Lookup(techniques_, technique)) selected_ = found;
}

void Effect::SetFloat(Parameter parameter, float value) { Write(parameter, {&value, 1}); }

void Effect::SetVector(Parameter parameter, Vector4 value) {
  Write(parameter, std::array{value.x, value.y, value.z, value.w});
}

void Effect::SetMatrixArray(Parameter parameter, std::span<const Matrix> values) {
  const ParameterRecord* record = Lookup(parameters_, parameter);
  if (!record) return;
  numbers_.clear();
  for (const Matrix& matrix : values) {
    // Trims each matrix to the parameter's shape, so that the next one starts at its own element:
    // for a float4x3, every matrix adds 4 * 3 = 12 numbers and the second starts at index 12.
    for (const auto& row : std::span(matrix.m).first(record->layout.rows)) {
      numbers_.insert(numbers_.end(), row, row + record->layout.columns);
    }
  }
  Write(parameter, numbers_);
}

// Leaves the buffer alone when nothing changes, so that the draws around it can still be joined.
void Effect::Write(Parameter parameter, std::span<const float> numbers) {
  const ParameterRecord* record = Lookup(parameters_, parameter);
  if (!record || record->layout.slots.empty()) return;
  // Surplus numbers are dropped, and slots beyond the numbers given keep their words: a Vector4
  // written to a float3 sets three.
  const auto slots =
      std::span(record->layout.slots).first(std::min(numbers.size(), record->layout.slots.size()));
  const auto differs = [&](std::span<const uint32_t> words) {
    for (size_t i = 0; i < slots.size(); ++i) {
      // Compares encoded words, so 1.2 and 1.7 are the same value to an Int slot.
      if (words[slots[i].word] != Encode(numbers[i], slots[i].type)) return true;
    }
    return false;
  };
  // The lock for reading is a temporary that ends with this condition, before the lock for writing
  // is taken.
  if (!differs(constants_->Lock<const uint32_t>())) return;
  const Locked<uint32_t> words = constants_->Lock<uint32_t>();
  for (size_t i = 0; i < slots.size(); ++i) words[slots[i].word] = Encode(numbers[i], slots[i].type);
}

void Effect::SetTexture(Parameter parameter, const TexturePtr& texture) {
  ParameterRecord* record = Lookup(parameters_, parameter);
  if (!record) return;
  record->texture = texture;
  // With a pass active the texture must reach the device now, for the next draw; otherwise the
  // next Pass binds it.
  if (pass_) ApplyTextures(record);
}

int Effect::Begin(Device& device) {
  // Restores the states of a run that was not ended, before they could be captured as if they were
  // the caller's.
  End();
  device_ = &device;
  running_ = selected_;
  // All passes are captured before any is applied, so each holds the states from outside the
  // technique and not those of an earlier pass.
  for (PassRecord& pass : running_->passes) device.Capture(pass.saved);
  return static_cast<int>(running_->passes.size());
}

void Effect::Pass(int index) {
  if (!running_ || index < 0 || index >= std::ssize(running_->passes)) return;
  pass_ = &running_->passes[index];
  device_->Apply(pass_->states);
  ApplyTextures(nullptr);
}

void Effect::End() {
  // Makes a second call harmless, which Begin relies on when nothing is running.
  if (!running_) return;
  for (const PassRecord& pass : running_->passes) device_->Apply(pass.saved);
  device_ = nullptr;
  running_ = nullptr;
  pass_ = nullptr;
}

void Effect::ApplyTextures(const ParameterRecord* only) {
  for (int stage = 0; stage < kSamplers; ++stage) {
    if (!pass_->textures[stage]) continue;
    const ParameterRecord& record = parameters_[*pass_->textures[stage]];
    // Goes on after a match, because one texture parameter may feed several stages.
    if (record.texture && (!only || only == &record)) device_->SetTexture(stage, *record.texture);
  }
}

}  // namespace platform
