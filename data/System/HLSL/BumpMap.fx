// Render mode 6: lighting for each pixel from a normal map, whose red runs along u and whose green along v.

float4x4 mWVP;
float4 vLightDir;  // towards the light, in the model's space; w is the light's share, and the rest is ambient
float4 vEyePos;
texture NormalMap;

static const float kGloss = 32;
static const float kShine = 0.25;

sampler Decal : register(s0);  // the group's texture
sampler Normals : register(s1) = sampler_state {
  Texture = <NormalMap>;
  MinFilter = Linear;
  MagFilter = Linear;
  MipFilter = Linear;
  AddressU = Wrap;
  AddressV = Wrap;
};

// The directions are in the space of the normal map.
struct Surface {
  float2 uv : TEXCOORD0;
  float3 toLight : TEXCOORD1;
  float3 toEye : TEXCOORD2;
};

float4 Place(float4 position : POSITION, float3 normal : NORMAL, float3 tangent : TANGENT, float2 uv : TEXCOORD0,
             out Surface surface) : POSITION {
  // The tangent is the face's normal turned about y: it leans out of the surface, and on a level face all the way.
  normal = normalize(normal);
  tangent -= normal * dot(tangent, normal);
  tangent = length(tangent) > 0.001 ? normalize(tangent) : float3(1, 0, 0);
  float3x3 frame = float3x3(tangent, cross(normal, tangent), normal);

  surface.uv = uv;
  surface.toLight = mul(frame, vLightDir.xyz);
  surface.toEye = mul(frame, vEyePos.xyz - position.xyz);
  return mul(position, mWVP);
}

float3 NormalAt(float2 uv) {
  float3 texel = tex2D(Normals, uv).rgb;
  // White is no unit vector: it is what a group without a normal map reads.
  return all(texel > 0.99) ? float3(0, 0, 1) : normalize(texel * 2 - 1);
}

float4 Shade(Surface surface) : COLOR {
  float3 normal = NormalAt(surface.uv);
  float3 toLight = normalize(surface.toLight);
  float3 halfway = normalize(toLight + normalize(surface.toEye));
  float4 light = lit(dot(normal, toLight), dot(normal, halfway), kGloss);
  float4 color = tex2D(Decal, surface.uv);
  color.rgb = color.rgb * lerp(1, light.y, vLightDir.w) + kShine * light.z;
  return color;
}

technique BumpMapDraw {
  pass {
    VertexShader = compile vs_2_0 Place();
    PixelShader = compile ps_2_0 Shade();
  }
}
