/*
 * Keeps the current draw colour, alpha and depth, and turns colours with a separate alpha into
 * packed values with alpha in the top byte. Colour and alpha share one word, so each setter masks
 * out its own bits and preserves the other's. Quad corner colours come from two static blocks, one
 * reserved for white so that repeated white draws need no refill.
 */
#include "graphics/draw_state.h"

#include <cmath>

#include "core/game_data_flags.h"
#include "graphics/device.h"

float GR_DrawDepth = 0.0f;
bool threeDMode = false;
bool spriteCullingOff = false;
bool cornerIdEnabled = false;

namespace {

uint32_t drawColour = 0xFF000000u;

struct QuadColourBlock {
    float alpha;
    uint32_t equal[4];
    uint32_t cornerCoded[4];
};

// Must equal what FillBlock would produce for white at alpha 1, because GR_QuadColours returns it
// unfilled while the alpha stays there.
QuadColourBlock whiteBlock = {1.0f,
                              {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu},
                              {0xFFFEFFFEu, 0xFFFEFFFFu, 0xFFFFFFFEu, 0xFFFFFFFFu}};
QuadColourBlock otherBlock = {};

void FillBlock(QuadColourBlock& block, uint32_t colour, float alpha) {
    uint32_t b = GR_ColourWithAlpha(colour, alpha);
    block.alpha = alpha;
    for (uint32_t& e : block.equal) e = b;
    // Clears the lowest bit of red and of blue, which then carry the corner number 0 to 3: its low
    // bit in red, its high bit in blue.
    uint32_t c = b & ~0x10001u;
    block.cornerCoded[0] = c;
    block.cornerCoded[1] = c | 1u;
    block.cornerCoded[2] = c | 0x10000u;
    block.cornerCoded[3] = c | 0x10001u;
}

}  // namespace

void GR_SetDepth(float depth) {
    if (LayerModeEnabled || threeDMode) {
        float d = depth < -16000.0f ? -16000.0f : depth;
        GR_DrawDepth = d > 16000.0f ? 16000.0f : d;
    } else {
        GR_DrawDepth = 0.0f;
    }
}

void GR_SetDrawColour(uint32_t colour) { drawColour = (colour & 0xFFFFFFu) | (drawColour & 0xFF000000u); }

void GR_SetDrawAlpha(float alpha) {
    // The fraction is cut off: alpha 0.5 gives 127.5, stored as 127, and GR_GetDrawAlpha then
    // returns about 0.498.
    uint32_t byte = static_cast<uint32_t>(GR_ClampAlpha(alpha) * 255.0f);
    drawColour = (drawColour & 0xFFFFFFu) | (byte << 24);
}

uint32_t GR_GetDrawColour() { return drawColour; }

float GR_GetDrawAlpha() { return static_cast<float>(drawColour >> 24) / 255.0f; }

uint32_t GR_ColourWithAlpha(uint32_t colour, float alpha) {
    float scaled = alpha * 255.0f;
    uint32_t byte;
    // Written as a negated test so that not a number, which fails every comparison, gives 0 along
    // with negatives. Range checks precede the cast because converting an out-of-range float to an
    // integer is undefined.
    if (!(scaled >= 0.0f)) {
        byte = 0;
    } else if (scaled >= 256.0f) {
        byte = 0xFF;
    } else {
        byte = static_cast<uint32_t>(scaled);
        if (byte > 255) byte = 255;
    }
    return (byte << 24) | (colour & 0xFFFFFFu);
}

const uint32_t* GR_QuadColours(uint32_t colour, float alpha) {
    // Clamped first, so that the cached white block is compared with (and refilled for) a number.
    alpha = GR_ClampAlpha(alpha);
    // The result points into static storage, so a later call can overwrite the colours; use or
    // copy them before asking again.
    QuadColourBlock* block;
    if (colour == 0xFFFFFFu) {
        block = &whiteBlock;
        if (std::fabs(alpha - block->alpha) > 9.9999997e-05f) FillBlock(*block, colour, alpha);
    } else {
        block = &otherBlock;
        FillBlock(*block, colour, alpha);
    }
    return cornerIdEnabled ? block->cornerCoded : block->equal;
}

uint32_t Colour_Merge(uint32_t colour1, uint32_t colour2, float amount) {
    uint32_t merged = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const auto a = static_cast<float>((colour1 >> shift) & 0xFF), b = static_cast<float>((colour2 >> shift) & 0xFF);
        // An amount outside 0..1 can wrap a channel: 0 to 255 at amount 2 gives 510, or 0x1FE, of
        // which 0xFE is kept.
        const float value = std::nearbyint(a * (1.0f - amount) + b * amount);
        // Only the low bits count; a value beyond any integer (or not a number) keeps none.
        const int64_t channel = std::fabs(value) < 1.0e18f ? static_cast<int64_t>(value) : 0;
        merged |= (static_cast<uint32_t>(channel) & 0xFFu) << shift;
    }
    return merged;
}
