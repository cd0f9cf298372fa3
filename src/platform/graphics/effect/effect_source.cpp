/*
 * Splits the text of an effect into HLSL for a shader compiler and lists of parameters, textures,
 * samplers, shaders and techniques. ParseEffect preprocesses the bytes into tokens, and Parser
 * walks them once, handing shader code to HlslWriter and keeping the rest in its tables. Those
 * tables fill up as declarations are read, so a technique can only refer to what stands above it.
 * Values that can be worked out go into constants_, through which states and indexes are evaluated
 * later. Anything unusable ends the parse with an exception.
 */
#include "platform/graphics/effect/effect_source.h"

#include <algorithm>
#include <map>

#include "platform/graphics/effect/hlsl_writer.h"

namespace platform::fx {
namespace {

constexpr size_t kMostVariables = 1024;
constexpr size_t kMostPasses = 256;
// One vertex and one pixel shader for each pass, so 256 passes allow 512.
constexpr size_t kMostShaders = 2 * kMostPasses;
constexpr size_t kMostAssignments = 4096;
constexpr size_t kLargestInitializer = 4096;

// Text has no zero bytes, and every compiled form has some among its first.
bool IsCompiled(std::span<const uint8_t> bytes) {
  // `first` must not ask for more bytes than there are: a file of 10 bytes is searched whole, and
  // an empty one passes as text.
  constexpr size_t kHeaderBytes = 32;
  return std::ranges::count(bytes.first(std::min(bytes.size(), kHeaderBytes)), 0) > 0;
}

class Parser {
 public:
  explicit Parser(TokenSpan tokens) : in_(tokens), writer_(tokens) {}

  EffectSource Parse() {
    while (!in_.AtEnd()) {
      if (in_.Accept(";")) continue;
      if (in_.Peek().Lowercase() == "technique") {
        ReadTechnique();
      } else {
        ReadDeclaration();
      }
    }
    effect_.code = writer_.TakeCode();
    // Moves the result out, so a Parser is good for one Parse.
    return std::move(effect_);
  }

 private:
  void ReadDeclaration() {
    const size_t start = in_.Position();
    if (in_.Peek().IsOneOf({"struct", "typedef"})) {
      in_.TakeUntil({";"});
      in_.Expect(";");
      return writer_.Copy(in_.TakenSince(start));
    }
    const DeclarationHead head = ReadHead(in_);
    if (in_.Peek(1) == "(") {
      const Token& name = in_.TakeWord();
      // A later declaration of the same name replaces the earlier one. After a prototype and its
      // body, or after two overloads, ReadShader builds its entry point from the last one read.
      functions_[name.text] = ReadFunction(in_, head);
      return writer_.Function(name, in_.TakenSince(start));
    }
    do {
      Count(variables_, kMostVariables, "variables");
      AddVariable(head, ReadDeclarator(in_));
    } while (in_.Accept(","));
    in_.Expect(";");
  }

  void AddVariable(const DeclarationHead& head, const Declarator& variable) {
    const Token type{.text = head.type.front().Lowercase()};
    if (type == "string") return;
    if (type.IsOneOf({"texture", "texture1d", "texture2d", "texture3d", "texturecube"})) {
      // The size before push_back is the index of the new entry. Textures get no line in the HLSL,
      // since shaders reach them through samplers alone.
      textures_[variable.name.text] = static_cast<int>(effect_.textures.size());
      effect_.textures.push_back(variable.name.text);
    } else if (type.IsOneOf({"sampler", "sampler1d", "sampler2d", "sampler3d", "samplercube"})) {
      AddSampler(variable);
    } else if (type.IsOneOf({"vertexshader", "pixelshader"})) {
      // "{ compile a F(), compile b G() }" is kept as two choices, and a value without braces goes
      // through the same split. They stay tokens until a pass uses one, because only the pass
      // tells whether a vertex or a pixel shader is wanted.
      TokenCursor list(variable.initializer);
      shaderVariables_[variable.name.text] =
          SplitAtCommas(list.Peek() == "{" ? list.TakeEnclosed("{", "}") : variable.initializer);
    } else {
      AddNumeric(head, variable);
    }
  }

  // Decides whether a variable becomes a parameter or stays inside the shader. "float4 c = 1;" is
  // evaluated and becomes a uniform, and so does "const float k = 2;". "const int N = 4;" is
  // written as a static constant. An initialiser that Evaluate cannot work out also makes the
  // variable static, with its tokens copied. In every case where there is a value, constants_
  // remembers it for the states and indexes that follow.
  void AddNumeric(const DeclarationHead& head, const Declarator& variable) {
    const std::string& type = head.type.front().text;
    std::optional<Constant> value = Evaluate(variable.initializer, lookup_);
    if (value && value->numbers.size() > kLargestInitializer) in_.Fail("the initialiser is too large");
    // An array keeps its numbers as listed, because `type` describes just one element of it.
    if (value && variable.dimensions.empty()) value = Convert(*value, type);
    if (value) constants_[variable.name.text] = *value;

    // A constant integer may be the length of an array; an initialiser that is beyond us is left to the
    // shader.
    const bool fixed = value ? head.Has("const") && type == "int" : !variable.initializer.empty();
    if (head.Has("static") || fixed) return writer_.Static(head, variable);
    const std::vector<double> initial = value.value_or(Constant()).numbers;
    // The length serves arrays declared with "[]": 8 numbers for float4 elements give 8 / 4 = 2.
    // The max keeps the division defined when ComponentCount is 0. The uniform and its parameter
    // are added together, which keeps both lists in the same order.
    writer_.Uniform(head, variable, initial.size() / std::max(ComponentCount(type), 1));
    effect_.parameters.push_back({variable.name.text, initial});
  }

  void AddSampler(const Declarator& variable) {
    if (!variable.dimensions.empty()) Fail(variable.name.place, "arrays of samplers are not supported");
    SamplerSource sampler = ReadSamplerState(variable.initializer);
    // An empty optional compares less than any number, so a sampler without a register has its
    // stage cleared, even one that came with the state copied from another sampler. A register of
    // kSamplers or more is not taken over.
    if (const std::optional<int> stage = variable.SamplerRegister(); stage < kSamplers) sampler.stage = stage;
    writer_.Sampler(variable.name, effect_.samplers.size());
    samplers_[variable.name.text] = static_cast<int>(effect_.samplers.size());
    effect_.samplers.push_back(std::move(sampler));
  }

  // A block, or the name of a sampler that has one.
  SamplerSource ReadSamplerState(TokenSpan tokens) {
    if (tokens.empty()) return {};
    TokenCursor in(tokens);
    // A bare name gives a copy of that sampler, so later changes to either do not touch the other.
    if (!in.Accept("sampler_state")) return effect_.samplers[Find(samplers_, in.Take())];
    SamplerSource sampler;
    for (const Assignment& assignment : ReadAssignments(in)) {
      Count(assignments_, kMostAssignments, "states");
      if (assignment.name.Lowercase() == "texture") {
        sampler.texture = FindTexture(assignment.value.front());
      } else if (const auto setting = ReadStateSetting(assignment.name, assignment.value, lookup_)) {
        // When a block sets the same record twice, the last value wins and the list keeps one
        // entry for it.
        std::erase_if(sampler.states, [&](const StateSetting& old) { return old.record == setting->record; });
        sampler.states.push_back(*setting);
      }
    }
    return sampler;
  }

  void ReadTechnique() {
    TechniqueSource technique{ReadTitle(in_)};
    for (TokenCursor body(in_.TakeEnclosed("{", "}")); !body.AtEnd();) {
      if (body.Accept(";")) continue;
      if (body.Peek().Lowercase() != "pass") body.Fail("expected 'pass' before '" + body.Peek().text + "'");
      Count(passes_, kMostPasses, "passes");
      // The name of a pass is read to get past it and then dropped; techniques keep theirs.
      ReadTitle(body);
      PassSource pass;
      // Like any state, a shader stays until a later pass sets another.
      if (!technique.passes.empty()) {
        pass.vertexShader = technique.passes.back().vertexShader;
        pass.pixelShader = technique.passes.back().pixelShader;
      }
      for (const Assignment& assignment : ReadAssignments(body)) Assign(pass, assignment);
      technique.passes.push_back(std::move(pass));
    }
    effect_.techniques.push_back(std::move(technique));
  }

  // The keyword, the name if there is one, and the annotations.
  static std::string ReadTitle(TokenCursor& in) {
    in.Take();
    std::string name = in.Peek().kind == TokenKind::Word ? in.Take().text : "";
    SkipAnnotations(in);
    return name;
  }

  void Assign(PassSource& pass, const Assignment& assignment) {
    Count(assignments_, kMostAssignments, "states");
    const std::string state = assignment.name.Lowercase();
    const int stage = assignment.index.empty() ? 0 : ReadIndex(assignment.index);
    if (state == "vertexshader") {
      pass.vertexShader = ReadShader(ShaderKind::Vertex, assignment.value);
    } else if (state == "pixelshader") {
      pass.pixelShader = ReadShader(ShaderKind::Pixel, assignment.value);
    } else if (state == "texture" && stage < kSamplers) {
      pass.textures[stage] = FindTexture(assignment.value.front());
      // An empty entry in pass.textures may also mean that the pass does not mention the stage.
      // Recording the null texture in the states tells "set to NULL" apart from that.
      if (!pass.textures[stage]) pass.states.SetTexture(stage, nullptr);
    } else if (state == "sampler" && stage < kSamplers) {
      const SamplerSource sampler = ReadSamplerState(assignment.value);
      pass.textures[stage] = sampler.texture;
      for (const StateSetting& setting : sampler.states) setting.RecordIn(pass.states, stage);
    } else if (const auto setting = ReadStateSetting(assignment.name, assignment.value, lookup_)) {
      // The index in brackets is the stage, and is 0 without one. A state that ReadStateSetting
      // gives no setting for is passed over without an error.
      setting->RecordIn(pass.states, stage);
    }
  }

  // "NULL", "compile profile Function(arguments)", or a variable that holds one of those.
  std::optional<int> ReadShader(ShaderKind kind, TokenSpan value) {
    TokenCursor in(shaderVariables_.contains(value.front().text) ? ChooseShader(value) : value);
    if (in.Peek().Lowercase() == "null" || in.Peek() == "0") return std::nullopt;
    if (in.Peek().Lowercase() == "asm") in.Fail("shaders in assembly language are not supported");
    // Counts uses, not distinct shaders, since each use costs the writing of an entry point even
    // when the result turns out to be known already.
    Count(shaders_, kMostShaders, "shaders");
    in.Expect("compile");
    in.TakeWord();
    const Token& name = in.TakeWord();
    const ShaderSource shader{kind, writer_.Entry(name, Find(functions_, name), in.TakeEnclosed("(", ")"))};
    // Passes that compile the same function with the same arguments share one shader. If none is
    // equal, find gives the end, whose index is the size and thus the place that push_back fills
    // next.
    const auto index = std::ranges::find(effect_.shaders, shader) - effect_.shaders.begin();
    if (index == std::ssize(effect_.shaders)) effect_.shaders.push_back(shader);
    return static_cast<int>(index);
  }

  // Takes "Shaders[Quality]" or plain "Shaders", which means the first choice. With "int Quality =
  // 1;" declared above, the index is 1 and the second choice is returned.
  TokenSpan ChooseShader(TokenSpan value) const {
    TokenCursor in(value);
    const std::vector<TokenSpan>& choices = Find(shaderVariables_, in.Take());
    const size_t index = in.AtEnd() ? 0 : ReadIndex(in.TakeEnclosed("[", "]"));
    if (index >= choices.size()) in.Fail("there is no such shader");
    return choices[index];
  }

  // An expression that cannot be evaluated counts as -1, so it fails the same test as a negative
  // index. The value stays 64 bits wide until the range is checked, so the cast to int cannot
  // change it.
  int ReadIndex(TokenSpan expression) const {
    const std::optional<Constant> value = Evaluate(expression, lookup_);
    const int64_t index = value ? ToInteger(value->numbers.front()) : -1;
    if (index < 0 || index > INT32_MAX) TokenCursor(expression).Fail("bad index");
    return static_cast<int>(index);
  }

  std::optional<int> FindTexture(const Token& name) const {
    return name.Lowercase() == "null" ? std::nullopt : std::optional(Find(textures_, name));
  }

  template <class T>
  static const T& Find(const std::map<std::string, T>& table, const Token& name) {
    const auto found = table.find(name.text);
    if (found == table.end()) Fail(name.place, "'" + name.text + "' is not declared");
    return found->second;
  }

  // Raises the counter first, so the 256th pass is accepted and the 257th fails. The counters are
  // not reset, which makes each limit hold for the whole effect, includes among it.
  void Count(size_t& counter, size_t limit, const std::string& what) const {
    if (++counter > limit) in_.Fail("too many " + what);
  }

  TokenCursor in_;
  HlslWriter writer_;
  EffectSource effect_;
  std::map<std::string, FunctionDeclaration> functions_;
  std::map<std::string, std::vector<TokenSpan>> shaderVariables_;
  std::map<std::string, int> textures_, samplers_;
  std::map<std::string, Constant> constants_;
  // Holds `this`, so a Parser must not be copied or moved once built. The pointers it gives out
  // lead into constants_, where a std::map keeps them valid while other names are added.
  const ConstantLookup lookup_ = [this](const Token& name) {
    const auto found = constants_.find(name.text);
    return found == constants_.end() ? nullptr : &found->second;
  };
  size_t variables_ = 0, passes_ = 0, shaders_ = 0, assignments_ = 0;
};

}  // namespace

EffectSource ParseEffect(std::span<const uint8_t> bytes, const std::string& name,
                         const IncludeReader& readInclude) {
  if (IsCompiled(bytes)) {
    throw EffectError(name + ": compiled effects cannot be loaded; the file must hold HLSL source text");
  }
  // The parser and its tables hold spans of these tokens, so they must outlive it.
  const Tokens tokens = Preprocess(bytes, name, readInclude);
  EffectSource effect = Parser(tokens).Parse();
  if (effect.techniques.empty()) throw EffectError(name + ": the effect has no technique");
  return effect;
}

}  // namespace platform::fx
