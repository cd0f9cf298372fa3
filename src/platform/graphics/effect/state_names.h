// The device states that a pass or a `sampler_state` block can set, by the names that effect files give them.
#pragma once

#include <optional>

#include "platform/graphics/effect/constant_expression.h"
#include "platform/graphics/state_block.h"

namespace platform::fx {

struct StateSetting {
  void (*record)(StateBlock& block, int stage, uint32_t value) = nullptr;
  uint32_t value = 0;

  // Render states ignore `stage`; the others are dropped when the device has no such stage.
  void RecordIn(StateBlock& block, int stage) const { record(block, stage, value); }
};

// Nothing for a state, or a value of one, that the device does not have: content sets many that do not show.
std::optional<StateSetting> ReadStateSetting(const Token& name, TokenSpan value,
                                             const ConstantLookup& lookup);

}  // namespace platform::fx
