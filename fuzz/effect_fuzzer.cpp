#include "platform/graphics/effect/effect_source.h"
#include "platform/graphics/effect/tokens.h"

// Every include is the file itself, so that nesting is fuzzed too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> file(data, data + size);
  try {
    platform::fx::ParseEffect(file, "fuzz.fx", [&](const std::string&) { return file; });
  } catch (const platform::fx::EffectError&) {
  }
  return 0;
}
