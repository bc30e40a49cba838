/*
 * Keeps one set of pipeline values on the CPU and sends the changed groups to the GL pipeline. The
 * setters write into the global manager's values and raise the dirty bit of the group each value
 * belongs to; Flush then uploads constants, applies state and clears the bits it has served.
 * Matrices and lights are fetched at flush time, so whoever changes those has to raise their bits
 * too. Lighting, fog, depth test and cull mode have a second copy beside the block, and both must
 * be written together.
 */
#include "graphics/state_manager.h"

#include <bit>
#include <cfloat>
#include <cstring>

#include "core/game_data_flags.h"
#include "graphics/batcher.h"
#include "graphics/device.h"
#include "graphics/gl/gl_pipeline.h"
#include "graphics/matrix.h"
#include "graphics/texture_object.h"

StateManagerM stateManager;
LightTableData LightTable;

namespace {

// Value-initialisation zeroes the reserved words as well, so no field is indeterminate. These
// values differ from StateManager_SetDefaults: blending starts on and depth testing off here, the
// reverse there.
PipelineValues InitialValues() {
    PipelineValues v{};
    v.sourceBlend = 5, v.destBlend = 6, v.sourceAlphaBlend = 5, v.destAlphaBlend = 6;
    v.colourWriteMask = 15;
    v.blendEnable = true;
    v.depthEnable = false;
    v.depthFunc = 4;
    v.depthWrite = false;
    v.lighting = true;
    v.cullMode = 2;
    v.fillMode = 3;
    for (int s = 0; s < 8; ++s) {
        v.magFilter[s] = v.minFilter[s] = v.mipFilter[s] = 1;
        v.addressU[s] = v.addressV[s] = 1;
        v.minLod[s] = 0.0f;
        v.maxLod[s] = FLT_MAX;
        v.lodBias[s] = 0.0f;
        v.maxAnisotropy[s] = 1;
    }
    v.alphaTest = false;
    v.alphaRef = 0;
    v.fogEnable = false;
    v.fogColour = 0xFFFFFFFFu;
    v.fogStart = 0.0f;
    v.fogEnd = 1.0f;
    v.stencilEnable = false;
    v.stencilRef = 0;
    v.stencilReadMask = v.stencilWriteMask = 0xFFFFFFFFu;
    v.stencilFunc = 8;
    v.stencilFail = v.stencilDepthFail = v.stencilPass = 1;
    return v;
}

// Stands for an empty light slot: zero colour, a unit-length direction and a range above zero.
void SetLightFiller(LightRecord& r) {
    r.posdir[0] = 0.0f, r.posdir[1] = 1.0f, r.posdir[2] = 0.0f;
    r.range = 1.0f;
    r.diffusecol[0] = r.diffusecol[1] = r.diffusecol[2] = r.diffusecol[3] = 0.0f;
}

}  // namespace

// All bits start set, so the first Flush(true) sends each group. The initialisers read values,
// which works because the class declares it ahead of saved and the four copies; members are
// initialised in declaration order.
StateManagerM::StateManagerM()
    : flags(0xFFFFFFFFu), values(InitialValues()), saved(values), lighting(values.lighting),
      fogEnable(values.fogEnable), depthEnable(values.depthEnable), cullMode(values.cullMode) {}

// With updateConstants false, the constant buffers are left alone and their bits stay pending. For
// example, flags 3 (matrices and blend) becomes 1 after Flush(false), which applies blend; a
// following Flush(true) uploads the matrices and leaves 0.
void StateManagerM::Flush(bool updateConstants) {
    if (flags == 0) return;
    if (updateConstants) {
        if (flags & kSM_Matrices) {
            MatrixConstants c;
            UpdateMatrices(c);
            gl::Pipeline_UploadConstants(gl::ConstantSlot::Matrices, &c, sizeof c);
        }
        if (flags & kSM_VertexMaterial) {
            VertexMaterialConstants c;
            UpdateVertexMaterial(c);
            gl::Pipeline_UploadConstants(gl::ConstantSlot::VertexMaterial, &c, sizeof c);
        }
        if (flags & kSM_Lights) {
            LightConstants c;
            UpdateLights(c);
            gl::Pipeline_UploadConstants(gl::ConstantSlot::Lights, &c, sizeof c);
        }
        if (flags & kSM_PixelMaterial) {
            PixelMaterialConstants c;
            UpdatePixelMaterial(c);
            gl::Pipeline_UploadConstants(gl::ConstantSlot::PixelMaterial, &c, sizeof c);
        }
    }
    if (flags & kSM_Blend) gl::Pipeline_ApplyBlend(values);
    if (flags & kSM_DepthStencil) gl::Pipeline_ApplyDepthStencil(values);
    if (flags & kSM_Rasterizer) gl::Pipeline_ApplyRasterizer(values);
    if (flags & kSM_AllSamplers) {
        for (int stage = 0; stage < 8; ++stage) {
            // Stage 2 tests bit 6 (0x40). The bit has to be cleared inside the loop, because the
            // mask after a full flush keeps sampler bits.
            uint32_t bit = kSM_SamplerStage0 << stage;
            if (flags & bit) {
                gl::Pipeline_ApplySampler(stage, values);
                flags &= ~bit;
            }
        }
    }
    // The partial mask is 0x7001, the four constant groups. Bits above 14, set by 0xFFFFFFFF, are
    // dropped in both cases, so they can't keep the early return from working.
    flags &= updateConstants ? kSM_AllSamplers : static_cast<uint32_t>(kSM_ConstantParts);
}

// The combined matrix is multiplied here from the same world-view matrix that is copied out, so
// the buffer's matrices agree with each other.
void StateManagerM::UpdateMatrices(MatrixConstants& out) const {
    Matrix4x4 world, worldView, projection, worldViewProjection;
    GR_GetMatrix(kMatrixWorld, world);
    GR_GetMatrix(kMatrixWorldView, worldView);
    GR_GetMatrix(kMatrixProjection, projection);
    Matrix_Multiply(worldViewProjection, worldView, projection);
    std::memcpy(out.worldmat, world.m, sizeof out.worldmat);
    std::memcpy(out.worldviewmat, worldView.m, sizeof out.worldviewmat);
    std::memcpy(out.worldviewprojmat, worldViewProjection.m, sizeof out.worldviewprojmat);
}

void StateManagerM::UpdateVertexMaterial(VertexMaterialConstants& out) const {
    out.lightingenable = values.lighting ? 1 : 0;
    out.fogenable = values.fogEnable ? 1 : 0;
    out.fogstart = values.fogStart;
    float range = values.fogEnd - values.fogStart;
    // Start 100 and end 300 give 1 / 200 = 0.005. An end equal to the start would divide by zero
    // and an earlier end would flip the sign, so both give 1.
    out.rcpfogrange = range > 0.0f ? 1.0f / range : 1.0f;
}

// Light i keeps its index in both arrays: an enabled point light at 3 fills m_pointlights[3] and
// leaves the filler in m_dirlights[3]. Writing the filler first means a disabled light needs no
// further work.
void StateManagerM::UpdateLights(LightConstants& out) const {
    std::memcpy(out.ambientcol, LightTable.ambientColour, sizeof out.ambientcol);
    for (int i = 0; i < 8; ++i) {
        const LightTableEntry& light = LightTable.lights[i];
        SetLightFiller(out.m_dirlights[i]);
        SetLightFiller(out.m_pointlights[i]);
        if (!light.enabled) continue;
        LightRecord& r = light.type == 0 ? out.m_dirlights[i] : out.m_pointlights[i];
        std::memcpy(r.posdir, light.vector, sizeof r.posdir);
        r.range = light.range;
        std::memcpy(r.diffusecol, light.colour, sizeof r.diffusecol);
    }
}

void StateManagerM::UpdatePixelMaterial(PixelMaterialConstants& out) const {
    out.fogenable = values.fogEnable ? 1 : 0;
    // The lowest byte goes to the first component, so 0x0000FF gives about 1, 0, 0. The factor is
    // 1/255.
    out.fogcol[0] = static_cast<float>(values.fogColour & 0xFF) * 0.003921569f;
    out.fogcol[1] = static_cast<float>((values.fogColour >> 8) & 0xFF) * 0.003921569f;
    out.fogcol[2] = static_cast<float>((values.fogColour >> 16) & 0xFF) * 0.003921569f;
    out.fogcol[3] = 0.0f;
    out.alphatestenable = values.alphaTest ? 1 : 0;
    out.alpharef = static_cast<float>(values.alphaRef) / 255.0f;
    out.pad = 0.0f;
}

// All bits are raised because the released objects took the applied state with them.
void StateManagerM::ReleaseAll() {
    gl::Pipeline_Release();
    flags = 0xFFFFFFFFu;
}

// The new value isn't compared with the old one, so setting the same value again still marks its
// group. An index without a case changes nothing.
void StateManager_SetState(int index, uint32_t value) {
    PipelineValues& v = stateManager.values;
    uint32_t& flags = stateManager.flags;
    switch (index) {
        case 1:
            v.depthEnable = stateManager.depthEnable = value != 0;
            // Depth writes follow the depth test unless layer mode is on; then case 4 is the one
            // that changes them.
            if (!LayerModeEnabled) v.depthWrite = value != 0;
            flags |= kSM_DepthStencil;
            break;
        case 2: v.fillMode = value, flags |= kSM_Rasterizer; break;
        case 4: v.depthWrite = value != 0, flags |= kSM_DepthStencil; break;
        case 5: v.alphaTest = value != 0, flags |= kSM_PixelMaterial; break;
        case 6: v.sourceBlend = value, flags |= kSM_Blend; break;
        case 7: v.destBlend = value, flags |= kSM_Blend; break;
        case 34: v.sourceAlphaBlend = value, flags |= kSM_Blend; break;
        case 35: v.destAlphaBlend = value, flags |= kSM_Blend; break;
        case 8: v.cullMode = stateManager.cullMode = value, flags |= kSM_Rasterizer; break;
        case 9: v.depthFunc = value, flags |= kSM_DepthStencil; break;
        case 10: v.alphaRef = value, flags |= kSM_PixelMaterial; break;
        case 12: v.blendEnable = value != 0, flags |= kSM_Blend; break;
        case 13:
            v.fogEnable = stateManager.fogEnable = value != 0;
            // Both the vertex and the pixel constants carry a fog switch, so both must be rebuilt.
            flags |= kSM_PixelMaterial | kSM_VertexMaterial;
            break;
        case 15: v.fogColour = value, flags |= kSM_PixelMaterial; break;
        // The float arrives as raw bits: 0x3F800000 is 1.0, where a numeric conversion would give
        // 1065353216.
        case 17: v.fogStart = std::bit_cast<float>(value), flags |= kSM_VertexMaterial; break;
        case 18: v.fogEnd = std::bit_cast<float>(value), flags |= kSM_VertexMaterial; break;
        case 21: v.lighting = stateManager.lighting = value != 0, flags |= kSM_VertexMaterial; break;
        case 24: v.colourWriteMask = value, flags |= kSM_Blend; break;
        case 25: v.stencilEnable = value != 0, flags |= kSM_DepthStencil; break;
        case 26: v.stencilFail = value, flags |= kSM_DepthStencil; break;
        case 27: v.stencilDepthFail = value, flags |= kSM_DepthStencil; break;
        case 28: v.stencilPass = value, flags |= kSM_DepthStencil; break;
        case 29: v.stencilFunc = value, flags |= kSM_DepthStencil; break;
        case 30: v.stencilRef = value, flags |= kSM_DepthStencil; break;
        case 31: v.stencilReadMask = value, flags |= kSM_DepthStencil; break;
        case 32: v.stencilWriteMask = value, flags |= kSM_DepthStencil; break;
        default: break;
    }
}

void StateManager_SetSampler(int stage, int type, uint32_t value) {
    if (stage < 0 || stage > 7) return;
    PipelineValues& v = stateManager.values;
    switch (type) {
        case 0: v.magFilter[stage] = value; break;
        case 1: v.minFilter[stage] = value; break;
        case 2: v.addressU[stage] = value; break;
        case 3: v.addressV[stage] = value; break;
        case 4: v.mipFilter[stage] = value; break;
        case 5: v.minLod[stage] = std::bit_cast<float>(value); break;
        case 6: v.maxLod[stage] = std::bit_cast<float>(value); break;
        case 7: v.lodBias[stage] = std::bit_cast<float>(value); break;
        case 8: v.maxAnisotropy[stage] = value; break;
        default: return;
    }
    // The value is stored either way, but the stage is marked only while it has a texture.
    if (GR_GetStageTexture(stage) != nullptr) stateManager.flags |= kSM_SamplerStage0 << stage;
}

// Values not named here, such as fog and stencil, keep what they had. The raised bits leave out
// matrices and lights.
void StateManager_SetDefaults() {
    PipelineValues& v = stateManager.values;
    v.sourceBlend = 2, v.destBlend = 1, v.sourceAlphaBlend = 2, v.destAlphaBlend = 1;
    v.blendEnable = false;
    v.depthEnable = stateManager.depthEnable = true;
    v.fillMode = 3;
    v.cullMode = stateManager.cullMode = 0;
    v.lighting = stateManager.lighting = true;
    stateManager.flags |= kSM_StateParts;
}

// There is one saved block, so a second save replaces the first.
void StateManager_SaveBlock() { stateManager.saved = stateManager.values; }

void StateManager_RestoreBlock() {
    stateManager.values = stateManager.saved;
    // The copies must follow the restored block, or their readers would still see the state from
    // before it.
    stateManager.lighting = stateManager.values.lighting;
    stateManager.fogEnable = stateManager.values.fogEnable;
    stateManager.depthEnable = stateManager.values.depthEnable;
    stateManager.cullMode = stateManager.values.cullMode;
    stateManager.flags |= kSM_StateParts;
}

void StateManager_MarkAllDirty() { stateManager.flags = 0xFFFFFFFFu; }
