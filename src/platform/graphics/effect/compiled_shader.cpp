/*
 * Turns a CompiledEffect into bytes and back with one recursive walk, Transfer, which a Writer or
 * a Reader drives. The Members overloads fix the order of the fields for both directions, so a
 * field added there is written and read alike. Trivially copyable values travel as their raw
 * memory and lists as a size_t count before their elements, so both ends need the same type
 * layouts.
 */
#include "platform/graphics/effect/compiled_shader.h"

#include <algorithm>
#include <tuple>

namespace platform::fx {
namespace {

// Both directions walk a record with the `Transfer` functions below.
struct Writer {
  std::string bytes;

  void Raw(void* data, size_t size) { bytes.append(static_cast<const char*>(data), size); }
  template <class List>
  void Length(List& list) {
    size_t length = list.size();
    Raw(&length, sizeof length);
  }
};

struct Reader {
  std::string_view bytes;
  bool whole = true;

  void Raw(void* data, size_t size) {
    // Compared before the copy, which shortens `bytes`. On short input the copy takes only what is
    // left, and `whole` stays false for good.
    whole &= size <= bytes.size();
    bytes.remove_prefix(bytes.copy(static_cast<char*>(data), size));
  }
  template <class List>
  void Length(List& list) {
    size_t length = 0;
    Raw(&length, sizeof length);
    // Every element takes at least one byte, so a count above the bytes left cannot be genuine.
    // With 20 bytes left, a count of 1000 clears `whole` and empties the list instead of
    // allocating for it.
    whole &= length <= bytes.size();
    list.resize(whole ? length : 0);
  }
};

auto Members(ShaderPort& r) { return std::tie(r.semantic, r.variable, r.type, r.components); }
auto Members(CompiledShader& r) {
  return std::tie(r.shader.code, r.shader.inputs, r.shader.outputs, r.samplers);
}
auto Members(ParameterLayout& r) { return std::tie(r.rows, r.columns, r.slots); }
auto Members(CompiledEffect& r) { return std::tie(r.error, r.shaders, r.parameters, r.constantWords); }

template <class Stream, class T>
void Transfer(Stream& stream, T& value) {
  if constexpr (std::is_trivially_copyable_v<T>) {
    stream.Raw(&value, sizeof value);
  } else if constexpr (std::ranges::range<T>) {
    stream.Length(value);
    for (auto& element : value) Transfer(stream, element);
  } else {
    std::apply([&](auto&... members) { (Transfer(stream, members), ...); }, Members(value));
  }
}

bool IsInRange(const CompiledEffect& effect) {
  const auto isSide = [](int count) { return count >= 1 && count <= 4; };
  // Effect::Write indexes the constant buffer with these words unchecked. With 16 constant words,
  // 15 passes and 16 does not.
  const auto slotFits = [&](ConstantSlot slot) { return slot.word >= 0 && slot.word < effect.constantWords; };
  const auto layoutFits = [&](const ParameterLayout& layout) {
    return isSide(layout.rows) && isSide(layout.columns) && std::ranges::all_of(layout.slots, slotFits);
  };
  const auto portsFit = [&](const CompiledShader& compiled) {
    return std::ranges::all_of(compiled.shader.outputs, isSide, &ShaderPort::components);
  };
  return effect.constantWords >= 0 && effect.constantWords <= kMostConstantWords &&
         std::ranges::all_of(effect.parameters, layoutFits) && std::ranges::all_of(effect.shaders, portsFit);
}

}  // namespace

std::string SamplerUniform(int sampler) { return "effectSampler" + std::to_string(sampler); }

std::string Serialize(CompiledEffect effect) {
  Writer writer;
  Transfer(writer, effect);
  return writer.bytes;
}

std::optional<CompiledEffect> Deserialize(std::string_view bytes) {
  Reader reader{bytes};
  CompiledEffect effect;
  Transfer(reader, effect);
  if (!reader.whole || !IsInRange(effect)) return std::nullopt;
  return effect;
}

}  // namespace platform::fx
