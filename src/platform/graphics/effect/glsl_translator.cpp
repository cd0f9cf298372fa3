/*
 * Turns the SPIR-V of one shader into GLSL, with SPIRV-Cross doing the translation. Translate
 * first checks sizes, then names the blocks and samplers, reads where each parameter lies, and
 * makes plain globals of the inputs and outputs. All of that edits the parsed module, so it must
 * come before compile(), which writes the text from it. The text is then changed in two ways: main
 * gets another name, and LimitLoops puts a shared counter into the loops. Results are added to the
 * CompiledEffect that the caller passes along from shader to shader.
 */
#include "platform/graphics/effect/glsl_translator.h"

#include <algorithm>
#include <sstream>

#include <spirv_cross/spirv_glsl.hpp>

namespace platform::fx {
namespace {

using spirv_cross::Resource;
using spirv_cross::SPIRType;
using spirv_cross::SPIRVariable;

constexpr int kWordBytes = 4;
constexpr double kMostVariableNumbers = 16384;
// Of all the loops together, for one vertex or pixel.
constexpr int kMostLoopRounds = 1024;

// Works on lines, and relies on the brace of a loop standing on the line after its head. The check
// goes right behind that brace, where no `continue` can skip it. The counter is global and is not
// reset: once it passes 1024, the running loop ends, and every loop entered after it ends in its
// first round.
std::string LimitLoops(const std::string& glsl) {
  std::string result = "int loopRounds = 0;\n";
  std::istringstream lines(glsl);
  bool opensLoop = false;
  for (std::string line; std::getline(lines, line);) {
    // Removes the indentation so that starts_with sees the first word. A line of spaces alone
    // gives npos, and becomes empty.
    line.erase(0, line.find_first_not_of(' '));
    // The version is the device's to give, and hints such as [unroll] would need an extension declared beside
    // it.
    if (line.starts_with("#") || line.starts_with("SPIRV_CROSS_")) continue;
    result += line + "\n";
    if (opensLoop) result += "if (++loopRounds > " + std::to_string(kMostLoopRounds) + ") break;\n";
    opensLoop = line.starts_with("for (") || line.starts_with("while (") || line == "do";
  }
  return result;
}

class Translator : spirv_cross::CompilerGLSL {
 public:
  explicit Translator(std::vector<uint32_t> spirv) : CompilerGLSL(std::move(spirv)) {
    // LimitLoops drops every line that begins with '#', so the output must not depend on an
    // #extension line; the 420pack option would ask for one.
    options.version = 330;
    options.enable_420pack_extension = false;
    options.enable_row_major_load_workaround = false;
    // Without this, a variable read before it is written would have an undefined value.
    options.force_zero_initialized_variables = true;
  }

  void Translate(ShaderKind kind, CompiledEffect& effect) {
    CheckVariableSizes();
    const spirv_cross::ShaderResources resources = get_shader_resources(get_active_interface_variables());
    for (const Resource& block : resources.uniform_buffers) {
      set_name(block.base_type_id, kind == ShaderKind::Vertex ? kVertexConstantsBlock : kPixelConstantsBlock);
      set_name(block.id, kind == ShaderKind::Vertex ? "vertexConstants" : "pixelConstants");
      // Only the first shader with a uniform block fills in the layout; later ones find it there
      // and leave it alone.
      if (effect.parameters.empty()) ReadLayout(get_type(block.base_type_id), effect);
    }
    CompiledShader& compiled = effect.shaders.emplace_back();
    for (const Resource& sampler : resources.sampled_images) {
      // The sampler is named after its binding straight away, while back() is still the one just
      // added. Sorting comes after the loop for that reason.
      compiled.samplers.push_back(static_cast<int>(get_decoration(sampler.id, spv::DecorationBinding)));
      set_name(sampler.id, SamplerUniform(compiled.samplers.back()));
    }
    std::ranges::sort(compiled.samplers);
    compiled.shader.inputs = TakePorts(spv::StorageClassInput, "shaderInput");
    compiled.shader.outputs = TakePorts(spv::StorageClassOutput, "shaderOutput");

    std::string glsl = compile();
    constexpr std::string_view kMain = "void main()";
    glsl.replace(glsl.find(kMain), kMain.size(), std::string("void ") + kShaderFunction + "()");
    compiled.shader.code = LimitLoops(glsl);
  }

 private:
  // Counts the scalars in a type: a struct of "float4x4 m[2]; float f;" has 4 * 4 * 2 + 1 = 33.
  // The count is a double because lengths come from the shader, and a product such as 65536 *
  // 65536 would wrap to 0 in 32 bits.
  double NumbersIn(const SPIRType& type) const {
    double count = type.member_types.empty() ? type.vecsize * type.columns : 0;
    for (const uint32_t member : type.member_types) count += NumbersIn(get_type(member));
    for (const uint32_t length : type.array) count *= length;
    return count;
  }

  void CheckVariableSizes() {
    double count = 0;
    ir.for_each_typed_id<SPIRVariable>([&](uint32_t, const SPIRVariable& variable) {
      // Uniform blocks are left out here, as ReadLayout has a limit of its own for them.
      if (variable.storage != spv::StorageClassUniform) count += NumbersIn(get_type(variable.basetype));
    });
    if (count > kMostVariableNumbers) throw EffectError("the variables of a shader are too large");
  }

  void ReadLayout(const SPIRType& block, CompiledEffect& effect) const {
    constexpr size_t kRowBytes = 16;
    // Rounds up to whole rows of 16 bytes: a block of 20 bytes takes (20 + 15) / 16 = 2 rows,
    // which makes 8 words.
    const size_t rows = (get_declared_struct_size(block) + kRowBytes - 1) / kRowBytes;
    // AddSlots stores one slot for each number, so the first test bounds the slots and the second
    // the size of the buffer.
    if (NumbersIn(block) > kMostConstantWords || rows * kRowBytes > kMostConstantWords * kWordBytes) {
      throw EffectError("the parameters are too large");
    }
    effect.constantWords = static_cast<int>(rows * kRowBytes / kWordBytes);
    for (uint32_t i = 0; i < block.member_types.size(); ++i) {
      const SPIRType& type = get_type(block.member_types[i]);
      // What SPIR-V calls a column is a row in HLSL.
      ParameterLayout layout{static_cast<int>(type.columns), static_cast<int>(type.vecsize)};
      AddSlots(block, i, block.member_types[i], type_struct_member_offset(block, i), layout.slots);
      effect.parameters.push_back(std::move(layout));
    }
  }

  // `typeId` is that of the member of `owner`, or of an element of it.
  void AddSlots(const SPIRType& owner, uint32_t member, uint32_t typeId, uint32_t offset,
                std::vector<ConstantSlot>& slots) const {
    // Goes depth first through arrays, structs and matrix rows, so the slots come out in the order
    // in which an initialiser lists the numbers.
    const SPIRType& type = get_type(typeId);
    if (!type.array.empty()) {
      const uint32_t stride = get_decoration(typeId, spv::DecorationArrayStride);
      // The last entry of `array` is the outermost dimension, and parent_type is the type without
      // it. For "float a[3][2]" with strides 32 and 16, a[2][1] lies at 2 * 32 + 16 = 80 bytes.
      for (uint32_t i = 0; i < type.array.back(); ++i)
        AddSlots(owner, member, type.parent_type, offset + i * stride, slots);
      return;
    }
    for (uint32_t i = 0; i < type.member_types.size(); ++i) {
      AddSlots(type, i, type.member_types[i], offset + type_struct_member_offset(type, i), slots);
    }
    if (!type.member_types.empty()) return;

    // The stride and order of a matrix are decorations of the struct member, not of its type. That
    // is why `owner` and `member` are handed down unchanged through arrays.
    uint32_t rowStride = type.columns > 1 ? type_struct_member_matrix_stride(owner, member) : 0;
    uint32_t columnStride = kWordBytes;
    // With a stride of 16 and an offset of 64, row 1, column 2 lies at 64 + 16 + 8 = 88, word 22.
    // If the member is decorated as row major, the strides trade places, and it lies at 64 + 4 +
    // 32 = 100, word 25.
    if (type.columns > 1 && has_member_decoration(owner.self, member, spv::DecorationRowMajor)) {
      std::swap(rowStride, columnStride);
    }
    const ScalarType scalar = type.basetype == SPIRType::Float ? ScalarType::Float : ScalarType::Int;
    for (uint32_t row = 0; row < type.columns; ++row) {
      for (uint32_t column = 0; column < type.vecsize; ++column) {
        slots.push_back(
            {static_cast<int>((offset + row * rowStride + column * columnStride) / kWordBytes), scalar});
      }
    }
  }

  // Turns the inputs or the outputs into plain global variables.
  std::vector<ShaderPort> TakePorts(spv::StorageClass storage, const std::string& prefix) {
    std::vector<ShaderPort> ports;
    for (const uint32_t id : get_entry_point().interface_variables) {
      SPIRVariable& variable = get<SPIRVariable>(id);
      if (variable.storage != storage) continue;
      const std::string name = prefix + std::to_string(id);
      AddPorts(get_variable_data_type(variable), name, get_decoration_string(id, spv::DecorationUserSemantic),
               ports);
      // Clears every decoration, such as location and built-in, which a plain global cannot have.
      // The semantic is among them, so AddPorts has to read it first.
      ir.meta[id] = {};
      set_name(id, name);
      variable.storage = spv::StorageClassPrivate;
      if (storage == spv::StorageClassInput) global_variables.push_back(id);  // outputs are there already
    }
    return ports;
  }

  // The elements of an array and the rows of a matrix take the numbers that follow their semantic's.
  void AddPorts(const SPIRType& type, const std::string& variable, const std::string& semantic,
                std::vector<ShaderPort>& ports) {
    if (!type.array.empty() || type.columns > 1) {
      for (uint32_t i = 0; i < (type.array.empty() ? type.columns : type.array.back()); ++i) {
        AddPorts(get_type(type.parent_type), variable + "[" + std::to_string(i) + "]", semantic, ports);
      }
      return;
    }
    if (semantic.empty()) throw EffectError("an input or output of a shader has no semantic");
    // A semantic without digits counts as number 0, so COLOR and COLOR0 are the same. For "float4
    // t[2] : TEXCOORD2", t[0] takes TEXCOORD2; t[1] finds that taken and moves on to TEXCOORD3.
    const size_t digits = semantic.find_last_not_of("0123456789") + 1;
    int number = digits < semantic.size() ? std::stoi(semantic.substr(digits)) : 0;
    const auto numbered = [&] { return semantic.substr(0, digits) + std::to_string(number); };
    while (std::ranges::count(ports, numbered(), &ShaderPort::semantic) > 0) ++number;
    ports.push_back({numbered(), variable, type_to_glsl(type), static_cast<int>(type.vecsize)});
  }
};

}  // namespace

void TranslateToGlsl(std::vector<uint32_t> spirv, ShaderKind kind, CompiledEffect& effect) {
  Translator(std::move(spirv)).Translate(kind, effect);
}

}  // namespace platform::fx
