// A chosen set of device states with a value for each. `Device::Apply` sets them all; `Device::Capture`
// replaces the values with the device's, so that applying the block later puts those back.
#pragma once

#include <functional>
#include <type_traits>
#include <vector>

#include "platform/graphics/device_state.h"

namespace platform {

// Keeps a full `DeviceState` for the values and, for each recorded state, a small function that
// copies just that state from one `DeviceState` to another. Setting a state stores its value and
// adds such a function; `CopyTo` and `CopyFrom` run the same functions in opposite directions, so
// states that were never recorded stay untouched on both sides.
class StateBlock {
 public:
  // `T` is deduced from the member pointer alone, and `value` then converts to it.
  template <class T>
  void SetRenderState(T RenderStates::*state, std::type_identity_t<T> value) {
    Record(
        [=](auto& all) -> auto& { return all.render.*state; }, value);
  }

  template <class T>
  void SetTextureStageState(int stage, T TextureStage::*state, std::type_identity_t<T> value) {
    Record(
        [=](auto& all) -> auto& { return all.stages[stage].*state; }, value);
  }

  template <class T>
  void SetSamplerState(int sampler, T Sampler::*state, std::type_identity_t<T> value) {
    Record(
        [=](auto& all) -> auto& { return all.samplers[sampler].*state; }, value);
  }

  void SetTexture(int sampler, const TexturePtr& texture) {
    Record(
        [=](auto& all) -> auto& { return all.textures[sampler]; }, texture);
  }

  void SetShaderProgram(const ShaderProgramPtr& program) {
    Record(
        [](auto& all) -> auto& { return all.program; }, program);
  }

  void CopyTo(DeviceState& state) const {
    for (const Copier& copy : copiers_) copy(values_, state);
  }

  void CopyFrom(const DeviceState& state) {
    for (const Copier& copy : copiers_) copy(state, values_);
  }

 private:
  using Copier = std::function<void(const DeviceState& from, DeviceState& to)>;

  template <class Select, class T>
  void Record(Select select, const T& value) {
    select(values_) = value;
    // Captures the selector but not the block, so a copy of a block works on its own values. A
    // state set twice is copied twice, both times with the last value.
    copiers_.push_back([select](const DeviceState& from, DeviceState& to) { select(to) = select(from); });
  }

  DeviceState values_;
  std::vector<Copier> copiers_;
};

}  // namespace platform
