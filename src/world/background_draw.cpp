// Background drawing: through the page entry when the background has one, else through its whole texture slot.
#include "graphics/draw_state.h"
#include "graphics/texture_slots.h"
#include "world/background.h"

namespace {

// Callers give rotations in degrees and the drawing functions below take radians: 90 becomes about
// 1.5708.
float Radians(float degrees) { return degrees * 3.1415927f / 180.0f; }

}  // namespace

void CBackground::Draw(float x, float y) {
    if (entry != nullptr) {
        GR_TPE_Draw(entry, x, y);
    } else {
        GR_Texture_DrawSimple(texture, x, y);
    }
}

// The rotation is converted once, before the branch, so both routes turn by the same angle.
void CBackground::DrawExt(float x, float y, float xscale, float yscale, float rotation, uint32_t colour,
                          float alpha) {
    const float radians = Radians(rotation);
    if (entry != nullptr) {
        GR_TPE_DrawExt(entry, 0.0f, 0.0f, x, y, xscale, yscale, radians, colour, alpha);
    } else {
        GR_Texture_DrawExt(texture, 0.0f, 0.0f, x, y, xscale, yscale, radians, colour, alpha);
    }
}

// Stretching is an unrotated DrawExt with scales worked out from the size. A 32 by 24 background
// drawn at 64 by 12 gets the scales 2 and 0.5.
void CBackground::DrawStretched(float x, float y, float w, float h, uint32_t colour, float alpha) {
    // A background with no image has size 0, so this also guards the divisions below. Negative
    // target sizes draw nothing, so this call cannot mirror an image.
    if (w <= 0.0f || h <= 0.0f || width <= 0 || height <= 0) return;
    DrawExt(x, y, w / static_cast<float>(width), h / static_cast<float>(height), 0.0f, colour, alpha);
}

// Always unrotated: both routes are given a rotation of 0. DrawGeneral is the variant that can
// turn a part.
void CBackground::DrawPart(float left, float top, float w, float h, float x, float y, float xscale, float yscale,
                           uint32_t colour, float alpha) {
    if (entry != nullptr) {
        GR_TPE_DrawPart(entry, left, top, w, h, x, y, xscale, yscale, 0.0f, colour, alpha);
    } else {
        GR_Texture_DrawPart(texture, left, top, w, h, x, y, xscale, yscale, 0.0f, colour, alpha);
    }
}

// The widest form: a part of the image, scaled and rotated, with a separate colour for each corner
// and one alpha for all four.
void CBackground::DrawGeneral(float left, float top, float w, float h, float x, float y, float xscale, float yscale,
                              float rotation, uint32_t colour1, uint32_t colour2, uint32_t colour3, uint32_t colour4,
                              float alpha) {
    const float radians = Radians(rotation);
    if (entry != nullptr) {
        GR_TPE_DrawGeneral(entry, left, top, w, h, x, y, xscale, yscale, radians, colour1, colour2, colour3, colour4,
                           alpha);
    } else {
        GR_Texture_DrawGeneral(texture, left, top, w, h, x, y, xscale, yscale, radians, colour1, colour2, colour3,
                               colour4, alpha);
    }
}

void CBackground::DrawTiled(float x, float y, float xscale, float yscale, bool tileHorizontally, bool tileVertically,
                            float left, float top, float w, float h, uint32_t colour, float alpha) {
    if (entry != nullptr) {
        GR_TPE_DrawTiled(entry, 0.0f, 0.0f, x, y, xscale, yscale, tileHorizontally, tileVertically, colour, alpha);
    } else {
        GR_Texture_DrawTiled(texture, 0.0f, 0.0f, x, y, xscale, yscale, tileHorizontally, tileVertically, left, top,
                             w, h, colour, alpha);
    }
}
