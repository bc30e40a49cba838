// The render-state shadow: drawing code sets numbered render and sampler states here; a state whose requested value
// differs from the value last handed to the state manager is dirty. The batcher ends a batch while anything is dirty
// and hands the dirty states on after every flush. Also the GPU state stack and the legacy state setters.
#pragma once

#include <cstdint>

constexpr int kRenderStateCount = 36;
constexpr int kSamplerStageCount = 8;
constexpr int kSamplerStatesPerStage = 10;
constexpr int kSamplerStateCount = kSamplerStageCount * kSamplerStatesPerStage;
constexpr int kGpuStateStackSize = 32;

// Render-state numbers used by name in the graphics layer.
enum RenderStateIndex : int {
    kRS_DepthTest = 1,
    kRS_FillMode = 2,
    kRS_Shading = 3,
    kRS_DepthWrite = 4,
    kRS_AlphaTest = 5,
    kRS_SourceBlend = 6,
    kRS_DestBlend = 7,
    kRS_CullMode = 8,
    kRS_DepthFunc = 9,
    kRS_AlphaRef = 10,
    kRS_AlphaFunc = 11,
    kRS_BlendEnable = 12,
    kRS_FogEnable = 13,
    kRS_FogColour = 15,
    kRS_FogTableMode = 16,
    kRS_FogStart = 17,
    kRS_FogEnd = 18,
    kRS_Lighting = 21,
    kRS_ColourWriteMask = 24,
    kRS_StencilEnable = 25,
    kRS_StencilPass = 28,
    kRS_StencilFunc = 29,
    kRS_StencilRef = 30,
    kRS_SourceAlphaBlend = 34,
    kRS_DestAlphaBlend = 35,
};

// Sampler-state numbers within a stage.
enum SamplerStateIndex : int {
    kSS_MagFilter = 0,
    kSS_MinFilter = 1,
    kSS_AddressU = 2,
    kSS_AddressV = 3,
    kSS_MipFilter = 4,
    kSS_MinLod = 5,
    kSS_MaxLod = 6,
    kSS_LodBias = 7,
    kSS_MaxAnisotropy = 8,
    kSS_MipMode = 9,
};

struct RenderStateShadow {
    uint64_t renderDirty;      // bit i: render state i
    uint64_t samplerDirty[2];  // bit i of the pair: sampler state i (stage x 10 + index), each its own bit
    uint32_t appliedRender[kRenderStateCount];
    uint32_t requestedRender[kRenderStateCount];
    uint32_t appliedSampler[kSamplerStateCount];
    uint32_t requestedSampler[kSamplerStateCount];
    bool anyDirty;
    struct Entry {
        uint32_t render[kRenderStateCount];
        uint32_t sampler[kSamplerStateCount];
    } stack[kGpuStateStackSize];
    int32_t stackDepth;
};

extern RenderStateShadow renderStates;

// Flags kept beside the shadow.
struct RenderStateFlags {
    bool perspective = true;
    bool depthTest = true;
    bool fog = false;
    uint32_t fogColour = 0;
    float fogStart = 0.0f;
    float fogEnd = 1.0f;
    bool interpolation[kSamplerStageCount] = {true, true, true, true, true, true, true, true};
    bool repeat[kSamplerStageCount] = {};
    bool startupInterpolation = false;
};

extern RenderStateFlags renderStateFlags;

void StateManager_SetRenderState(int index, uint32_t value);
void StateManager_SetSamplerState(int stage, int index, uint32_t value);
void StateManager_SetRenderStateFloat(int index, float value);
uint32_t StateManager_GetRenderState(int index);
uint32_t StateManager_GetSamplerState(int stage, int index);
uint32_t StateManager_GetAppliedSamplerState(int stage, int index);

void StateManager_PushState();
void StateManager_PopState();
void StateManager_ResetShadow();
// Hand the dirty states to the state manager (end of every batch flush), or every state (frame start, resets).
void StateManager_ApplyChanges();
void StateManager_ApplyAll();

// Legacy setters behind the drawing and 3D built-ins.
void GR_SetAlphaTest(bool flag);
void GR_SetAlphaTestRef(int32_t reference);
void GR_SetBlendMode(int32_t mode);
void GR_SetBlendModeExt(int32_t source, int32_t destination);
void GR_SetColourWriteEnable(bool red, bool green, bool blue, bool alpha);
void GR_SetCulling(bool flag);
void GR_SetFog(bool enable, uint32_t colour, int32_t start, int32_t end);
void GR_SetLighting(bool flag);
void GR_SetPerspective(bool flag);
void GR_SetShading(bool flag);
void GR_SetTextureBlending(bool flag);
void GR_SetTextureInterpolation(bool flag);
void GR_SetTextureInterpolationExt(int32_t stage, bool flag);
void GR_SetTextureRepeat(bool flag);
void GR_SetTextureRepeatExt(int32_t stage, bool flag);
void GR_SetZWriteEnable(bool flag);
void GR_SetZTest(bool flag);
void GR_SetDefaultStates();

// Accessors behind the drawing built-ins.
bool GR_GetAlphaTestEnable();
int32_t GR_GetAlphaTestRef();
bool GR_GetTextureInterpolation();
bool GR_GetTextureRepeat();
