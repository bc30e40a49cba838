/*
 * Keeps a shadow of the device's render and sampler states so that only real changes are sent.
 * Setters write the requested value and mark a dirty bit when it differs from the applied one;
 * StateManager_ApplyChanges then walks the bits, sends those states and copies requested to
 * applied. The GR_ functions translate drawing settings into state words, some also recording them
 * in renderStateFlags, from which GR_SetDefaultStates rebuilds part of the state.
 * StateManager_ResetShadow fills the shadow with defaults and marks everything dirty, so the next
 * apply sends the full set.
 */
#include "graphics/render_state.h"

#include <bit>
#include <cstring>

#include "core/console.h"
#include "graphics/batcher.h"
#include "graphics/device.h"
#include "graphics/draw_state.h"
#include "graphics/state_manager.h"
#include "graphics/texture_object.h"

RenderStateShadow renderStates;
// Settings as the program asked for them, kept beside the state words because some have no word of
// their own and others, such as the depth test, are combined with a further condition before they
// become one.
RenderStateFlags renderStateFlags;

namespace {

// State words are all uint32_t, so a float travels as its bit pattern: 1.0f is stored as
// 0x3F800000, not as 1.
constexpr uint32_t FloatBits(float f) { return std::bit_cast<uint32_t>(f); }

// The position in the table is the state number, so an entry inserted or dropped in the middle
// shifts every default after it.
constexpr uint32_t kRenderDefaults[kRenderStateCount] = {
    0,                  // 0 not used
    0,                  // 1 depth test
    3,                  // 2 fill mode
    2,                  // 3 shading
    1,                  // 4 depth write
    0,                  // 5 alpha test
    5,                  // 6 source blend
    6,                  // 7 destination blend
    0,                  // 8 cull mode
    4,                  // 9 depth comparison
    0,                  // 10 alpha reference
    5,                  // 11 alpha comparison
    1,                  // 12 blend enable
    0,                  // 13 fog enable
    0,                  // 14 not used
    0,                  // 15 fog colour
    1,                  // 16 fog table mode
    FloatBits(0.0f),    // 17 fog start
    FloatBits(1.0f),    // 18 fog end
    0,                  // 19 not used
    0,                  // 20 fog vertex mode
    0,                  // 21 lighting
    0,                  // 22 not used
    3,                  // 23 fog range mode
    15,                 // 24 colour write mask
    0,                  // 25 stencil enable
    1,                  // 26 stencil fail
    1,                  // 27 stencil depth fail
    1,                  // 28 stencil pass
    8,                  // 29 stencil comparison
    0,                  // 30 stencil reference
    0xFFFFFFFFu,        // 31 stencil read mask
    0xFFFFFFFFu,        // 32 stencil write mask
    0,                  // 33 separate alpha blending
    5,                  // 34 source alpha blend
    6,                  // 35 destination alpha blend
};

// The defaults of a single stage, in sampler state order; StateManager_ResetShadow copies them to
// each stage.
constexpr uint32_t kSamplerDefaults[kSamplerStatesPerStage] = {
    1, 1, 0, 0, 1, FloatBits(0.0f), FloatBits(16.0f), FloatBits(0.0f), 16, 2,
};

void UpdateAnyDirty() {
    // One flag sums up the three dirty words, so a reader need not test each of them.
    renderStates.anyDirty =
        (renderStates.renderDirty | renderStates.samplerDirty[0] | renderStates.samplerDirty[1]) != 0;
}

void SetRequested(uint32_t& requested, uint32_t applied, uint64_t& dirtyWord, uint64_t bit, uint32_t value) {
    // Asking again for the same value leaves the dirty bit as it is, so a bit forced on by
    // StateManager_ResetShadow survives a repeated request.
    if (requested == value) return;
    requested = value;
    // A change that is undone before the next apply costs no device call: with 5 applied,
    // requesting 2 sets the bit and requesting 5 again clears it.
    if (value == applied) {
        dirtyWord &= ~bit;
    } else {
        dirtyWord |= bit;
    }
    UpdateAnyDirty();
}

}  // namespace

void StateManager_SetRenderState(int index, uint32_t value) {
    // The index must lie from 0 to kRenderStateCount - 1: it serves as array position and as shift
    // count. The getters below do check theirs and answer 0 outside the range.
    SetRequested(renderStates.requestedRender[index], renderStates.appliedRender[index], renderStates.renderDirty,
                 uint64_t{1} << index, value);
}

void StateManager_SetRenderStateFloat(int index, float value) { StateManager_SetRenderState(index, FloatBits(value)); }

void StateManager_SetSamplerState(int stage, int index, uint32_t value) {
    // Stages lie one after another in a flat array whose dirty bits span two 64-bit words. n >> 6
    // picks the word and n & 63 the bit, so n = 73 is bit 9 of word 1.
    int n = stage * kSamplerStatesPerStage + index;
    SetRequested(renderStates.requestedSampler[n], renderStates.appliedSampler[n], renderStates.samplerDirty[n >> 6],
                 uint64_t{1} << (n & 63), value);
}

uint32_t StateManager_GetRenderState(int index) {
    if (index < 0 || index >= kRenderStateCount) return 0;
    // The requested value, which the device may not have received yet.
    return renderStates.requestedRender[index];
}

uint32_t StateManager_GetSamplerState(int stage, int index) {
    if (stage < 0 || stage >= kSamplerStageCount || index < 0 || index >= kSamplerStatesPerStage) return 0;
    return renderStates.requestedSampler[stage * kSamplerStatesPerStage + index];
}

uint32_t StateManager_GetAppliedSamplerState(int stage, int index) {
    if (stage < 0 || stage >= kSamplerStageCount || index < 0 || index >= kSamplerStatesPerStage) return 0;
    // Unlike StateManager_GetSamplerState, this ignores requests still waiting for
    // StateManager_ApplyChanges.
    return renderStates.appliedSampler[stage * kSamplerStatesPerStage + index];
}

void StateManager_PushState() {
    // A push on a full stack saves nothing, so the pop meant for it would take the entry below.
    if (renderStates.stackDepth == kGpuStateStackSize) {
        debugOutputConsole.Output("GPU state stack has run out of space\n");
        return;
    }
    RenderStateShadow::Entry& entry = renderStates.stack[renderStates.stackDepth++];
    // Requested values are saved rather than applied ones, so changes still pending at the push
    // are part of the entry. renderStateFlags is not saved.
    std::memcpy(entry.render, renderStates.requestedRender, sizeof entry.render);
    std::memcpy(entry.sampler, renderStates.requestedSampler, sizeof entry.sampler);
}

void StateManager_PopState() {
    // An empty stack leaves every state as it is: restoring a never-pushed entry would zero them all and nothing
    // would draw afterwards.
    if (renderStates.stackDepth == 0) {
        debugOutputConsole.Output("Attempting to drop below bottom of GPU state stack\n");
        return;
    }
    const RenderStateShadow::Entry& entry = renderStates.stack[--renderStates.stackDepth];
    // Restoring through the setters updates the dirty bits, so only states that differ from the
    // applied ones are sent later.
    for (int i = 0; i < kRenderStateCount; ++i) StateManager_SetRenderState(i, entry.render[i]);
    for (int i = 0; i < kSamplerStateCount; ++i) {
        StateManager_SetSamplerState(i / kSamplerStatesPerStage, i % kSamplerStatesPerStage, entry.sampler[i]);
    }
}

void StateManager_ResetShadow() {
    renderStateFlags.perspective = true;
    renderStateFlags.depthTest = true;
    for (int i = 0; i < kSamplerStageCount; ++i) {
        renderStateFlags.interpolation[i] = true;
        renderStateFlags.repeat[i] = false;
    }
    renderStateFlags.fog = false;
    renderStateFlags.fogColour = 0;
    renderStateFlags.fogStart = 0.0f;
    renderStateFlags.fogEnd = 1.0f;

    // The low kRenderStateCount bits set, one per state. The mask works only while the count stays
    // below 64.
    renderStates.renderDirty = (uint64_t{1} << kRenderStateCount) - 1;
    renderStates.samplerDirty[0] = ~uint64_t{0};
    // The second word covers just the states past the first 64; a count of 80 would give 0xFFFF.
    // Surplus bits would make StateManager_ApplyChanges index beyond the sampler arrays.
    renderStates.samplerDirty[1] = (uint64_t{1} << (kSamplerStateCount - 64)) - 1;
    std::memcpy(renderStates.appliedRender, kRenderDefaults, sizeof kRenderDefaults);
    // Requested and applied now agree, yet all bits stay dirty: the shadow does not know what the
    // device holds, so the defaults have to be sent once.
    std::memcpy(renderStates.requestedRender, kRenderDefaults, sizeof kRenderDefaults);
    for (int stage = 0; stage < kSamplerStageCount; ++stage) {
        std::memcpy(&renderStates.appliedSampler[stage * kSamplerStatesPerStage], kSamplerDefaults,
                    sizeof kSamplerDefaults);
    }
    std::memcpy(renderStates.requestedSampler, renderStates.appliedSampler, sizeof renderStates.requestedSampler);
    renderStates.anyDirty = true;
    renderStates.stackDepth = 0;
}

void StateManager_ApplyChanges() {
    // Each round handles the lowest set bit, and dirty & (dirty - 1) removes it: 0b1010 gives
    // state 1, then state 3. The loop condition also keeps zero away from __builtin_ctzll, whose
    // result is undefined for it.
    for (uint64_t dirty = renderStates.renderDirty; dirty != 0; dirty &= dirty - 1) {
        int i = __builtin_ctzll(dirty);
        StateManager_SetState(i, renderStates.requestedRender[i]);
        renderStates.appliedRender[i] = renderStates.requestedRender[i];
    }
    for (int word = 0; word < 2; ++word) {
        for (uint64_t dirty = renderStates.samplerDirty[word]; dirty != 0; dirty &= dirty - 1) {
            // Reverses the flattening of StateManager_SetSamplerState: bit 9 of word 1 is i = 73,
            // which the division and remainder split into stage and state.
            int i = word * 64 + __builtin_ctzll(dirty);
            StateManager_SetSampler(i / kSamplerStatesPerStage, i % kSamplerStatesPerStage,
                                    renderStates.requestedSampler[i]);
            renderStates.appliedSampler[i] = renderStates.requestedSampler[i];
        }
    }
    renderStates.renderDirty = 0;
    renderStates.samplerDirty[0] = renderStates.samplerDirty[1] = 0;
    renderStates.anyDirty = false;
}

void StateManager_ApplyAll() {
    renderStates.renderDirty = (uint64_t{1} << kRenderStateCount) - 1;
    // Forces only the first stage's samplers. Those of later stages go out only if they were
    // already dirty, because the bits are added to the word and not assigned.
    renderStates.samplerDirty[0] |= (uint64_t{1} << kSamplerStatesPerStage) - 1;
    StateManager_ApplyChanges();
}

void GR_SetAlphaTest(bool flag) {
    // Without a device the request is dropped, not remembered for later.
    if (GR_DeviceExists()) StateManager_SetRenderState(kRS_AlphaTest, flag ? 1 : 0);
}

void GR_SetAlphaTestRef(int32_t reference) {
    StateManager_SetRenderState(kRS_AlphaRef, static_cast<uint32_t>(reference));
}

void GR_SetBlendMode(int32_t mode) {
    // The pair 5 and 6 matches the blend entries of kRenderDefaults and holds for mode 0 and any
    // unlisted mode. Modes 1 and 2 change only the destination; mode 3 changes both.
    uint32_t source = 5, destination = 6;
    switch (mode) {
        case 1: destination = 2; break;
        case 2: destination = 4; break;
        case 3: source = 1, destination = 4; break;
        default: break;
    }
    GR_SetBlendModeExt(static_cast<int32_t>(source), static_cast<int32_t>(destination));
}

void GR_SetBlendModeExt(int32_t source, int32_t destination) {
    StateManager_SetRenderState(kRS_SourceBlend, static_cast<uint32_t>(source));
    // The alpha factors follow the colour factors, so code that wants different ones has to set
    // them after this call.
    StateManager_SetRenderState(kRS_SourceAlphaBlend, static_cast<uint32_t>(source));
    StateManager_SetRenderState(kRS_DestBlend, static_cast<uint32_t>(destination));
    StateManager_SetRenderState(kRS_DestAlphaBlend, static_cast<uint32_t>(destination));
}

void GR_SetColourWriteEnable(bool red, bool green, bool blue, bool alpha) {
    // One bit per channel: red and alpha alone give 1 + 8 = 9, and all four give 15, the default
    // mask.
    StateManager_SetRenderState(kRS_ColourWriteMask, (red ? 1u : 0u) | (green ? 2u : 0u) | (blue ? 4u : 0u) |
                                                         (alpha ? 8u : 0u));
}

void GR_SetCulling(bool flag) { StateManager_SetRenderState(kRS_CullMode, flag ? 2 : 0); }

void GR_SetFog(bool enable, uint32_t colour, int32_t start, int32_t end) {
    renderStateFlags.fog = enable;
    // The colour's own top byte is discarded and replaced by 0xFF.
    renderStateFlags.fogColour = (colour & 0xFFFFFFu) | 0xFF000000u;
    // Distances are cut to 16 signed bits before they become floats, so 40000 turns into -25536.
    // Values from -32768 to 32767 pass unchanged, which lets GR_SetDefaultStates feed the stored
    // floats back without loss.
    renderStateFlags.fogStart = static_cast<float>(static_cast<int16_t>(start));
    renderStateFlags.fogEnd = static_cast<float>(static_cast<int16_t>(end));
    if (enable) {
        StateManager_SetRenderState(kRS_FogEnable, 1);
        StateManager_SetRenderState(kRS_FogTableMode, 3);
        StateManager_SetRenderState(kRS_FogColour, renderStateFlags.fogColour);
        StateManager_SetRenderStateFloat(kRS_FogStart, renderStateFlags.fogStart);
        StateManager_SetRenderStateFloat(kRS_FogEnd, renderStateFlags.fogEnd);
    } else {
        // Only the enable word changes; the other fog words keep their last request, while the new
        // colour and distances are held in renderStateFlags.
        StateManager_SetRenderState(kRS_FogEnable, 0);
    }
}

void GR_SetLighting(bool flag) { StateManager_SetRenderState(kRS_Lighting, flag ? 1 : 0); }

// No state word changes here, so nothing becomes dirty.
void GR_SetPerspective(bool flag) { renderStateFlags.perspective = flag; }

void GR_SetShading(bool flag) { StateManager_SetRenderState(kRS_Shading, flag ? 2 : 1); }

void GR_SetTextureBlending(bool) { GR_Batch_Flush(); }

void GR_SetTextureInterpolation(bool flag) {
    for (int stage = 0; stage < kSamplerStageCount; ++stage) GR_SetTextureInterpolationExt(stage, flag);
}

void GR_SetTextureInterpolationExt(int32_t stage, bool flag) {
    if (stage < 0 || stage >= kSamplerStageCount) return;
    renderStateFlags.interpolation[stage] = flag;
    // Both filters move together; a stage out of range has already returned without touching the
    // flag.
    StateManager_SetSamplerState(stage, kSS_MagFilter, flag ? 1 : 0);
    StateManager_SetSamplerState(stage, kSS_MinFilter, flag ? 1 : 0);
}

void GR_SetTextureRepeat(bool flag) {
    for (int stage = 0; stage < kSamplerStageCount; ++stage) GR_SetTextureRepeatExt(stage, flag);
}

void GR_SetTextureRepeatExt(int32_t stage, bool flag) {
    if (stage < 0 || stage >= kSamplerStageCount) return;
    renderStateFlags.repeat[stage] = flag;
    // The word runs opposite to the flag: repeating is 0 and not repeating is 1, for both
    // directions.
    StateManager_SetSamplerState(stage, kSS_AddressU, flag ? 0 : 1);
    StateManager_SetSamplerState(stage, kSS_AddressV, flag ? 0 : 1);
}

void GR_SetZWriteEnable(bool flag) { StateManager_SetRenderState(kRS_DepthWrite, flag ? 1 : 0); }

void GR_SetZTest(bool flag) {
    // The plain wish is stored apart from threeDMode. With threeDMode off the state is 0 even for
    // true, and GR_SetDefaultStates can combine the two again after the mode has changed.
    renderStateFlags.depthTest = flag;
    StateManager_SetRenderState(kRS_DepthTest, (threeDMode && flag) ? 1 : 0);
}

void GR_SetDefaultStates() {
    if (!GR_DeviceExists()) return;
    // The defaults come first, so that the settings requested below override them.
    StateManager_SetDefaults();
    StateManager_SetRenderState(kRS_BlendEnable, 1);
    StateManager_SetRenderState(kRS_DepthTest, (threeDMode && renderStateFlags.depthTest) ? 1 : 0);
    GR_SetFog(renderStateFlags.fog, renderStateFlags.fogColour, static_cast<int32_t>(renderStateFlags.fogStart),
              static_cast<int32_t>(renderStateFlags.fogEnd));
    GR_SetTexture(0, nullptr);
    // Uses the startup setting, not the current one, so any per-stage interpolation chosen since
    // is overwritten.
    GR_SetTextureInterpolation(renderStateFlags.startupInterpolation);
    GR_Batch_Flush();
    // Stage 0's repeat flag is spread to all stages, replacing individual choices.
    GR_SetTextureRepeat(renderStateFlags.repeat[0]);
    // Sends the render states at once, including those whose requested value already matches the
    // shadow.
    StateManager_ApplyAll();
}

// Answers from the request, so a change is visible before it has been applied.
bool GR_GetAlphaTestEnable() { return renderStates.requestedRender[kRS_AlphaTest] != 0; }

int32_t GR_GetAlphaTestRef() { return static_cast<int32_t>(renderStates.requestedRender[kRS_AlphaRef]); }

// Stage 0 speaks for all stages, although GR_SetTextureInterpolationExt can make them differ.
bool GR_GetTextureInterpolation() { return renderStateFlags.interpolation[0]; }

bool GR_GetTextureRepeat() { return renderStateFlags.repeat[0]; }
