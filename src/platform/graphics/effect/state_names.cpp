/*
 * Turns a setting such as "CullMode = CCW" into a number and the function that records it in a
 * StateBlock. ReadStateSetting finds the state's row in kStates, evaluates the value with the
 * row's named values at hand, and returns both without touching a block; recording comes later,
 * when the stage is known. The tables are in lower case, because words are lowered before they are
 * compared.
 */
#include "platform/graphics/effect/state_names.h"

#include <algorithm>
#include <cmath>

namespace platform::fx {
namespace {

struct NamedValue {
  std::string_view name;
  uint32_t value;
};
using Names = std::span<const NamedValue>;

// The numbers in these tables are cast straight to the types of the members that receive them, so
// they must agree with those types' values.
constexpr NamedValue kFillModes[] = {{"point", 1}, {"wireframe", 2}, {"solid", 3}};
constexpr NamedValue kShadeModes[] = {{"flat", 1}, {"gouraud", 2}};
constexpr NamedValue kCullModes[] = {{"none", 1}, {"cw", 2}, {"ccw", 3}};
// These are bits that can be combined: red, green and blue make 1 + 2 + 4 = 7. No name stands for
// 7, so a member of an enumeration type would refuse it.
constexpr NamedValue kChannels[] = {{"red", 1}, {"green", 2}, {"blue", 4}, {"alpha", 8}};
constexpr NamedValue kCompares[] = {{"never", 1},   {"less", 2},     {"equal", 3},        {"lessequal", 4},
                                    {"greater", 5}, {"notequal", 6}, {"greaterequal", 7}, {"always", 8}};
constexpr NamedValue kBlendOps[] = {{"add", 1}, {"subtract", 2}, {"revsubtract", 3}, {"min", 4}, {"max", 5}};
constexpr NamedValue kBlends[] = {{"zero", 1},          {"one", 2},          {"srccolor", 3},
                                  {"invsrccolor", 4},   {"srcalpha", 5},     {"invsrcalpha", 6},
                                  {"destalpha", 7},     {"invdestalpha", 8}, {"destcolor", 9},
                                  {"invdestcolor", 10}, {"srcalphasat", 11}};
constexpr NamedValue kStencilOps[] = {{"keep", 1},    {"zero", 2},   {"replace", 3}, {"incrsat", 4},
                                      {"decrsat", 5}, {"invert", 6}, {"incr", 7},    {"decr", 8}};
constexpr NamedValue kTextureOps[] = {{"disable", 1}, {"selectarg1", 2}, {"selectarg2", 3}, {"modulate", 4}};
constexpr NamedValue kTextureArgs[] = {{"diffuse", 0}, {"current", 1}, {"texture", 2}};
// Names may share a number: the last three are recorded just as "linear" is.
constexpr NamedValue kFilters[] = {{"none", 0},        {"point", 1},         {"linear", 2},
                                   {"anisotropic", 2}, {"pyramidalquad", 2}, {"gaussianquad", 2}};
constexpr NamedValue kAddressModes[] = {
    {"wrap", 1}, {"mirror", 2}, {"clamp", 3}, {"border", 4}, {"mirroronce", 2}};

// The class that the member pointer belongs to picks the overload. Render states have no stage, so
// that argument is ignored.
template <class T>
void Record(StateBlock& block, T RenderStates::*state, int, uint32_t value) {
  block.SetRenderState(state, static_cast<T>(value));
}

template <class T>
void Record(StateBlock& block, T TextureStage::*state, int stage, uint32_t value) {
  // Stages from kTextureStages on have no such states, so the setting is left out there.
  if (stage < kTextureStages) block.SetTextureStageState(stage, state, static_cast<T>(value));
}

template <class T>
void Record(StateBlock& block, T Sampler::*state, int stage, uint32_t value) {
  if (stage < kSamplers) block.SetSamplerState(stage, state, static_cast<T>(value));
}

template <class T, class Group>
constexpr bool IsEnumeration(T Group::*) {
  return std::is_enum_v<T>;
}

struct State {
  std::string_view name;
  decltype(StateSetting::record) record;
  Names values;
  // When set, even a plain number is accepted only if one of the names stands for it.
  bool onlyNamedValues;
};

template <auto kMember>
constexpr State Row(std::string_view name, Names values = {}) {
  // The member is a template argument, so the lambda captures nothing and the row can be a
  // compile-time constant.
  return {name, [](StateBlock& block, int stage, uint32_t value) { Record(block, kMember, stage, value); },
          values, IsEnumeration(kMember)};
}

using R = RenderStates;
constexpr State kStates[] = {
    Row<&R::fillMode>("fillmode", kFillModes),
    Row<&R::shadeMode>("shademode", kShadeModes),
    Row<&R::cullMode>("cullmode", kCullModes),
    Row<&R::lighting>("lighting"),
    Row<&R::specularEnable>("specularenable"),
    Row<&R::ditherEnable>("ditherenable"),
    Row<&R::colorWriteEnable>("colorwriteenable", kChannels),
    Row<&R::zEnable>("zenable"),
    Row<&R::zWriteEnable>("zwriteenable"),
    Row<&R::zFunc>("zfunc", kCompares),
    Row<&R::alphaTestEnable>("alphatestenable"),
    Row<&R::alphaFunc>("alphafunc", kCompares),
    Row<&R::alphaRef>("alpharef"),
    Row<&R::alphaBlendEnable>("alphablendenable"),
    Row<&R::blendOp>("blendop", kBlendOps),
    Row<&R::srcBlend>("srcblend", kBlends),
    Row<&R::destBlend>("destblend", kBlends),
    Row<&R::stencilEnable>("stencilenable"),
    Row<&R::stencilFunc>("stencilfunc", kCompares),
    Row<&R::stencilFail>("stencilfail", kStencilOps),
    Row<&R::stencilZFail>("stencilzfail", kStencilOps),
    Row<&R::stencilPass>("stencilpass", kStencilOps),
    Row<&R::stencilRef>("stencilref"),
    Row<&R::stencilMask>("stencilmask"),
    Row<&R::stencilWriteMask>("stencilwritemask"),
    Row<&TextureStage::colorOp>("colorop", kTextureOps),
    Row<&TextureStage::colorArg1>("colorarg1", kTextureArgs),
    Row<&TextureStage::colorArg2>("colorarg2", kTextureArgs),
    Row<&TextureStage::alphaOp>("alphaop", kTextureOps),
    Row<&TextureStage::alphaArg1>("alphaarg1", kTextureArgs),
    Row<&TextureStage::alphaArg2>("alphaarg2", kTextureArgs),
    Row<&Sampler::minFilter>("minfilter", kFilters),
    Row<&Sampler::magFilter>("magfilter", kFilters),
    Row<&Sampler::mipFilter>("mipfilter", kFilters),
    Row<&Sampler::addressU>("addressu", kAddressModes),
    Row<&Sampler::addressV>("addressv", kAddressModes),
    Row<&Sampler::borderColor>("bordercolor"),
};

// Four numbers are a colour.
uint32_t Pack(const std::vector<double>& numbers) {
  // Needs at least one number, and uses only the first unless there are four.
  if (numbers.size() != 4) return static_cast<uint32_t>(ToInteger(numbers.front()));
  // Scales 0..1 to 0..255 and rounds: 0.5 * 255 = 127.5 becomes 128. The effect gives alpha last
  // but MakeArgb takes it first, so {1, 0.5, 0, 1} is passed as 255, 255, 128, 0.
  const auto channel = [&](int i) { return static_cast<int>(ToInteger(std::round(numbers[i] * 255))); };
  return MakeArgb(channel(3), channel(0), channel(1), channel(2));
}

}  // namespace

std::optional<StateSetting> ReadStateSetting(const Token& name, TokenSpan value,
                                             const ConstantLookup& lookup) {
  const State* state = std::ranges::find(kStates, name.Lowercase(), &State::name);
  if (state == std::end(kStates)) return std::nullopt;

  // Lives outside the lambda, which returns its address; each named word overwrites it.
  Constant named{.integral = true};
  const std::optional<Constant> result = Evaluate(value, [&](const Token& word) -> const Constant* {
    const auto found = std::ranges::find(state->values, word.Lowercase(), &NamedValue::name);
    // The state's own names win over the caller's, so a variable called "one" does not change what
    // that word means to srcblend.
    if (found == state->values.end()) return lookup(word);
    named.numbers = {static_cast<double>(found->value)};
    return &named;
  });
  if (!result) return std::nullopt;
  const uint32_t packed = Pack(result->numbers);
  // For cullmode, "ccw" gives 3, which has a name. A 9 has none, so for a member of an enumeration
  // type the result is nothing, and the 9 is never cast to that type.
  if (state->onlyNamedValues && std::ranges::count(state->values, packed, &NamedValue::value) == 0) {
    return std::nullopt;
  }
  // Carries no stage, as that is given at recording; one setting can serve several stages.
  return StateSetting{state->record, packed};
}

}  // namespace platform::fx
