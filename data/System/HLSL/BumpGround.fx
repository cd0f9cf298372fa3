// Render mode 7: the ground, under a low light that circles it.

float4x4 g_mWorldViewProjection;
// Towards the light, with x along the texture's u, y along its v and z into the ground; -w is the ambient light.
float4 vLightDir;
texture g_txScene;
texture g_tex_nor;

// The player sets these too.
float g_fTime;
float4x4 g_mWorld, g_mWorldInv;
float4 vLightInv, vEyePos;

// The light only grazes the ground. Raised by this much, it reaches the level parts too.
static const float kLift = 0.6;

#define TILED(source) sampler_state { \
  Texture = <source>; MinFilter = Linear; MagFilter = Linear; MipFilter = Linear; AddressU = Wrap; AddressV = Wrap; }

sampler Decal = TILED(g_txScene);
sampler Normals = TILED(g_tex_nor);

float4 Place(float4 position : POSITION, inout float2 uv : TEXCOORD0) : POSITION {
  return mul(position, g_mWorldViewProjection);
}

float4 Shade(float2 uv : TEXCOORD0) : COLOR {
  float3 normal = normalize(tex2D(Normals, uv).rgb * 2 - 1);
  float3 toLight = normalize(float3(vLightDir.xy, kLift - vLightDir.z));
  return float4(tex2D(Decal, uv).rgb * (saturate(dot(normal, toLight)) - vLightDir.w), 1);
}

technique RenderScene {
  pass {
    VertexShader = compile vs_2_0 Place();
    PixelShader = compile ps_2_0 Shade();
  }
}
