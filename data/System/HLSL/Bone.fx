// Render mode 5: skinning on the graphics device. The vertices have no normals, so the model is unlit, and the
// fixed function does the texturing.

float4x4 matWorld[128];  // for each bone, from the rest pose to the current one
float4x4 mViewProj;      // from the model to clip space
float fTime;

struct Vertex {
  float4 position : POSITION;
  float weight : BLENDWEIGHT;  // of the first bone; the second has the rest
  float4 bones : BLENDINDICES;
  float4 color : COLOR0;
  float2 uv : TEXCOORD0;
};

struct Skinned {
  float4 position : POSITION;
  float4 color : COLOR0;
  float2 uv : TEXCOORD0;
  float2 rampUv : TEXCOORD1;
};

// Where the toon ramp, when there is one, shows full light.
static const float2 kLitEndOfRamp = float2(0.5, 0.125);

Skinned Skin(Vertex v) {
  float4 first = mul(v.position, matWorld[(int)v.bones.x]);
  float4 second = mul(v.position, matWorld[(int)v.bones.y]);
  Skinned result;
  bool blended = v.weight > 0 && v.weight < 1;
  result.position = mul(blended ? lerp(second, first, v.weight) : first, mViewProj);
  result.color = v.color;
  result.uv = v.uv;
  result.rampUv = kLitEndOfRamp;
  return result;
}

technique BoneRender {
  pass {
    VertexShader = compile vs_2_0 Skin();
    PixelShader = NULL;
  }
}
