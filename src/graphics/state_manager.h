// The pipeline-state manager: its own copy of every value the built-in shaders' pipeline state is built from,
// grouped into parts with a dirty bit each. The render-state shadow hands changed states to it; each draw flushes
// it, which rebuilds and binds only the dirty parts.
#pragma once

#include <cstdint>

// Dirty bits.
enum StateManagerPart : uint32_t {
    kSM_Matrices = 1u << 0,
    kSM_Blend = 1u << 1,
    kSM_DepthStencil = 1u << 2,
    kSM_Rasterizer = 1u << 3,
    kSM_SamplerStage0 = 1u << 4,  // stage s is bit 4 + s
    kSM_PixelMaterial = 1u << 12,
    kSM_VertexMaterial = 1u << 13,
    kSM_Lights = 1u << 14,
    kSM_StateParts = 0x3FFEu,  // bits 1 to 13
    kSM_AllSamplers = 0xFF0u,
    kSM_ConstantParts = kSM_Matrices | kSM_PixelMaterial | kSM_VertexMaterial | kSM_Lights,
};

struct PipelineValues {
    uint32_t sourceBlend, destBlend, sourceAlphaBlend, destAlphaBlend;
    uint32_t reserved[3];
    uint32_t colourWriteMask;
    bool blendEnable;
    bool depthEnable;
    uint32_t depthFunc;
    bool depthWrite;
    bool lighting;
    uint32_t cullMode;
    uint32_t fillMode;
    uint32_t magFilter[8], minFilter[8], mipFilter[8], addressU[8], addressV[8];
    float minLod[8], maxLod[8], lodBias[8];
    uint32_t maxAnisotropy[8];
    bool alphaTest;
    uint32_t alphaRef;
    bool fogEnable;
    uint32_t fogColour;
    float fogStart, fogEnd;
    bool stencilEnable;
    uint32_t stencilRef, stencilReadMask, stencilWriteMask, stencilFunc, stencilFail, stencilDepthFail,
        stencilPass;
};

// Constant-buffer contents of the built-in shaders.
struct MatrixConstants {
    float worldmat[16];
    float worldviewmat[16];
    float worldviewprojmat[16];
};
struct VertexMaterialConstants {
    int32_t lightingenable;
    int32_t fogenable;
    float fogstart;
    float rcpfogrange;
};
struct LightRecord {
    float posdir[3];
    float range;
    float diffusecol[4];
};
struct LightConstants {
    float ambientcol[4];
    LightRecord m_dirlights[8];
    LightRecord m_pointlights[8];
};
struct PixelMaterialConstants {
    int32_t fogenable;
    int32_t alphatestenable;
    float alpharef;
    float pad;
    float fogcol[4];  // rgb used
};

class StateManagerM {
public:
    StateManagerM();

    uint32_t flags;
    PipelineValues values;
    PipelineValues saved;
    // Quick-reading copies kept outside the block.
    bool lighting;
    bool fogEnable;
    bool depthEnable;
    uint32_t cullMode;

    void Flush(bool updateConstants);
    void UpdateMatrices(MatrixConstants& out) const;
    void UpdateVertexMaterial(VertexMaterialConstants& out) const;
    void UpdateLights(LightConstants& out) const;
    void UpdatePixelMaterial(PixelMaterialConstants& out) const;
    // Releases the device objects; everything is created again at the next draw.
    void ReleaseAll();
};

extern StateManagerM stateManager;

void StateManager_SetState(int index, uint32_t value);
void StateManager_SetSampler(int stage, int type, uint32_t value);
void StateManager_SetDefaults();
void StateManager_SaveBlock();
void StateManager_RestoreBlock();
void StateManager_MarkAllDirty();

// The light table the lit shader's constants come from.
struct LightTableEntry {
    float colour[4];
    float vector[3];
    float range;
    int32_t type;  // 0 directional, 1 point
    bool enabled;
};
struct LightTableData {
    float ambientColour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    LightTableEntry lights[8] = {};
};
extern LightTableData LightTable;
