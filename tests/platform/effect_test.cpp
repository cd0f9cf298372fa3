/*
 * Compiles effects from text and judges them by the pixels they draw. Load writes the text to a
 * file under the data folder and reads it back through the effect loader; Through and Fill clear
 * the picture, run the passes around the drawing and return what was drawn. Expected colours are
 * worked out in advance, and several tests aim for 0xFF4080BF, which is 0.25, 0.5 and 0.75 of 255.
 * Broken text has to come back as a message and no effect.
 */
#include <array>

#include "core/strings.h"
#include "platform/graphics/effect/effect_loader.h"
#include "platform/graphics/texture_loader.h"
#include "support/device_test.h"

namespace platform {
namespace {

using namespace kq::test;
using testing::HasSubstr;
using S = RenderStates;

constexpr Argb kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kGreen = 0xFF00FF00,
               kBlue = 0xFF0000FF;

// The fields must match the format that Square sets: position, diffuse colour, one pair of texture
// coordinates, in that order.
struct Vertex {
  Vector3 position;
  Argb color;
  Vector2 uv;
};

TexturePtr Plain(Argb color) { return CreateTextureFromBitmap({{1, 1}, {color}}, {1, 1}, 1, Filter::Point); }

std::string Repeat(std::string_view text, int times) {
  std::string result;
  while (times-- > 0) result += text;
  return result;
}

// An effect whose one pass has only a pixel shader, with this body.
std::string PixelEffect(const std::string& globals, const std::string& body) {
  return globals + "\nfloat4 Main(float2 uv : TEXCOORD0) : COLOR {" + body +
         "}\ntechnique T { pass P { PixelShader = compile ps_2_0 Main(); } }";
}

class Effects : public DeviceTest {
 protected:
  Effects() {
    device().SetRenderState(&S::lighting, false);
    Wipe();
  }

  void Wipe() { device().Clear({kBlack, 1, 0}); }

  LoadedEffect TryToLoad(const std::string& text) {
    // Written as fx/test.fx and asked for as FX\Test.fx, so each load also relies on a lookup that
    // ignores case and takes backslashes. Every call overwrites the same file; effects loaded
    // earlier go on without it.
    SaveText(DataFolder() / "fx/test.fx", text);
    return CreateEffectFromFile(device(), "FX\\Test.fx");
  }

  std::unique_ptr<Effect> Load(const std::string& text) {
    LoadedEffect loaded = TryToLoad(text);
    // Ends the test with the loader's own message, before a null effect can be used.
    if (!loaded.effect) throw std::runtime_error(loaded.error);
    return std::move(loaded.effect);
  }

  // In clip space, from the top left corner.
  void Square(float left = -1, float top = 1, float side = 2, Argb color = kWhite, float z = 0.5f) {
    // Clip y points up, so v is subtracted, and the corners still go clockwise on the screen. The
    // default side of 2 covers the whole view, a side of 1 a quarter of it, 32 by 32 pixels.
    const auto corner = [&](float u, float v) {
      return Vertex{{left + u * side, top - v * side, z}, color, {u, v}};
    };
    device().SetFVF(fvf::kXyz | fvf::kDiffuse | fvf::kTex1);
    device().DrawPrimitiveUP(PrimitiveType::TriangleFan,
                             std::array{corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1)});
  }

  // draw runs once for each pass, so an effect of two passes draws its shapes twice over each
  // other.
  Bitmap Through(Effect& effect, const std::function<void()>& draw) {
    Wipe();
    effect.ForEachPass(device(), draw);
    return Picture();
  }

  Bitmap Fill(Effect& effect, Argb color = kWhite) {
    return Through(effect, [&] { Square(-1, 1, 2, color); });
  }
};

// The shaders repeat what the fixed function does with the same input: position times matrix, and
// vertex colour times texel. Tint starts as 1 in all four components and changes nothing until a
// test sets it.
constexpr char kPlainShaders[] = R"(
  float4x4 Transform;
  float4 Tint = 1;
  sampler Stage : register(s0);
  struct Out { float4 position : POSITION; float4 color : COLOR; float2 uv : TEXCOORD; };
  Out VS(float4 position : POSITION, float4 color : COLOR0, float2 uv : TEXCOORD0) {
    Out result = { mul(position, Transform), color, uv };
    return result;
  }
  float4 PS(Out v) : COLOR { return v.color * Tint * tex2D(Stage, v.uv); }
  technique Both { pass { VertexShader = compile vs_1_1 VS(); PixelShader = compile ps_2_0 PS(); } }
  technique VertexOnly { pass { VertexShader = compile vs_1_1 VS(); PixelShader = NULL; } }
  technique PixelOnly { pass { PixelShader = compile ps_2_0 PS(); } }
  technique Neither { pass {} }
)";

TEST_F(Effects, AnyMixOfShadersAndFixedFunctionDrawsTheSamePictureAlsoAfterAReset) {
  const auto effect = Load(kPlainShaders);
  const Matrix transform = MatrixRotationZ(0.3f) * MatrixTranslation({0.1f, 0.2f, 0});
  const TexturePtr texture =
      CreateTextureFromBitmap({{2, 2}, {kRed, kGreen, 0x200000FF, kWhite}}, {2, 2}, 1, Filter::Point);
  // Sets all that it needs at each call, because the Reset after each technique puts the device's
  // states back to their defaults. The texel with alpha 0x20 is one below the reference of 0x21,
  // so the alpha test cuts a hole with or without a pixel shader.
  const auto scene = [&] {
    device().SetRenderState(&S::lighting, false);
    device().SetRenderState(&S::alphaTestEnable, true);
    device().SetRenderState(&S::alphaFunc, Compare::GreaterEqual);
    device().SetRenderState(&S::alphaRef, 0x21);
    device().SetTransform(Transform::World, transform);
    device().SetTexture(0, texture);
    Square(-0.7f, 0.6f, 1, 0xFFC0FF80);
    Square(-0.5f, 0.4f, 1, kWhite, 0.6f);  // behind
    Square(-1, 1, 2, kWhite, -0.1f);       // before the near plane
  };
  scene();
  const Bitmap expected = Picture();
  ASSERT_GT(CountPixels(expected, 0xFFC00000), 200);

  // Set once, before the resets, so the effect has to carry its parameters over them. The fixed
  // function gets the same matrix as the World transform.
  effect->SetMatrix("Transform", transform);
  for (const char* technique : {"Both", "VertexOnly", "PixelOnly", "Neither"}) {
    effect->SetTechnique(technique);
    EXPECT_TRUE(PicturesAgree(Through(*effect, scene), expected)) << technique;
    device().Reset(parameters);
  }
}

TEST_F(Effects, PretransformedVerticesPassTheVertexShaderBy) {
  const auto effect = Load(kPlainShaders);
  effect->SetVector("Tint", {1, 0, 0, 1});
  const Bitmap picture = Through(*effect, [&] {
    // The vertices hold positions in pixels and nothing else; colour and texture then count as
    // white, and the tint alone makes the square red.
    device().SetFVF(fvf::kXyzRhw);
    device().DrawPrimitiveUP(
        PrimitiveType::TriangleFan,
        std::array<Vector4, 4>{{{2, 3, 0, 1}, {6, 3, 0, 1}, {6, 7, 0, 1}, {2, 7, 0, 1}}});
  });
  EXPECT_EQ(BoundsOfInk(picture, kBlack), (Rect{2, 3, 6, 7}));
  EXPECT_EQ(CountPixels(picture, kRed), 16);
}

TEST_F(Effects, AParameterCountsFromTheNextDrawAndAnUnchangedOneSplitsNoBatch) {
  const auto effect =
      Load(PixelEffect("float4 Tint; texture Map; sampler s = sampler_state { Texture = <Map>; };",
                       "return Tint * tex2D(s, uv);"));
  const Effect::ParameterHandle tint = effect->GetParameterByName("Tint");
  const uint64_t before = device().DrawCallCount();
  const Bitmap picture = Through(*effect, [&] {
    effect->SetVector(tint, {1, 0, 0, 1});
    Square(-1, 1, 1);
    effect->SetVector(tint, {1, 0, 0, 1});
    Square(0, 1, 1);
    effect->SetVector(tint, {0, 1, 1, 1});
    Square(-1, 0, 1);
    effect->SetTexture("Map", Plain(kBlue));
    effect->SetFloat("Missing", 1);
    Square(0, 0, 1);
  });
  // Four squares in three draws: setting the same red again lets the first two go together, the
  // new tint starts the second draw and the texture the third. The unknown name Missing is
  // ignored.
  EXPECT_EQ(device().DrawCallCount() - before, 3);
  EXPECT_EQ(CountPixels(picture, kRed), 2 * 32 * 32);
  // Until Map is set it reads as white and leaves the tint as it is. Afterwards the same tint
  // times blue gives blue.
  EXPECT_TRUE(PixelIs(picture, {10, 50}, 0xFF00FFFF));
  EXPECT_TRUE(PixelIs(picture, {50, 50}, kBlue));
}

TEST_F(Effects, PassStatesHoldUntilEndAlsoAroundAnotherEffect) {
  const auto inner = Load(PixelEffect("float4 c = {0, 0, 1, 1};", "return c;"));
  const auto outer = Load(R"(
    texture Map;
    sampler s = sampler_state { Texture = (Map); MagFilter = LINEAR; AddressU = CLAMP; MaxAnisotropy = 4; };
    float4 c = {0.25, 0, 0, 1};
    float4 PS() : COLOR { return c * tex2D(s, 0.5); }
    technique T {
      pass A { PixelShader = compile ps_2_0 PS(); ZEnable = false; FogEnable = FALSE; }
      pass B { AlphaBlendEnable = TRUE; SrcBlend = One; DestBlend = ONE; ColorWriteEnable = RED | BLUE; }
    })");
  outer->SetTexture("Map", Plain(kWhite));
  device().SetTexture(0, Plain(kGreen));
  Square();
  const DeviceState before = device().State();
  const Bitmap picture = Through(*outer, [&] {
    // The outer effect is in the middle of a pass here. End has to give back its shader and
    // states, because the next square depends on them.
    inner->Begin(device());
    inner->Pass(0);
    Square(-1, 1, 1);
    inner->End();
    Square(0, 1, 1);
  });
  EXPECT_TRUE(PixelIs(picture, {10, 10}, kBlue));
  // Pass A writes a quarter of red, 64, and pass B adds another 64, which makes 0x80. B names no
  // pixel shader, so it draws with the one that A set.
  EXPECT_TRUE(PixelIs(picture, {50, 10}, 0xFF800000));
  EXPECT_TRUE(device().State() == before);
}

TEST_F(Effects, SamplersReadTheirStagesAndTheRenderTargetReadsAsNoTexture) {
  const auto effect =
      Load(PixelEffect(R"(
      texture Map;
      sampler unused;
      sampler2D third : register(s3);
      sampler first;
      sampler own = sampler_state { texture = <Map>; };)",
                       "return float4(tex2D(first, uv).r, tex2D(third, uv).g, tex2D(own, uv).b, 1);"));
  device().SetTexture(0, Plain(0xFF102030));
  device().SetTexture(3, Plain(0xFF405060));
  const TexturePtr target = Texture::Create({.size = {64, 64}, .usage = TextureUsage::RenderTarget});
  effect->SetTexture("Map", target);
  device().SetRenderTarget(target);
  Fill(*effect);
  // Red 0x10 is from stage 0, which goes to first because unused takes up none; green 0x50 is from
  // stage 3, by its register. Map is the target being drawn into, so it reads as white and gives
  // 0xFF in blue.
  EXPECT_TRUE(PixelIs(device().ReadRenderTarget(target), {5, 5}, 0xFF1050FF));
}

TEST_F(Effects, MatricesArriveByRowsInEveryShapeAndPacking) {
  const auto effect =
      Load(PixelEffect("float pad; float4x3 bones[3]; row_major float3x3 turn; int pick; bool on;",
                       "return float4(bones[pick][3].y, turn[0].z, on ? bones[1]._12 : 0, 1);"));
  Matrix first, second;
  first.m[0][1] = 0.75f;
  first.m[0][2] = 0.5f;
  second.m[3][1] = 0.25f;
  // Five matrices for an array of three: the surplus is dropped. bones[2] is second, whose m[3][1]
  // of 0.25 gives red; bones[1] is first, whose m[0][1] of 0.75 gives blue. With rows and columns
  // swapped, both places would hold 0.
  effect->SetMatrixArray("bones", std::array{Matrix(), first, second, first, first});
  effect->SetMatrix("turn", first);
  effect->SetFloat("pick", 2);
  effect->SetBool("on", true);
  EXPECT_TRUE(PixelIs(Fill(*effect), {5, 5}, 0xFF4080BF));
}

TEST_F(Effects, TheLanguageMeansWhatItMeantToContent) {
  struct Case {
    const char* globals;
    const char* body;  // gives (0.25, 0.5, 0.75)
  };
  // Every case reaches the same three numbers by another part of the language. Integers divide as
  // integers, so 7 / 2 is 3, and 3 / 4.0 is 0.75. fmod keeps the sign of its first argument, so
  // fmod(-1.75, 1) is -0.75, and adding 1 gives 0.25. Names of built-in functions such as noise
  // and lit can be reused, and in the last case the variable i is still known after its loop.
  const Case kCases[] = {
      {"float3 a : DIFFUSE : register(c4) <string n = \"a>b\"; float m = 1;> = {.25f, 1.0 / 2, 75e-2};",
       "return float4(a, 1);"},
      {"static const float k = 0.25; const int n = 3; float w[] = {k, 2 * k, n * k}, z[n];",
       "return float4(w[0], w[1], w[2] + z[2], 1);"},
      {"float3 d = normalize(float3(0, -3, 4)); float2x2 m = {0, 0.25, 1, 1}; int i = 7 / 2;",
       "return float4(m[0][1], d.y + 1.1, i / 4.0, 1);"},
      {"struct L { float3 c; float k[2]; }; L l = { {1, 2, 3}, {9, 0.25} };",
       "return float4(l.c * l.k[1], 1);"},
      {"float3 a = cross(float3(1, 0, 0), float3(0, 0.75, -0.5));", "return float4(0.25, a.yz, 1);"},
      {"float k = 0.25; static const float3 c = float3(1, 2, 3) * k;", "return float4(c, 1);"},
      {"float3 c = {1, 2, 3}; float k[2] = {1, 1};", "k[1] = 4; c /= k[1]; return float4(c, 1);"},
      {"float4 v = {0.25, 0.5, 3, 2};",
       "float w[4] = (float[4])v; int n[4] = (int[4])v;"
       "return float4(w[n[0]], w[1], w[n[3]] / 4, 1);"},
      {"", "float4 l = lit(0.5, 0.5, 2); return float4(l.z, l.y, 0.75 + lit(-1, 1, 2).z, 1);"},
      {"float x = -1.75;", "return float4(fmod(float2(x, x), 1).y + 1, fmod(5, 2) / 2, pow(x + 1, 1), 1);"},
      {"float noise(float x) { return x / 4; }",
       "float lit = 2, sample = 3, point = 1, input = 1, main = 0;"
       "return float4(noise(point), noise(lit), noise(sample) + main, input);"},
      {"// 説明の表\nstatic float3 c = {0.25, 0.5, 0.75}; /* 機能 */", "return float4(c, 1);"},
      {"#define CAT(a, b) a##b\n#define Q(x) \\\n ((x) / 4.0)\n#define V CAT(float, 4)\n#if defined(Q) && "
       "!NONE\n"
       "#define TWO 2\n#elif 1\n#error no\n#else\n#error no\n#endif\n#pragma warning(disable: 1)",
       "return V(Q(1), Q(TWO), Q(Q(12)), 1);"},
      {"sampler s; float4 Read(sampler2D t, float2 p) { return tex2D(t, p); }",
       "return Read(s, uv) * tex2Dproj(s, float4(uv, 0, 2)) * tex2Dlod(s, float4(uv, 0, 0)) * tex1D(s, 0) *"
       "tex2Dbias(s, float4(uv, 0, 0)) * tex2Dgrad(s, uv, uv, uv) * tex2D(s, uv, uv, uv) * tex2D(s, uv.xyy) *"
       "texCUBE(s, uv.xyy) * half4(0.25h, 0.5, 0.75, 1);"},
      {"matrix m = {1,0,0,0, 0,2,0,0, 0,0,3,0, 9,9,9,1}; vector v = 0.25; int n = 2;",
       "float3 c = 0; for (int i = 0; i < n; i++) c += mul(v.xyz, m); for (int i = 0; i < 1; i++) c /= 2;"
       "return float4(c, 1);"},
      {"",
       "float3 c = 0; [unroll] for (int i = 0; i < 2; i++) c.x += 0.125; for (i = 0; i < 2; i++) c.y += 0.25;"
       "return float4(c.xy, 0.75, 1);"},
  };
  for (const auto& [globals, body] : kCases) {
    const LoadedEffect loaded = TryToLoad(PixelEffect(globals, body));
    EXPECT_TRUE(loaded.effect && PixelIs(Fill(*loaded.effect), {5, 5}, 0xFF4080BF)) << body << "\n"
                                                                                    << loaded.error;
  }
}

TEST_F(Effects, OtherStylesOfEntryPointsLinkBySemantic) {
  SaveText(DataFolder() / "fx/lib/common.fxh", "#pragma once\n#include \"Scale.fxh\"\nint Choice = 1;");
  SaveText(DataFolder() / "fx/lib/scale.fxh", "#include \"common.fxh\"\n#define SCALE 0.5f");
  const auto effect = Load(R"(
    #include "lib\common.fxh"
    string Author = "somebody";
    Texture Unused < string ResourceName = "a.dds"; >;
    typedef float3 Rgb;
    struct ToPixel { float2 taps[2] : TEXCOORD4; float2x2 m : TexCoord1; Rgb hot : Color1; };
    void VertScene(in float3 Pos : Position, out float4 oPos : POSITION0, out ToPixel o, uniform float k) {
      oPos = float4(Pos, 1);
      o.taps[0] = 9; o.taps[1] = k;
      o.m = float2x2(9, 9, 0.25, 9);
      o.hot = 7;
    }
    struct Target { float4 RGBColor : COLOR0; float Z : DEPTH; };
    Target PixScene(float2 at : VPOS, float4 hot : COLOR1, uniform bool dim, float tap : TEXCOORD5,
                    float2 row : TEXCOORD2, float side : VFACE, uniform float blue = 0.75) {
      clip(float2(9.5, 4.5) - at);
      Target t = (Target)0;
      t.RGBColor = float4(row.x * side, tap, dim ? hot.b * blue : 0, 1);
      return t;
    }
    VertexShader Variants[2] = { compile vs_3_0 VertScene(0), compile vs_3_0 VertScene(SCALE) };
    Technique Main < string Script = "Pass=P0;"; > {
      Pass P0 < string Script = "Draw=Geometry;"; > {
        vertexshader = (Variants[Choice]);
        pixelShader = compile ps_3_0 PixScene(true);
      }
    };)");
  const Bitmap picture = Fill(*effect);
  // clip throws a pixel away when either part is negative: 9.5 - x keeps columns 0 to 9, and 4.5 -
  // y keeps rows 0 to 4.
  EXPECT_EQ(BoundsOfInk(picture, kBlack), (Rect{0, 0, 10, 5}));
  // Red is the second row of m, which starts at TEXCOORD1 and so reaches TEXCOORD2. Green is
  // taps[1], at TEXCOORD5 because the array begins at 4. Blue is 0.75 because the colour of 7 is
  // held to 1 on its way to the pixel shader.
  EXPECT_TRUE(PixelIs(picture, {2, 2}, 0xFF4080BF));
  Square();
  EXPECT_TRUE(PixelIs(Picture(), {2, 2}, 0xFF4080BF)) << "the shader wrote depth 0";
}

TEST_F(Effects, ABadFileComesBackAsAText) {
  SaveText(DataFolder() / "secret.fxh", "float x;");
  SaveText(DataFolder() / "fx/bad.fxh", "\n\nfloat F() { return unknown; }");
  // The link lies in the effect's folder but leads out of it, and is refused like the relative and
  // the absolute path to the same file.
  std::filesystem::create_symlink(DataFolder() / "secret.fxh", DataFolder() / "fx/link.fxh");
  std::string macroBomb = "#define A0 x x\n", callBomb = "float F0(float x) { return sin(x); }\n";
  for (int i = 1; i < 40; ++i) {
    // Each level uses the one below it twice. A0 is two tokens, so A39 would be 2 to the power of
    // 40 of them, and F39 would call sin 2 to the power of 39 times. Both must end in a message
    // before that much is built.
    macroBomb += kq::StringPrintf("#define A%d A%d A%d\n", i, i - 1, i - 1);
    callBomb += kq::StringPrintf("float F%d(float x) { return F%d(F%d(x)); }\n", i, i - 1, i - 1);
  }
  const std::pair<std::string, const char*> kCases[] = {
      {"", "no technique"},
      {std::string("\x01\x09\xFF\xFE\x10\0\0\0", 8), "compiled effects"},
      {PixelEffect("\n", "\nreturn nothing;"), "test.fx:4: 'nothing'"},
      {PixelEffect("#include \"bad.fxh\"", "return 1;"), "bad.fxh:3: 'unknown'"},
      {"\ntechnique T { pass P { PixelShader = compile ps_2_0 Gone(); } }", "test.fx(2): 'Gone'"},
      {"technique T { pass P { PixelShader = asm { ps.1.1 }; } }", "assembly"},
      {"technique T { pass P {", "expected '}'"},
      {PixelEffect("", "return noise(uv);"), "'noise'"},
      {"#include \"../secret.fxh\"", "cannot include"},
      {"#include \"link.fxh\"", "cannot include"},
      {"#include \"" + (DataFolder() / "secret.fxh").string() + "\"", "cannot include"},
      {"#include \"test.fx\"", "too many #includes"},
      {macroBomb + "A39", "too much text"},
      {"#define F(x) x\n" + Repeat("F(", 100) + Repeat(")", 100), "nested too deeply"},
      {"#if " + Repeat("(", 50000), "bad condition"},
      {PixelEffect("", "return " + Repeat("(", 50000) + "1" + Repeat(")", 50000) + ";"), "cannot cope"},
      {PixelEffect("float F(float x) { return F(x); }", "return F(uv.x);"), "Recursion"},
      {PixelEffect(callBomb, "return F39(uv.x);"), "test.fx: "},
      {PixelEffect("float4 a[100000];", "return a[uv.x];"), "too large"},
      {PixelEffect("", "float4 a[1000000]; a[uv.x] = 1; return a[uv.y];"), "too large"},
  };
  for (const auto& [text, complaint] : kCases) {
    const LoadedEffect loaded = TryToLoad(text);
    EXPECT_FALSE(loaded.effect) << complaint;
    EXPECT_THAT(loaded.error, HasSubstr(complaint));
  }
  // A file that is not there gives an empty message, unlike one that cannot be compiled.
  EXPECT_EQ(CreateEffectFromFile(device(), "missing.fx").error, "");
}

TEST_F(Effects, EndlessLoopsEnd) {
  // None of the loops ends by itself, as go stays 1. The count rises in the innermost one, so the
  // bound of 2000 covers all three loops together, and red shows that the shader came to its end.
  const auto effect = Load(PixelEffect("float go = 1;", R"(
    float rounds = 0;
    while (go > 0) { do { for (; go > 0;) rounds += 1; } while (go > 0); }
    return float4(rounds < 2000, 0, 0, 1);)"));
  EXPECT_TRUE(PixelIs(Fill(*effect), {5, 5}, kRed));
}

TEST_F(Effects, TheSystemsOwnFilesLoad) {
  // Puts the files in place first, because the folder is then looked up by a relative path.
  InstallSystemFiles();
  for (const auto& file : std::filesystem::directory_iterator("System/HLSL")) {
    const LoadedEffect loaded = CreateEffectFromFile(device(), file.path().string());
    EXPECT_TRUE(loaded.effect) << loaded.error;
  }
}

}  // namespace
}  // namespace platform
