/*
 * Writes the HLSL that the shader compiler gets, in a dialect it accepts, from declarations the
 * parser hands over one by one. All of them are appended to code_ behind a prelude of replacement
 * functions, while Entry returns its text to be kept apart for each shader. Tokens pass through
 * Text, which keeps the line structure, and Spelling, which renames or refuses single words.
 * Spelling depends on functions_, so the declarations must arrive in the order of the source.
 */
#include "platform/graphics/effect/hlsl_writer.h"

#include <algorithm>
#include <map>

#include "platform/graphics/effect/effect_source.h"

namespace platform::fx {
namespace {

constexpr size_t kMostBytes = size_t{4} << 20;

// Stands in for the built-in functions that the compiler lacks or gets wrong. Every texture is flat, so
// samplers of other shapes read as having none.
constexpr std::string_view kPrelude = R"(
float4 kq_lit(float nl, float nh, float m) { return float4(1, max(nl, 0), nl > 0 && nh > 0 ? pow(nh, m) : 0, 1); }
#define kq_fmod(a, b) ((a) - (b) * trunc(1.0 * (a) / (b)))
#define kq_pow(a, b) pow(abs(1.0 * (a)), b)
#define kq_elements(v) { (v).x, (v).y, (v).z, (v).w }
float4 kq_tex1D(sampler2D s, float u) { return tex2D(s, float2(u, 0.5)); }
float4 kq_tex2Dproj(sampler2D s, float4 uv) { return tex2D(s, uv.xy / uv.w); }
float4 kq_tex3D(sampler2D s, float3 uvw) { return 1; }
float4 kq_texCUBE(sampler2D s, float3 direction) { return 1; }
)";

// Spelling just puts "kq_" before these names, so each of them needs a definition under that name
// in kPrelude.
bool IsReplacedFunction(const Token& name) {
  return name.IsOneOf({"lit", "fmod", "pow", "tex1D", "tex2Dproj", "tex3D", "texCUBE"});
}

// Free names when content was written.
bool IsLaterKeyword(const Token& name) {
  return name.IsOneOf({"point", "line", "triangle", "linear", "sample", "centroid", "precise", "Buffer"});
}

// Makes compiler messages name the file and line of the effect. The directive needs a line of its
// own, hence the line breaks around it. Quotes are removed and backslashes turned, since either
// would upset the quoted name.
std::string LineDirective(const SourcePlace& place) {
  constexpr size_t kLongestName = 80;
  std::string file = place.file->substr(0, kLongestName);
  std::ranges::replace(file, '\\', '/');
  std::erase(file, '"');
  return "\n#line " + std::to_string(place.line) + " \"" + file + "\"\n";
}

// The names in "name[...].member = " and its like, inside braces.
std::set<std::string> FindAssignedArrays(TokenSpan tokens) {
  // In "bones[i].x = 1", the "]" makes bones the target, ".x" leaves it so, and "=" records it.
  // The stack handles an index within an index: "a[b[0]] = 1" ends with a as the target, not b.
  // Declarations outside braces do not count. Names are compared without regard to scope, so a
  // local array of the same name merely causes a copy that was not needed.
  std::set<std::string> names;
  std::vector<const Token*> open;  // the name before each open bracket
  const Token* target = nullptr;
  int braces = 0;
  for (size_t i = 1; i < tokens.size(); ++i) {
    const Token& token = tokens[i];
    braces += token == "{" ? 1 : token == "}" ? -1 : 0;
    if (braces == 0) continue;
    if (token == "[") {
      open.push_back(target ? target : &tokens[i - 1]);
      target = nullptr;
    } else if (token == "]" && !open.empty()) {
      target = open.back();
      open.pop_back();
    } else if (token != "." && tokens[i - 1] != ".") {
      if (target && token.IsOneOf({"=", "+=", "-=", "*=", "/=", "%=", "++", "--"}))
        names.insert(target->text);
      target = nullptr;
    }
  }
  return names;
}

// The counter of "for (int i ...)" used to outlive its loop, and content starts later loops with "for (i =
// ...". Gives such counters with their types.
std::map<std::string, Tokens> FindReusedCounters(TokenSpan body) {
  // "for (int i" has a word after the type and notes i with its tokens; a later "for (i = 0" has
  // "=" there and is looked up among those noted.
  std::map<std::string, Tokens> declared, reused;
  for (TokenCursor in(body); !in.AtEnd();) {
    if (in.Take() != "for" || !in.Accept("(")) continue;
    if (in.Peek(1).kind == TokenKind::Word) {
      declared[in.Peek(1).text] = {in.Peek(), in.Peek(1)};
    } else if (const auto found = declared.find(in.Peek().text); found != declared.end()) {
      reused.insert(*found);
    }
  }
  return reused;
}

// The compiler cannot cast a vector to an array, as skinning shaders do: "float w[4] = (float[4])weights;".
Tokens WithoutArrayCasts(TokenSpan body) {
  Tokens result;
  for (TokenCursor in(body); !in.AtEnd();) {
    result.push_back(in.Take());
    // Turns "= (float[4])weights;" into "= kq_elements(weights);", which the prelude's macro
    // expands to a list of the four components. The new tokens take their place from the old ones,
    // so Text keeps the line numbers right.
    if (result.back() != "=" || in.Peek() != "(" || !in.Peek(1).IsOneOf({"float", "half", "int"}) ||
        in.Peek(2) != "[" || in.Peek(3) != "4") {
      continue;
    }
    const SourcePlace& place = in.Peek().place;
    in.TakeEnclosed("(", ")");
    std::ranges::copy(Tokenize("kq_elements(", place), std::back_inserter(result));
    std::ranges::copy(in.TakeUntil({";", ","}), std::back_inserter(result));
    result.push_back({TokenKind::Symbol, ")", result.back().place});
  }
  return result;
}

}  // namespace

// Looks through all the tokens in advance, because Uniform must know about assignments in
// functions that come after the parameter.
HlslWriter::HlslWriter(TokenSpan tokens) : code_(kPrelude), assignedArrays_(FindAssignedArrays(tokens)) {}

void HlslWriter::Copy(TokenSpan declaration) {
  code_ += LineDirective(declaration.front().place) + Text(declaration);
}

void HlslWriter::Function(const Token& name, TokenSpan whole) {
  // Must come before the text is written: an effect that defines its own pow then has the
  // definition, and the calls after it, spelled kqOwn_pow.
  functions_.insert(name.text);
  const auto open = std::ranges::find(whole, "{", &Token::text);
  const TokenSpan body(open, whole.end());
  Copy({whole.begin(), open});
  if (body.empty()) return;
  // Reused counters are declared in an extra block around the body, as in "{ int i; { ... } }".
  // The loop that declares its own i simply hides the outer one.
  code_ += "{ ";
  for (const auto& [counter, declaration] : FindReusedCounters(body)) code_ += Text(declaration) + ";";
  Copy(WithoutArrayCasts(body));
  code_ += "}";
}

// Shaders may assign to a parameter, so they see a static copy. Of an array that is too dear to make unasked.
void HlslWriter::Uniform(const DeclarationHead& head, const Declarator& variable, size_t length) {
  // Two tokens are just "[" and "]", so the length counted from the initialiser is put between
  // them.
  const bool unsized = variable.dimensions.size() == 2;
  const std::string type = Text(head.type), name = Spelling(variable.name, false);
  const std::string dimensions = unsized ? "[" + std::to_string(length) + "]" : Text(variable.dimensions);
  code_ += LineDirective(variable.name.place);
  // "float4 Tint;" becomes "float4 kqUniform_Tint; static float4 Tint = kqUniform_Tint;", so
  // functions go on using the old name.
  if (dimensions.empty() || assignedArrays_.contains(variable.name.text)) {
    code_ += type + "kqUniform_" + name + dimensions + "; ";
    code_ += "static " + type + name + dimensions + " = kqUniform_" + name + ";";
  } else {
    code_ += type + name + dimensions + ";";
  }
}

void HlslWriter::Static(const DeclarationHead& head, const Declarator& variable) {
  code_ += LineDirective(variable.name.place) + (head.Has("const") ? "static const " : "static ") +
           Text(head.type) + Spelling(variable.name, false) + Text(variable.dimensions) +
           (variable.initializer.empty() ? "" : " = ") + Text(variable.initializer) + ";";
}

void HlslWriter::Sampler(const Token& name, size_t index) {
  code_ += LineDirective(name.place) + "sampler2D " + Spelling(name, false) + " : register(s" +
           std::to_string(index) + ");";
}

// Wraps the function so that its uniform parameters get fixed values and the others become ports.
// For "float4 Main(float2 uv : TEXCOORD0, uniform float k) : COLOR" and the argument 0.5, it
// declares kqPort_uv with its semantic and returns Main(kqPort_uv, 0.5).
std::string HlslWriter::Entry(const Token& name, const FunctionDeclaration& function, TokenSpan arguments) {
  const std::vector<TokenSpan> given = SplitAtCommas(arguments);
  size_t used = 0;
  std::string declared, passed;
  for (const TokenSpan parameter : SplitAtCommas(function.parameters)) {
    if (parameter.size() == 1 && parameter.front() == "void") continue;
    TokenCursor in(parameter);
    const DeclarationHead head = ReadHead(in);
    const Declarator variable = ReadDeclarator(in);
    if (!passed.empty()) passed += ", ";
    if (head.Has("uniform")) {
      // Arguments go to the uniform parameters alone, in their order. When they run out, the
      // parameter's own initialiser is used.
      const TokenSpan argument = used < given.size() ? given[used++] : variable.initializer;
      if (argument.empty())
        Fail(name.place, "no value for the uniform parameter '" + variable.name.text + "'");
      passed += Text(argument);
    } else {
      // The prefix also keeps a name such as "line" from being read as a keyword here, since this
      // text does not go through Spelling.
      const std::string own = "kqPort_" + variable.name.text;
      declared += (declared.empty() ? "" : ", ") + Text(head.modifiers) + Text(head.type) + own +
                  Text(variable.dimensions) + Text(variable.semantics);
      passed += own;
    }
  }
  if (used < given.size()) Fail(name.place, "too many arguments for '" + name.text + "'");
  return Text(function.head.type) + kEntryPoint + "(" + declared + ")" + Text(function.semantics) +
         (function.head.type.front() == "void" ? "{ " : "{ return ") + Spelling(name, true) + "(" + passed +
         "); }\n";
}

std::string HlslWriter::Text(TokenSpan tokens) {
  std::string text;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token* next = i + 1 < tokens.size() ? &tokens[i + 1] : nullptr;
    text += Spelling(tokens[i], next && *next == "(");
    // Puts in as many line breaks as the source has between two tokens, so the lines stay in step
    // with the #line directive above. Across files, or when the line number goes back, there is a
    // space instead. The last token is followed by a space too, which callers count on when they
    // append a name to a type.
    const int gap =
        next && next->place.file == tokens[i].place.file ? next->place.line - tokens[i].place.line : 0;
    text += gap > 0 ? std::string(gap, '\n') : " ";
    if (written_ + text.size() > kMostBytes) Fail(tokens[i].place, "the effect is too large");
  }
  // Adds up over all calls, entry points included, so many small pieces meet the same limit as one
  // large one.
  written_ += text.size();
  return text;
}

std::string HlslWriter::Spelling(const Token& token, bool called) const {
  if (token.IsOneOf({"#", "##", "\\"}) || (token.text.front() & 0x80) != 0) {
    Fail(token.place, "unexpected '" + token.text + "'");
  }
  if (token.kind != TokenKind::Word) return token.text;
  if (token.IsOneOf({"uniform", "inline"})) return "";
  if (token.IsOneOf({"sampler", "sampler1D", "sampler3D", "samplerCUBE"})) return "sampler2D";
  if (IsLaterKeyword(token)) return "kqOwn_" + token.text;
  // Only a name followed by "(" is a call, so a variable named pow keeps its name. The effect's
  // own functions are tried next, ahead of the replacements, and also ahead of the refusal of
  // noise.
  if (!called || !(IsReplacedFunction(token) || token == "noise")) return token.text;
  if (functions_.contains(token.text)) return "kqOwn_" + token.text;
  if (token == "noise") Fail(token.place, "the function 'noise' is not supported");
  return "kq_" + token.text;
}

}  // namespace platform::fx
