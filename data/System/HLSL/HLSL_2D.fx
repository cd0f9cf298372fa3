// The last step of the shader pipeline: copies its picture, which is on stage 0, to the window.

float g_fTime;

sampler Picture : register(s0) = sampler_state {
  MinFilter = Linear;
  MagFilter = Linear;
  AddressU = Clamp;
  AddressV = Clamp;
};

float4 Copy(float2 uv : TEXCOORD0) : COLOR { return float4(tex2D(Picture, uv).rgb, 1); }

technique Present {
  pass {
    AlphaBlendEnable = false;
    PixelShader = compile ps_2_0 Copy();
  }
}
