// Drawing one line of text in a font: one textured quad per glyph for fonts with a glyph texture, one sprite frame
// per glyph for fonts made from a sprite. The pen starts at the line's left end on its top edge.
#include <cmath>
#include <vector>

#include "core/resource_hold.h"
#include "graphics/draw_state.h"
#include "graphics/texture_slots.h"
#include "sprites/sprite.h"
#include "sprites/sprite_table.h"
#include "text/font.h"

namespace {

constexpr float kDegreesPerRadian = 180.0f / 3.1415927f;

// The texture a glyph rectangle is read from: the page entry's page (offset by its source position) or the
// font's own texture.
struct GlyphSource {
    TextureSlot* slot = nullptr;
    float sourceX = 0.0f, sourceY = 0.0f;
};

GlyphSource SourceOf(const CFontZK& font) {
    GlyphSource source;
    if (font.pageEntry != nullptr) {
        source.slot = GR_Texture_GetSlot(font.pageEntry->texture);
        source.sourceX = font.pageEntry->sourceX;
        source.sourceY = font.pageEntry->sourceY;
    } else {
        source.slot = GR_Texture_GetSlot(font.texture);
    }
    return source;
}

// False for a font whose texture is gone or was never made: it draws nothing.
bool Drawable(const GlyphSource& source) { return source.slot != nullptr && source.slot->texture != nullptr; }

// The glyph's texture rectangle grown by one texel and the inset on every side.
void GlyphUV(const GlyphSource& source, const FontGlyph& g, float inset, float& u0, float& v0, float& u1, float& v1) {
    u0 = (source.sourceX + g.x - 1.0f - inset) * source.slot->uScale;
    v0 = (source.sourceY + g.y - 1.0f - inset) * source.slot->vScale;
    u1 = (source.sourceX + g.x + g.width + 1.0f + inset) * source.slot->uScale;
    v1 = (source.sourceY + g.y + g.height + 1.0f + inset) * source.slot->vScale;
}

// A glyph of a font made from a sprite: the sprite's frame and where it is drawn.
struct SpriteGlyph {
    float frame, x, y;
};

// A skeleton sprite's draw poses the skeleton of the instance being drawn or tested, whose events may delete the
// font or its sprite: a line in a font made from a sprite holds the sprite it began with, and ends once that
// sprite went (even when another took its index). The font itself stays readable until the call ends.
HeldResource<CSprite> HoldSprite(int32_t sprite) { return HeldResource<CSprite>(sprite, Sprite_Get(sprite)); }
CSprite* LiveSprite(const HeldResource<CSprite>& sprite) { return sprite.Live(Sprite_Get); }

// Draws the glyphs of a line, all placed before the first is drawn, in a font made from the sprite of that index.
void DrawSpriteGlyphs(int32_t sprite, const std::vector<SpriteGlyph>& glyphs, float xscale, float yscale,
                      float degrees, uint32_t colour, float alpha) {
    const HeldResource<CSprite> held = HoldSprite(sprite);
    for (const SpriteGlyph& g : glyphs) {
        CSprite* glyphSprite = LiveSprite(held);
        if (glyphSprite == nullptr) return;
        glyphSprite->DrawExt(g.frame, g.x, g.y, xscale, yscale, degrees, colour, alpha);
    }
}

// The corner colours of the glyph between pen distances u and u2 along a line of width w.
void GlyphCorners(uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float u, float u2, float w, uint32_t out[4]) {
    const float a = w != 0.0f ? u / w : 0.0f, b = w != 0.0f ? u2 / w : 0.0f;
    out[0] = Colour_Merge(c1, c2, a);
    out[1] = Colour_Merge(c1, c2, b);
    out[2] = Colour_Merge(c4, c3, b);
    out[3] = Colour_Merge(c4, c3, a);
}

}  // namespace

void CFontZK::DrawString(float x, float y, const uint32_t* text, uint32_t colour, float alpha) {
    const float sx = scaleX, sy = scaleY, inset = texelInset;
    y -= static_cast<float>(ascenderOffset) * sy;
    if (Sprite_Get(sprite) != nullptr) {
        std::vector<SpriteGlyph> placed;
        for (; *text != 0; ++text) {
            const FontGlyph* g = GetGlyph(*text);
            if (g == nullptr) continue;
            if (g->character != ' ') placed.push_back({static_cast<float>(g->width), x + g->offset * sx, y});
            x += g->advance * sx;
        }
        DrawSpriteGlyphs(sprite, placed, sx, sy, 0.0f, colour, alpha);
        return;
    }
    const GlyphSource source = SourceOf(*this);
    if (!Drawable(source)) return;
    const uint32_t* colours = GR_QuadColours(colour, alpha);
    for (; *text != 0; ++text) {
        const FontGlyph* g = GetGlyph(*text);
        if (g == nullptr) continue;
        float u0, v0, u1, v1;
        GlyphUV(source, *g, inset, u0, v0, u1, v1);
        const float left = x + g->offset * sx - 1.0f - inset, top = y - 1.0f - inset;
        const float right = left + sx * (g->width + 2.0f) + 2.0f * inset;
        const float bottom = top + sy * (g->height + 2.0f) + 2.0f * inset;
        GR_Texture_DrawQuad(source.slot->texture, left, top, right, top, right, bottom, left, bottom, u0, v0, u1, v1,
                            colours);
        x += g->advance * sx;
    }
}

void CFontZK::DrawStringTransformed(float x, float y, const uint32_t* text, float xscale, float yscale, float angle,
                                    uint32_t colour, float alpha) {
    const float sx = xscale, sy = yscale, inset = texelInset;
    const float cs = std::cos(angle), sn = std::sin(angle);
    x -= sn * sy * static_cast<float>(ascenderOffset);
    y -= cs * sy * static_cast<float>(ascenderOffset);
    if (Sprite_Get(sprite) != nullptr) {
        std::vector<SpriteGlyph> placed;
        for (; *text != 0; ++text) {
            const FontGlyph* g = GetGlyph(*text);
            if (g == nullptr) continue;
            if (g->character != ' ') {
                placed.push_back({static_cast<float>(g->width), x + g->offset * sx * cs, y - g->offset * sx * sn});
            }
            x += g->advance * sx * cs;
            y -= g->advance * sx * sn;
        }
        DrawSpriteGlyphs(sprite, placed, sx, sy, angle * kDegreesPerRadian, colour, alpha);
        return;
    }
    const GlyphSource source = SourceOf(*this);
    if (!Drawable(source)) return;
    const uint32_t* colours = GR_QuadColours(colour, alpha);
    const bool level = std::fabs(angle) < 0.001f;
    for (; *text != 0; ++text) {
        const FontGlyph* g = GetGlyph(*text);
        if (g == nullptr) continue;
        float u0, v0, u1, v1;
        GlyphUV(source, *g, inset, u0, v0, u1, v1);
        const float w = sx * (g->width + 2.0f), h = sy * (g->height + 2.0f);
        if (level) {
            const float left = x + (g->offset - 1.0f) * sx - inset, top = y - sy - inset;
            const float right = left + w + 2.0f * inset, bottom = top + h + 2.0f * inset;
            GR_Texture_DrawQuad(source.slot->texture, left, top, right, top, right, bottom, left, bottom, u0, v0, u1,
                                v1, colours);
        } else {
            // Along the baseline r = (cos a, -sin a), down the glyph d = (sin a, cos a).
            const float x0 = x + g->offset * sx * cs - 1.0f, y0 = y - g->offset * sx * sn + 1.0f;
            const float x1 = x0 + w * cs, y1 = y0 - w * sn;
            const float x3 = x0 + h * sn, y3 = y0 + h * cs;
            const float x2 = x1 + h * sn, y2 = y1 + h * cs;
            GR_Texture_DrawQuad(source.slot->texture, x0 - inset, y0 - inset, x1 - inset, y1 - inset, x2 + inset,
                                y2 + inset, x3 + inset, y3 + inset, u0, v0, u1, v1, colours);
        }
        x += g->advance * sx * cs;
        y -= g->advance * sx * sn;
    }
}

void CFontZK::DrawStringColour(float x, float y, const uint32_t* text, uint32_t c1, uint32_t c2, uint32_t c3,
                               uint32_t c4, float alpha) {
    DrawStringTransformedColour(x, y, text, scaleX, scaleY, 0.0f, c1, c2, c3, c4, alpha);
}

void CFontZK::DrawStringTransformedColour(float x, float y, const uint32_t* text, float xscale, float yscale,
                                          float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                                          float alpha) {
    const float sx = xscale, sy = yscale;
    const float cs = std::cos(angle), sn = std::sin(angle);
    x -= sn * sy * static_cast<float>(ascenderOffset);
    y -= cs * sy * static_cast<float>(ascenderOffset);
    const HeldResource<CSprite> heldSprite = HoldSprite(sprite);
    CSprite* glyphSprite = LiveSprite(heldSprite);
    // Without a page entry the glyph texture is drawn unscaled.
    const float qx = pageEntry != nullptr || glyphSprite != nullptr ? sx : 1.0f;
    const float qy = pageEntry != nullptr || glyphSprite != nullptr ? sy : 1.0f;
    if (glyphSprite == nullptr && !Drawable(SourceOf(*this))) return;
    const float lineWidth = static_cast<float>(TextWidth(text));
    float pen = 0.0f;
    for (; *text != 0; ++text) {
        const FontGlyph* g = GetGlyph(*text);
        if (g == nullptr) continue;
        const float next = pen + g->advance * sx;
        uint32_t corners[4];
        GlyphCorners(c1, c2, c3, c4, pen, next, lineWidth, corners);
        if (glyphSprite != nullptr) {
            glyphSprite = LiveSprite(heldSprite);
            if (glyphSprite == nullptr) return;
            if (g->character != ' ') {
                const float lx = g->offset * sx;
                glyphSprite->DrawGeneral(g->width, 0.0f, 0.0f, static_cast<float>(glyphSprite->width),
                                         static_cast<float>(glyphSprite->height), x + lx * cs, y - lx * sn, sx, sy,
                                         angle * kDegreesPerRadian, corners[0], corners[1], corners[2], corners[3],
                                         alpha);
            }
        } else {
            // The grown glyph rectangle at the pen's offset, one texel up and left, turned with the baseline.
            const float lx = g->offset - 1.0f, ly = -1.0f;
            const float px = x + lx * cs + ly * sn, py = y - lx * sn + ly * cs;
            const float left = g->x - 1.0f, top = g->y - 1.0f, w = g->width + 2.0f, h = g->height + 2.0f;
            if (pageEntry != nullptr) {
                GR_TPE_DrawGeneral(pageEntry, left, top, w, h, px, py, qx, qy, angle, corners[0], corners[1],
                                   corners[2], corners[3], alpha);
            } else {
                GR_Texture_DrawGeneral(texture, left, top, w, h, px, py, qx, qy, angle, corners[0], corners[1],
                                       corners[2], corners[3], alpha);
            }
        }
        x += g->advance * sx * cs;
        y -= g->advance * sx * sn;
        pen = next;
    }
}
