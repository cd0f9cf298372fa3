// The passes of the shader pipeline, in the order in which the player runs them:
//
//   ShadowMapTex     the models' distances from the light   into ShadowTex
//   ShadowMapDraw    the lit and shadowed scene             Tex2 of RenderBlend
//   DepthOfFieldTex  how sharp each pixel is to be          Tex1 of RenderBlend
//   SpecularDraw     the highlights alone                   Tex1 of BloomDraw
//   BloomDraw        the highlights with their glow         Tex3 of RenderBlend
//   RenderBlend      the finished picture
//
// Bump-mapped models draw their own colours into every one of the first four, so the shadow map and the
// sharpness are stored in such a way that an opaque colour means "nothing here".

float4x4 World;
float4x4 WVProj;       // from the world to the camera's clip space
float4x4 LightVProj;   // from the world to the light's
float4 Ambient;
float4 LightColor;     // of shadows, with their strength as alpha
float4 vLightDir;      // towards the light that makes highlights
float Margin;          // against self-shadowing, as a share of kLightRange
float g_fTime;
bool bBloom;
bool bTex;
texture ShadowTex, g_txScene, Tex1, Tex2, Tex3;

static const float kTexel = 1.0 / 1024;
static const float kLightRange = 1000;
static const float kShadowReach = 64;  // around what the light looks at
static const float kGloss = 24;
static const float kBlurRadius = 5 * kTexel;
static const float kGlowRadius = 28 * kTexel;

#define SCREEN(source, filter) sampler_state { \
  Texture = <source>; MinFilter = filter; MagFilter = filter; AddressU = Clamp; AddressV = Clamp; }

// The player puts each group's own texture in the place of g_txScene.
sampler Decal : register(s0) = sampler_state { Texture = <g_txScene>; };
sampler ShadowMap : register(s2) = SCREEN(ShadowTex, Point);
sampler First = SCREEN(Tex1, Linear);
sampler Second = SCREEN(Tex2, Linear);
sampler Third = SCREEN(Tex3, Linear);

// ---- Models ----

struct Vertex {
  float4 position : POSITION;
  float3 normal : NORMAL;
  float4 color : COLOR0;
  float2 uv : TEXCOORD0;
};

struct Surface {
  float4 color : COLOR0;
  float2 uv : TEXCOORD0;
  float3 normal : TEXCOORD1;
  float4 fromLight : TEXCOORD2;
  float depth : TEXCOORD3;
};

float3 ViewAxis(float4x4 toClip) { return normalize(float3(toClip[0].w, toClip[1].w, toClip[2].w)); }

// The light may stand further off than its own far plane, and its view is much wider than a scene. So this
// zooms in, and takes the depth range from the light's distance. w stays the distance along its axis.
float4 ToShadowMap(float4 position) {
  float4 seen = mul(position, LightVProj);
  float away = max(abs(LightVProj[3].w), 2 * kShadowReach);
  return float4(seen.xy * away / (2 * kShadowReach), seen.w - away / 8, seen.w);
}

float4 Place(Vertex v, out Surface surface, uniform bool forLight) : POSITION {
  float4 position = mul(v.position, World);
  float4 seen = mul(position, WVProj);
  surface.color = v.color;
  surface.uv = v.uv;
  surface.normal = mul(v.normal, (float3x3)World);
  surface.fromLight = ToShadowMap(position);
  surface.depth = seen.w;
  return forLight ? surface.fromLight : seen;
}

float4 ColorOf(Surface surface) { return bTex ? surface.color * tex2D(Decal, surface.uv) : surface.color; }

// A vertex without a normal faces the light.
float3 NormalOf(Surface surface, float3 toLight) {
  return any(surface.normal) ? normalize(surface.normal) : toLight;
}

float4 WriteDistance(Surface surface) : COLOR {
  float alpha = ColorOf(surface).a;
  clip(alpha - 0.5);
  return float4(surface.fromLight.www, alpha);
}

float Shadowed(float2 uv, float away) {
  float nearest = tex2D(ShadowMap, uv).r;
  return nearest > 1 && nearest < away - Margin * kLightRange;
}

float ShadowAt(float4 fromLight) {
  float2 place = fromLight.xy / fromLight.w;
  float2 uv = float2(0.5, -0.5) * place + 0.5;
  float sum = Shadowed(uv, fromLight.w) + Shadowed(uv + float2(kTexel, 0), fromLight.w) +
              Shadowed(uv + float2(0, kTexel), fromLight.w) + Shadowed(uv + kTexel, fromLight.w);
  return all(abs(place) < 1) ? sum / 4 : 0;
}

float4 Shade(Surface surface) : COLOR {
  float3 toLight = -ViewAxis(LightVProj);
  float4 color = ColorOf(surface);
  color.rgb *= saturate(Ambient.rgb + saturate(dot(NormalOf(surface, toLight), toLight)));
  color.rgb = lerp(color.rgb, LightColor.rgb, LightColor.a * ShadowAt(surface.fromLight));
  return color;
}

// In alpha. All is sharp up to half as far again as the world's origin, and fully blurred at three times that far.
float4 WriteSharpness(Surface surface) : COLOR {
  clip(ColorOf(surface).a - 0.5);
  float focus = max(abs(WVProj[3].w), 10);
  return float4(0, 0, 0, 1 - smoothstep(1.5 * focus, 3 * focus, surface.depth));
}

float4 WriteHighlight(Surface surface) : COLOR {
  float3 normal = NormalOf(surface, vLightDir.xyz);
  float3 halfway = normalize(vLightDir.xyz - ViewAxis(WVProj));
  return float4(lit(dot(normal, vLightDir.xyz), dot(normal, halfway), kGloss).zzz, ColorOf(surface).a);
}

// ---- Whole pictures ----

// The mean over a disc, from points on a sunflower's spiral.
float3 Blur(sampler picture, float2 uv, float radius, int count) {
  const float2x2 kGoldenTurn = {-0.737369, 0.675490, -0.675490, -0.737369};
  float2 direction = float2(radius, 0);
  float3 sum = 0;
  for (int i = 0; i < count; ++i) {
    sum += tex2Dlod(picture, float4(uv + direction * sqrt((i + 0.5) / count), 0, 0)).rgb;
    direction = mul(direction, kGoldenTurn);
  }
  return sum / count;
}

float4 Glow(float2 uv : TEXCOORD0) : COLOR {
  return float4(0.4 * tex2D(First, uv).rgb + 0.8 * Blur(First, uv, kGlowRadius, 24), 1);
}

float4 Blend(float2 uv : TEXCOORD0) : COLOR {
  float radius = kBlurRadius * (1 - tex2D(First, uv).a);
  float3 color = Blur(Second, uv, radius, radius > kTexel / 2 ? 8 : 1);
  return float4(bBloom ? color + tex2D(Third, uv).rgb : color, 1);
}

technique ShadowMapTex {
  pass {
    AlphaBlendEnable = false;
    VertexShader = compile vs_3_0 Place(true);
    PixelShader = compile ps_3_0 WriteDistance();
  }
}

technique ShadowMapDraw {
  pass {
    VertexShader = compile vs_3_0 Place(false);
    PixelShader = compile ps_3_0 Shade();
  }
}

technique DepthOfFieldTex {
  pass {
    AlphaBlendEnable = false;
    VertexShader = compile vs_3_0 Place(false);
    PixelShader = compile ps_3_0 WriteSharpness();
  }
}

technique SpecularDraw {
  pass {
    VertexShader = compile vs_3_0 Place(false);
    PixelShader = compile ps_3_0 WriteHighlight();
  }
}

technique BloomDraw {
  pass {
    AlphaBlendEnable = false;
    PixelShader = compile ps_3_0 Glow();
  }
}

technique RenderBlend {
  pass {
    AlphaBlendEnable = false;
    PixelShader = compile ps_3_0 Blend();
  }
}
