#include "render/frame.h"

#include <new>
#include <utility>

#include "core/light.h"
#include "core/log.h"
#include "media/media_window.h"
#include "platform/system/scope_exit.h"
#include "render/flat_shadows.h"
#include "render/model_drawing.h"
#include "render/outlines.h"
#include "render/overlay.h"
#include "render/scene_renderer.h"

namespace kq {
namespace {

constexpr int kSceneLight = 1;
constexpr float kLightRange = 65000;
constexpr float kSpecularPower = 20;

void SetMaterialAndLight() {
  platform::Material material = InitMaterial({1, 1, 1, 1});
  material.power = kSpecularPower;
  TheDevice().SetMaterial(material);

  platform::Light light = InitLight(platform::LightType::Point, LightParams.position);
  light.diffuse = LightParams.color;
  light.specular = {1, 1, 1, 0};
  light.ambient = KQ.ambientColor;
  light.range = kLightRange;
  light.attenuation0 = 1;
  TheDevice().SetLight(kSceneLight, light);
  TheDevice().LightEnable(kSceneLight, true);
}

void ClearBackBuffer() {
  platform::ClearDesc clear = {.color = KQ.backgroundColor.ToArgb(), .depth = 1};
  if (KQ.LibrarySettings.StencilShadowMode) clear.stencil = 0;
  TheDevice().Clear(clear);
}

// Stage 1 then reads the toon ramp by the normal: its top where that points at the light, its bottom
// opposite.
void SetProjectedTextureMatrix() {
  constexpr float kQuarterTurn = 1.570796f;
  constexpr float kRampRadius = 0.49f;
  const Vector3 light = LightParams.position;
  const Vector3 up = light.x == 0 && light.z == 0 ? Vector3{-light.y, 0, 0} : Vector3{0, 1, 0};
  TheDevice().SetTransform(platform::Transform::Texture1, platform::MatrixLookAtLH({}, light, up) *
                                                              platform::MatrixRotationX(-kQuarterTurn) *
                                                              MatrixScaling({kRampRadius, -kRampRadius, 1}) *
                                                              MatrixTranslation({0.5f, 0.5f, 0}));
  TheDevice().SetTextureStageState(1, &platform::TextureStage::texCoordSource,
                                   platform::TexCoordSource::CameraSpaceNormal);
  TheDevice().SetTextureStageState(1, &platform::TextureStage::textureTransform, true);
}

// While the library is frozen it draws nothing, and the frame then has no overlay either.
void DrawFixedFunctionScene() {
  if (ToonRampLoaded()) SetProjectedTextureMatrix();
  SetDefaultRenderStates();
  if (KQ.frozen) return;
  const platform::ScopeExit placedAtTheOrigin([] { SetWorldTransform({}, {}, {1, 1, 1}); });
  DrawAnimatedObjectParts();
  DrawQueuedGroups();
  DrawBlobShadows();
  DrawPlanarShadows();
  DrawStencilShadows();
  DrawOutlines();
}

// What a frame draws depends on its content, and the memory that is left may not hold it all: the draw
// lists, the vertices drawn from memory, what the device batches and uploads. A pass that is cut short puts
// back what it changed on the device as it leaves, so what follows starts from where a whole pass ends.
template <class Drawing>
void DrawWhatFits(const Drawing& draw) {
  try {
    draw();
  } catch (const std::bad_alloc&) {
    NoteFrameShortOfMemory();
  }
}

}  // namespace

void NoteFrameShortOfMemory() {
  if (std::exchange(Renderer.toldShortOfMemory, true)) return;
  LogPrintf("*** ERROR *** 描画のメモリが足りません。描ける分だけ描きます。");
}

void RenderFrame() {
  const bool shaded = KQ.LibrarySettings.ShaderMode;
  if (shaded) CreateShaderTargets();
  if (VideoPlaying()) return;
  platform::Device& device = TheDevice();
  TestObjectsOnScreen();
  DrawWhatFits(BuildDrawLists);
  SetMaterialAndLight();
  if (!shaded) ClearBackBuffer();
  const std::optional<platform::Viewport> stage = KQ.layout.SceneViewport();
  if (stage) device.SetViewport(*stage);

  if (Failed(device.BeginScene())) return;
  // A scene that memory cuts short still has its overlay: the fade, the text and the pictures.
  DrawWhatFits([&] {
    if (shaded) {
      KQ.frozen ? ClearBackBuffer() : RenderShaderFrame();
    } else {
      DrawFixedFunctionScene();
    }
  });
  if (shaded || !KQ.frozen) {
    device.SetTexture(0, nullptr);
    device.SetTexture(1, nullptr);
    if (stage) device.SetViewport({.width = GetWindowWidth(), .height = GetWindowHeight()});
    DrawWhatFits(RenderOverlay);
  }
  device.EndScene();
}

void SetDefaultRenderStates() {
  using namespace platform;
  Device& device = TheDevice();
  device.SetSamplerState(0, &Sampler::minFilter, Filter::Linear);
  device.SetSamplerState(0, &Sampler::magFilter, Filter::Linear);
  device.SetSamplerState(0, &Sampler::mipFilter, Filter::Linear);
  device.SetSamplerState(0, &Sampler::addressU, AddressMode::Wrap);
  device.SetSamplerState(0, &Sampler::addressV, AddressMode::Wrap);
  device.SetTextureStageState(0, &TextureStage::colorArg1, TextureArg::Texture);
  device.SetTextureStageState(0, &TextureStage::colorArg2, TextureArg::Diffuse);
  device.SetTextureStageState(0, &TextureStage::colorOp, TextureOp::Modulate);
  device.SetTextureStageState(0, &TextureStage::alphaArg1, TextureArg::Texture);
  device.SetTextureStageState(0, &TextureStage::alphaOp, TextureOp::Modulate);
  device.SetRenderState(&RenderStates::ditherEnable, true);
  device.SetRenderState(&RenderStates::zEnable, true);
  device.SetRenderState(&RenderStates::lighting, true);
  device.SetRenderState(&RenderStates::alphaBlendEnable, true);
  device.SetRenderState(&RenderStates::srcBlend, Blend::SrcAlpha);
  device.SetRenderState(&RenderStates::destBlend, Blend::InvSrcAlpha);
  device.SetRenderState(&RenderStates::alphaTestEnable, false);
  device.SetRenderState(&RenderStates::alphaFunc, Compare::GreaterEqual);
  device.SetRenderState(&RenderStates::alphaRef, 1);
  device.SetRenderState(&RenderStates::shadeMode, ShadeMode::Gouraud);
  device.SetRenderState(&RenderStates::fillMode, FillMode::Solid);
}

}  // namespace kq
