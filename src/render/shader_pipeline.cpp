/*
 * Renders a frame as a chain of passes into offscreen targets: shadow map, scene, depth of field,
 * optionally specular and bloom, then a blend of the results and a copy to the window. ScenePasses
 * runs the chain up to the blend, and later passes read what earlier ones drew, so their order
 * matters. The model passes draw both lists through RenderHLSL_3D; bloom, blend and copy each draw
 * a single quad. CreateShaderTargets must have run before RenderShaderFrame, which reads the
 * targets without checking that they exist.
 */
#include "render/shader_pipeline.h"

#include "core/camera.h"
#include "core/light.h"
#include "core/log.h"
#include "core/scene.h"
#include "model/objects.h"
#include "platform/system/scope_exit.h"
#include "render/frame.h"
#include "render/model_drawing.h"
#include "render/scene_renderer.h"

namespace kq {
namespace {

using platform::DepthSurface;
using platform::PixelFormat;
using platform::Transform;
using Quad = std::array<ScreenVertex, 4>;

constexpr int kTargetSide = 1024;
constexpr platform::Size kTargetSize = {kTargetSide, kTargetSide};
constexpr float kCopyTimeStep = 0.001f;

constexpr Vector4 kAmbient = {0.2f, 0.2f, 0.2f, 1};
constexpr Vector3 kShadowEyeFromLight = {-80, 240, -200};
constexpr float kShadowRange = 1000;
constexpr float kShadowMargin = 0.001f;
constexpr Vector3 kToHighlightSource = {-0.25f, 0.5f, -0.25f};
constexpr Argb kBloomColour = 0x80FFFFFF;

// Tries the 32-bit float format first and the 16-bit one next. Null means that neither could be
// made, and RenderShaderFrame then gives up shader mode.
TexturePtr MakeShadowMap() {
  LogPrintf("ShadowMap D3DFMT_R32F");
  if (TexturePtr map = MakeRenderTarget(kTargetSize, PixelFormat::R32F)) return map;
  LogPrintf("ShadowMap D3DFMT_R16F");
  if (TexturePtr map = MakeRenderTarget(kTargetSize, PixelFormat::R16F)) return map;
  LogPrintf("ShadowMap 未対応");
  return nullptr;
}

// Each pixel of a target reads the middle of its own texel.
Quad TargetQuad(Argb color) {
  const auto corner = [&](float u, float v) {
    // Half of 1/1024. Pixel 10 then reads u = 10.5/1024, the middle of texel 10, where without the
    // shift it would read the border between texels 9 and 10.
    constexpr float kHalfTexel = 0.5f / kTargetSide;
    return ScreenVertex{
        .position = Vector2{u, v} * kTargetSide, .color = color, .uv = {u + kHalfTexel, v + kHalfTexel}};
  };
  return {corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1)};
}

Quad WindowQuad() {
  constexpr float kFarEdge = 0.99f;
  const auto corner = [](int x, int y, Vector2 uv) {
    return ScreenVertex{
        .position = {static_cast<float>(x), static_cast<float>(y)}, .color = kOpaqueWhite, .uv = uv};
  };
  const int width = GetWindowWidth(), height = GetWindowHeight();
  return {corner(0, 0, {0, 0}), corner(width, 0, {kFarEdge, 0}), corner(width, height, {kFarEdge, kFarEdge}),
          corner(0, height, {0, 1})};
}

void DrawQuad(const Quad& quad) {
  TheDevice().SetFVF(ScreenVertex::kFvf);
  TheDevice().DrawPrimitiveUP(platform::PrimitiveType::TriangleFan, quad);
}

// Looks from a point offset from the light towards the first object, or towards the origin if
// there is none. A near plane of 1 by 1 at distance 1 opens the view by about 53 degrees each way,
// so objects outside that cone or beyond kShadowRange are not in the shadow map.
Matrix LightViewProjection() {
  const KQL::OBJECT* first = ObjectGet(0);
  return platform::MatrixLookAtLH(LightParams.position + kShadowEyeFromLight,
                                  first ? first->position : Vector3{}, {0, 1, 0}) *
         platform::MatrixPerspectiveLH(1, 1, 1, kShadowRange);
}

// The passes of `HLSL_3D`.
class ScenePasses {
 public:
  explicit ScenePasses(Effect& effect) : effect_(effect) {}

  // The matrices set here serve the whole chain, except for World, which DrawItemWithEffect
  // replaces for each item.
  void Run() {
    effect_.SetMatrix("World", MatrixIdentity());
    effect_.SetMatrix("WVProj", CameraViewMatrix() * device_.GetTransform(Transform::Projection));
    effect_.SetVector("Ambient", kAmbient);
    effect_.SetMatrix("LightVProj", LightViewProjection());
    DrawShadowMap();
    DrawScene();
    DrawDepthOfField();
    const bool bloom = KQ.LibrarySettings.bBloom;
    effect_.SetBool("bBloom", bloom);
    if (bloom) {
      DrawSpecular();
      DrawBloom();
    }
    Blend(bloom);
  }

 private:
  // Clearing acts on the bound surfaces, so the target and its depth surface are set first. The
  // shadow map has a depth surface of its own; the other targets share one, whose contents pass
  // from one pass to the next unless cleared.
  void Start(const char* technique, const TexturePtr& target,
             const platform::ClearDesc& clear = {.color = kOpaqueBlack, .depth = 1}) {
    device_.SetRenderTarget(target);
    device_.SetDepthStencilSurface(target == targets_.shadowMap ? targets_.shadowDepth : targets_.depth);
    device_.Clear(clear);
    effect_.SetTechnique(technique);
  }

  void DrawShadowMap() {
    Start("ShadowMapTex", targets_.shadowMap);
    const auto [red, green, blue, alpha] = Scene.shadowColor;
    effect_.SetTexture("ShadowTex", targets_.shadowMap);
    effect_.SetVector("LightColor", {red, green, blue, alpha});
    effect_.SetFloat("Margin", kShadowMargin);
    RenderHLSL_3D(&effect_);
  }

  void DrawScene() {
    Start("ShadowMapDraw", targets_.scene, {.color = KQ.backgroundColor.ToArgb(), .depth = 1});
    RenderHLSL_3D(&effect_);
    effect_.SetVector("vLightDir", WithW(Normalize(kToHighlightSource), 0));
    // The last item drawn has left its own matrix in the effect and in the device. Both go back to
    // identity here, the device's through SetWorldTransform.
    effect_.SetMatrix("World", MatrixIdentity());
    effect_.SetTexture("g_txScene", Scene.blankTexture);
    SetWorldTransform({}, {}, {1, 1, 1});
    device_.SetTexture(0, nullptr);
  }

  void DrawDepthOfField() {
    // Clears the shared depths and lays them down afresh; DrawSpecular later tests against them.
    Start("DepthOfFieldTex", targets_.depthOfField);
    effect_.SetFloat("g_fTime", Renderer.shaderPipeline.depthOfFieldTime += kEffectTimeStep);
    effect_.SetTexture("Tex1", targets_.depthOfField);
    RenderHLSL_3D(&effect_);
  }

  // Behind the depths of the pass before, so that other groups still hide the highlights.
  void DrawSpecular() {
    // The clear names a colour and no depth, because the depths from DrawDepthOfField are still
    // needed.
    Start("SpecularDraw", targets_.specular, {.color = kOpaqueBlack});
    effect_.SetTexture("Tex2", targets_.depthOfField);
    // Normally only `normalDraw` is set, so the swap makes DrawModel3Group draw the specular
    // groups alone. A second swap undoes it, even if drawing throws.
    std::swap(Renderer.normalDraw, Renderer.specularOnly);
    const platform::ScopeExit ordinaryGroupsAgain(
        [] { std::swap(Renderer.normalDraw, Renderer.specularOnly); });
    RenderHLSL_3D(&effect_);
  }

  void DrawBloom() {
    Start("BloomDraw", targets_.bloom);
    device_.SetTexture(0, targets_.specular);
    effect_.SetTexture("Tex1", targets_.specular);
    effect_.SetTexture("Tex2", targets_.depthOfField);
    effect_.ForEachPass(device_, [] { DrawQuad(TargetQuad(kBloomColour)); });
  }

  void Blend(bool bloom) {
    Start("RenderBlend", targets_.blended);
    effect_.SetTexture("Tex1", targets_.depthOfField);
    effect_.SetTexture("Tex2", targets_.scene);
    // Without bloom its target was not drawn in this frame, so it is not bound, and `bBloom` has
    // told the effect.
    if (bloom) effect_.SetTexture("Tex3", targets_.bloom);
    effect_.ForEachPass(device_, [] { DrawQuad(TargetQuad(kOpaqueWhite)); });
  }

  Effect& effect_;
  platform::Device& device_ = TheDevice();
  // Reads the optional directly, so the targets must exist before a ScenePasses is made.
  const ShaderTargets& targets_ = *Renderer.shaderPipeline.targets;
};

void RenderShaderPasses() {
  Effect* effect = RequireEffect(EffectId::HLSL_3D);
  if (!effect) return;
  platform::Device& device = TheDevice();
  // The frame goes on where it was drawn before the passes, however they end.
  const platform::ScopeExit targetAgain(
      [&device, target = device.State().renderTarget, depth = device.State().depthSurface] {
        device.SetRenderTarget(target);
        device.SetDepthStencilSurface(depth);
      });
  ScenePasses(*effect).Run();
}

// Draws to whatever target is bound, so it has to follow RenderShaderPasses, whose guard has by
// then put the frame's own target back.
void CopyToBackBuffer() {
  Effect* effect = RequireEffect(EffectId::HLSL_2D);
  if (!effect) return;
  effect->SetFloat("g_fTime", Renderer.shaderPipeline.copyTime += kCopyTimeStep);
  effect->ForEachPass(TheDevice(), [] {
    TheDevice().SetTexture(0, Renderer.shaderPipeline.targets->blended);
    DrawQuad(WindowQuad());
  });
}

}  // namespace

void CreateShaderTargets() {
  if (Renderer.shaderPipeline.targets) return;
  LogPrintf("Shader 初期化");
  LogPrintf("Shader TexSize %d×%d", kTargetSize.width, kTargetSize.height);
  // The optional is filled before its members are made. A shadow map that fails therefore stays
  // null, and later calls return early without trying again.
  ShaderTargets& made = Renderer.shaderPipeline.targets.emplace();
  for (TexturePtr* target : {&made.scene, &made.depthOfField, &made.specular, &made.bloom, &made.blended}) {
    *target = MakeRenderTarget(kTargetSize);
  }
  // Neither depth format has stencil bits, so nothing that needs the stencil can be drawn into
  // these targets.
  made.depth = std::make_shared<DepthSurface>(kTargetSize, PixelFormat::D24X8);
  made.shadowMap = MakeShadowMap();
  made.shadowDepth = std::make_shared<DepthSurface>(kTargetSize, PixelFormat::D16);
}

void RenderShaderFrame() {
  if (!Renderer.shaderPipeline.targets->shadowMap) {
    KQ.LibrarySettings.ShaderMode = false;
    return LogPrintf("ShadowMap 未対応のため、シェーダーモードを使用できません。");
  }
  // States carry over from earlier drawing, so the passes start from the defaults.
  SetDefaultRenderStates();
  RenderShaderPasses();
  CopyToBackBuffer();
}

// The model time moves on with each call, not each frame: the chain above calls this three times,
// or four with bloom.
void RenderHLSL_3D(Effect* effect) {
  if (!effect) return LogPrintf("*** Error *** RenderHLSL_3D() fx == NULL");
  effect->SetFloat("g_fTime", Renderer.shaderPipeline.modelTime += kEffectTimeStep);
  effect->SetBool("bTex", true);
  // Opaque items come first, so that the translucent ones blend over them.
  for (const DrawItem& item : Renderer.opaque) DrawItemWithEffect(*effect, item);
  for (const DrawItem& item : Renderer.translucent) DrawItemWithEffect(*effect, item);
}

// The object's matrix goes to the device first and is read back from there for the effect, so both
// agree while the group is drawn.
void DrawItemWithEffect(Effect& effect, const DrawItem& item) {
  SetObjectTransform(item.objectIndex);
  effect.SetMatrix("World", TheDevice().GetTransform(Transform::World));
  effect.SetTexture("g_txScene", Scene.blankTexture);
  effect.ForEachPass(TheDevice(), [&] { DrawModel3Group(item); });
}

}  // namespace kq
