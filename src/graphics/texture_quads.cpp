// The textured-quad writers: each computes four corners, texture coordinates and colours and writes two triangles
// straight into the batch.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/memory_manager.h"
#include "core/value_conversion.h"
#include "graphics/batcher.h"
#include "graphics/draw_state.h"
#include "graphics/readback.h"
#include "graphics/texture_object.h"
#include "graphics/texture_slots.h"
#include "graphics/view.h"

namespace {

// Corners run clockwise from the top left: top left, top right, bottom right, bottom left.
// WriteQuad pairs texture coordinates and colours with them by this order.
struct Corners {
    float x[4];
    float y[4];
};

inline void WriteVertex(Vertex_UVColourPos& v, float x, float y, float u, float tv, uint32_t colour) {
    v.u = u;
    v.v = tv;
    v.colour = colour;
    v.x = x;
    v.y = y;
    // The depth is read as the vertex is written, so a later change of GR_DrawDepth does not move
    // quads already in the batch.
    v.z = GR_DrawDepth;
}

// Corners 1 to 4 (top left, top right, bottom right, bottom left) as the triangles (1, 2, 3) and (3, 4, 1).
void WriteQuad(Vertex_UVColourPos* v, const Corners& c, float u0, float v0, float u1, float v1,
               const uint32_t colours[4]) {
    WriteVertex(v[0], c.x[0], c.y[0], u0, v0, colours[0]);
    WriteVertex(v[1], c.x[1], c.y[1], u1, v0, colours[1]);
    WriteVertex(v[2], c.x[2], c.y[2], u1, v1, colours[2]);
    // A triangle list shares no vertices, so the corners on the diagonal, 3 and 1, are written a
    // second time for the second triangle.
    WriteVertex(v[3], c.x[2], c.y[2], u1, v1, colours[2]);
    WriteVertex(v[4], c.x[3], c.y[3], u0, v1, colours[3]);
    WriteVertex(v[5], c.x[0], c.y[0], u0, v0, colours[0]);
}

// Reserves exactly the six vertices that WriteQuad fills. The pointer into the batch is used at
// once and not kept.
void EmitQuad(TextureObject* texture, const Corners& c, float u0, float v0, float u1, float v1,
              const uint32_t colours[4]) {
    auto* v = static_cast<Vertex_UVColourPos*>(GR_Batch_Alloc(kPrimTriangleList, texture, kFormatUVColourPos, 6));
    WriteQuad(v, c, u0, v0, u1, v1, colours);
}

// The rectangle (left, top) to (right, bottom) relative to (x, y), turned by angle about (x, y) unless the angle's
// magnitude is below the threshold.
Corners Rectangle(float x, float y, float left, float top, float right, float bottom, float angle, float threshold) {
    // The offsets are taken from (x, y), which is therefore also the pivot. Callers that never
    // rotate pass angle 0 with threshold 1 and so skip the sine and cosine.
    Corners c;
    const float px[4] = {left, right, right, left};
    const float py[4] = {top, top, bottom, bottom};
    if (std::fabs(angle) < threshold) {
        for (int i = 0; i < 4; ++i) {
            c.x[i] = x + px[i];
            c.y[i] = y + py[i];
        }
    } else {
        float cs = std::cos(angle), sn = std::sin(angle);
        for (int i = 0; i < 4; ++i) {
            // The angle is in radians, and with y growing downwards a positive one turns
            // counter-clockwise on screen: at a quarter turn the offset (10, 0) becomes (0, -10),
            // straight up.
            c.x[i] = x + cs * px[i] + sn * py[i];
            c.y[i] = y - sn * px[i] + cs * py[i];
        }
    }
    return c;
}

// Rounds to the nearest byte instead of cutting off: alpha 0.5 gives 127.5 and so 128, where
// truncation would give 127.
uint32_t RoundedAlphaByte(float alpha) { return static_cast<uint32_t>(std::nearbyint(GR_ClampAlpha(alpha) * 255.0f)); }

// A tiled draw queues at most this many quads, whatever the size of its target (a view drawn into a large surface
// shows millions of pixels): past it, and wherever tiles are narrower than a pixel, tiles are drawn in blocks.
constexpr int64_t kTiledDrawMaxQuads = int64_t{1} << 16;

// How many tiles a block holds along each axis: enough to span a pixel, and doubled on the tiled axes until the
// blocks are few enough. Blocks of one tile are the tiles themselves.
struct TileBlock {
    // Counted in tiles, not pixels. Both stay at 1 or more, since they are used as divisors.
    int64_t columns, rows;
    bool Single() const { return columns == 1 && rows == 1; }
};
// Division rounded up, for a of 0 or more and b above 0: 10 tiles in blocks of 4 need (10 + 3) / 4
// = 3 blocks, and 0 tiles need none.
int64_t CeilDiv(int64_t a, int64_t b) { return (a + b - 1) / b; }
TileBlock BlockOfTiles(float w, float h, bool tiledX, bool tiledY, int64_t columns, int64_t rows) {
    TileBlock k{tiledX ? GR_TilesPerPixel(w, true) : 1, tiledY ? GR_TilesPerPixel(h, false) : 1};
    // With 1000 x 1000 single tiles the count is 1000000; blocks of 2 x 2 leave 250000, and blocks
    // of 4 x 4 leave 62500, which is under the limit of 65536. An axis that is not tiled has one
    // tile and keeps blocks of one, so all the reduction then comes from the other axis.
    while (CeilDiv(columns, k.columns) * CeilDiv(rows, k.rows) > kTiledDrawMaxQuads) {
        if (tiledX) k.columns *= 2;
        if (tiledY) k.rows *= 2;
    }
    return k;
}

// The colour a block of tiles too small to tell apart shows: the blend colour times the average colour of the
// tile's pixels (x, y, w, h of the texture), weighted by their alpha, and the alpha times their average alpha (cover
// is the part of the tile the pixels fill). From the texture's own copy, else read back; white when neither can be
// had.
uint32_t AverageTileColour(TextureObject* texture, int32_t x, int32_t y, int32_t w, int32_t h, float cover,
                           uint32_t colour, float alpha) {
    // Set only when the pixels were read back, and then owned here and freed below. The texture's
    // own copy is borrowed and must not be freed.
    uint8_t* block = nullptr;
    const uint8_t* pixels = nullptr;
    size_t pitch = static_cast<size_t>(w) * 4;
    // The sums below read four bytes per pixel, so a copy in the two-byte RGB565 format cannot be
    // used directly.
    if (texture->cpuCopy != nullptr && texture->format != kTextureFormatRGB565) {
        // The copy holds the whole texture, so its rows are as long as the texture is wide,
        // whereas a block read back holds rows of just w pixels.
        pitch = static_cast<size_t>(texture->width) * 4;
        pixels = texture->cpuCopy + static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * 4;
    } else {
        block = GR_ReadTextureRect(texture, x, y, w, h);
        pixels = block;
    }
    double sums[3] = {0.0, 0.0, 0.0}, alphaSum = 0.0;
    if (pixels != nullptr) {
        for (int32_t row = 0; row < h; ++row) {
            const uint8_t* p = pixels + static_cast<size_t>(row) * pitch;
            for (int32_t column = 0; column < w; ++column, p += 4) {
                // Weighting by alpha keeps the hidden colour of transparent pixels out of the
                // mean. One opaque white pixel beside one fully transparent black pixel gives a
                // mean of 255, not 127, and an average alpha of 0.5.
                for (int c = 0; c < 3; ++c) sums[c] += p[c] * static_cast<double>(p[3]);
                alphaSum += p[3];
            }
        }
    }
    // The sums are complete, so the block can go; from here on the pixels pointer is only tested
    // for null.
    if (block != nullptr) MemoryManager::Free(block);
    uint32_t shown = 0;
    double averageAlpha = 1.0;
    // Without pixels the tile counts as opaque white: the blend colour passes unchanged and the
    // average alpha stays 1.
    if (pixels == nullptr || w <= 0 || h <= 0) {
        shown = colour & 0xFFFFFFu;
    } else {
        averageAlpha = alphaSum / (255.0 * w * h);
        for (int c = 0; c < 3; ++c) {
            // A wholly transparent tile has an alpha sum of 0, and the test avoids dividing by it.
            const double mean = alphaSum > 0.0 ? sums[c] / alphaSum : 0.0;
            // Byte c of the blend colour belongs to byte c of the pixel. A mean of 200 under a
            // blend byte of 128 gives 200 x 128 / 255, rounded to 100.
            const double tint = static_cast<double>((colour >> (8 * c)) & 0xFFu) / 255.0;
            shown |= static_cast<uint32_t>(std::lround(mean * tint)) << (8 * c);
        }
    }
    // The three alpha factors multiply: alpha 1, average alpha 0.5 and cover 0.5 give 63.75,
    // stored as 64.
    return shown | (RoundedAlphaByte(static_cast<float>(alpha * averageAlpha * cover)) << 24);
}

// The grid's tiles (the first at (x, y), steps w and h, columns x rows of them) in blocks of k, each one quad of
// the colour over the white texture.
void DrawTileBlocks(float x, float y, float w, float h, int64_t columns, int64_t rows, TileBlock k, uint32_t colour) {
    // Rounded up, so the last block on an axis may be partly filled; its size is cut below to the
    // tiles that remain. Ten columns in blocks of 4 are drawn as 4, 4 and 2.
    const int64_t blockColumns = CeilDiv(columns, k.columns), blockRows = CeilDiv(rows, k.rows);
    // The averaged colour already holds the tile's look, so the blocks sample plain white and the
    // vertex colour shows as it is.
    TextureObject* white = GR_Texture_GetObject(GR_WhiteTexture);
    const uint32_t colours[4] = {colour, colour, colour, colour};
    for (int64_t r = 0; r < blockRows; ++r) {
        // Each position is computed from the block's index instead of by adding up steps, so
        // rounding errors do not pile up across a large grid.
        const float top = y + static_cast<float>(r * k.rows) * h;
        const float height = static_cast<float>(std::min(k.rows, rows - r * k.rows)) * h;
        for (int64_t c = 0; c < blockColumns; ++c) {
            const float left = x + static_cast<float>(c * k.columns) * w;
            const float width = static_cast<float>(std::min(k.columns, columns - c * k.columns)) * w;
            EmitQuad(white, Rectangle(left, top, 0.0f, 0.0f, width, height, 0.0f, 1.0f), 0.0f, 0.0f, 1.0f, 1.0f,
                     colours);
        }
    }
}

// The slot of an entry's page; the entry's drawn size of 0 counts (and is kept) as 1.
TextureSlot* EntrySlot(TexturePageEntry* entry) {
    if (entry == nullptr) return nullptr;
    TextureSlot* slot = GR_Texture_GetSlot(entry->texture);
    if (slot == nullptr) return nullptr;
    // Written back into the entry, and only once the slot is known to exist. GR_TPE_DrawPart
    // divides by both sizes, so neither may be 0 after this.
    if (entry->targetWidth == 0) entry->targetWidth = 1;
    if (entry->targetHeight == 0) entry->targetHeight = 1;
    return slot;
}

// The source rectangle is in texture pixels, and the slot's scales are one over the texture's
// sides: sourceX 64 on a texture 256 wide gives u0 = 0.25. The slot must be the one of the entry's
// own page.
void EntryUV(const TexturePageEntry* entry, const TextureSlot* slot, float& u0, float& v0, float& u1, float& v1) {
    u0 = static_cast<float>(entry->sourceX) * slot->uScale;
    v0 = static_cast<float>(entry->sourceY) * slot->vScale;
    u1 = static_cast<float>(entry->sourceX + entry->sourceWidth) * slot->uScale;
    v1 = static_cast<float>(entry->sourceY + entry->sourceHeight) * slot->vScale;
}

// Moves a part of the untrimmed frame onto the trimmed region: the part loses what lies in the trimmed-away border
// and the drawing position follows, scaled and rotated, in whole units.
void TrimPart(const TexturePageEntry* entry, float angle, float xScale, float yScale, float& left, float& top,
              float& width, float& height, float& x, float& y) {
    float c = std::cos(angle), s = std::sin(angle);
    float targetX = entry->targetX, targetY = entry->targetY;
    // With targetX 5, a part from left 2 and width 20 loses 3 units: width becomes 17, left
    // becomes 0, and at angle 0 and scale 2 x moves right by 6. A part from left 8 loses nothing
    // here and starts at 3 in the trimmed region.
    if (left < targetX) {
        float d = targetX - left;
        width -= d;
        // The part's horizontal axis points along (cos, -sin) on screen, the same turn that
        // Rectangle applies, so the shortened part stays in place within the rotated frame.
        x += std::trunc(d * c * xScale);
        y -= std::trunc(d * s * yScale);
        left = 0.0f;
    } else {
        left -= targetX;
    }
    if (top < targetY) {
        float d = targetY - top;
        height -= d;
        // The vertical axis points along (sin, cos), so cutting the top of a rotated part moves
        // the position sideways as well as down.
        x += std::trunc(d * s * xScale);
        y += std::trunc(d * c * yScale);
        top = 0.0f;
    } else {
        top -= targetY;
    }
}

}  // namespace

// Draws from a texture object directly, with no slot lookup, so the caller supplies finished
// texture coordinates. Corners and colours go clockwise from the top left.
bool GR_Texture_DrawQuad(TextureObject* texture, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                         float y4, float u0, float v0, float u1, float v1, const uint32_t colours[4]) {
    Corners c = {{x1, x2, x3, x4}, {y1, y2, y3, y4}};
    EmitQuad(texture, c, u0, v0, u1, v1, colours);
    return true;
}

bool GR_Texture_DrawSimple(int32_t id, float x, float y) {
    TextureSlot* slot = GR_Texture_GetSlot(id);
    if (slot == nullptr) return false;
    float w = slot->width, h = slot->height;
    Corners c = Rectangle(x, y, 0.0f, 0.0f, w, h, 0.0f, 1.0f);
    // The image may fill only part of its texture, so the coordinates stop at the image's edge:
    // 300 pixels in a texture 512 wide end at about 0.586, not at 1.
    EmitQuad(slot->texture, c, 0.0f, 0.0f, w * slot->uScale, h * slot->vScale,
             GR_QuadColours(0xFFFFFFu, GR_GetDrawAlpha()));
    return true;
}

bool GR_TPE_Draw(TexturePageEntry* entry, float x, float y) {
    TextureSlot* slot = EntrySlot(entry);
    if (slot == nullptr) return false;
    // The entry's target offset puts the trimmed region back where it sat in the untrimmed frame,
    // so (x, y) stands for the frame's top left corner.
    float left = x + entry->targetX, top = y + entry->targetY;
    Corners c = Rectangle(left, top, 0.0f, 0.0f, entry->targetWidth, entry->targetHeight, 0.0f, 1.0f);
    float u0, v0, u1, v1;
    EntryUV(entry, slot, u0, v0, u1, v1);
    EmitQuad(slot->texture, c, u0, v0, u1, v1, GR_QuadColours(0xFFFFFFu, GR_GetDrawAlpha()));
    return true;
}

bool GR_Texture_DrawExt(int32_t id, float xOrigin, float yOrigin, float x, float y, float xScale, float yScale,
                        float angle, uint32_t colour, float alpha) {
    TextureSlot* slot = GR_Texture_GetSlot(id);
    if (slot == nullptr) return false;
    // A slot without a size is given 8 x 8, with scales that make the coordinates run from 0 to 1.
    // The values are stored in the slot, so later draws of it use them too.
    if (slot->width == 0 || slot->height == 0) {
        slot->width = slot->height = 8;
        slot->uScale = slot->vScale = 1.0f / 8.0f;
    }
    float w = slot->width, h = slot->height;
    // The origin lands on (x, y), and the image scales and turns around it: width 32, origin 16
    // and scale 2 span -32 to 32 before the turn.
    Corners c = Rectangle(x, y, -xOrigin * xScale, -yOrigin * yScale, (w - xOrigin) * xScale, (h - yOrigin) * yScale,
                          angle, 0.001f);
    uint32_t k = GR_ColourWithAlpha(colour, alpha);
    const uint32_t colours[4] = {k, k, k, k};
    EmitQuad(slot->texture, c, 0.0f, 0.0f, w * slot->uScale, h * slot->vScale, colours);
    return true;
}

bool GR_TPE_DrawExt(TexturePageEntry* entry, float xOrigin, float yOrigin, float x, float y, float xScale,
                    float yScale, float angle, uint32_t colour, float alpha) {
    TextureSlot* slot = EntrySlot(entry);
    if (slot == nullptr) return false;
    // Relative to the origin, in scaled units: targetX 4, origin 16 and scale 2 put the left edge
    // at -24. The trimmed region thus turns about the same point as the whole frame would.
    float left = (entry->targetX - xOrigin) * xScale, top = (entry->targetY - yOrigin) * yScale;
    Corners c = Rectangle(x, y, left, top, left + entry->targetWidth * xScale, top + entry->targetHeight * yScale,
                          angle, 0.001f);
    float u0, v0, u1, v1;
    EntryUV(entry, slot, u0, v0, u1, v1);
    EmitQuad(slot->texture, c, u0, v0, u1, v1, GR_QuadColours(colour, alpha));
    return true;
}

// The part's top left corner lies on (x, y) and is also the pivot, since there is no origin. The
// part is used as given, without the clipping that GR_TPE_DrawPart does.
bool GR_Texture_DrawPart(int32_t id, float left, float top, float width, float height, float x, float y, float xScale,
                         float yScale, float angle, uint32_t colour, float alpha) {
    TextureSlot* slot = GR_Texture_GetSlot(id);
    if (slot == nullptr) return false;
    Corners c = Rectangle(x, y, 0.0f, 0.0f, width * xScale, height * yScale, angle, 0.001f);
    uint32_t k = GR_ColourWithAlpha(colour, alpha);
    const uint32_t colours[4] = {k, k, k, k};
    EmitQuad(slot->texture, c, left * slot->uScale, top * slot->vScale, (left + width) * slot->uScale,
             (top + height) * slot->vScale, colours);
    return true;
}

bool GR_TPE_DrawPart(TexturePageEntry* entry, float left, float top, float width, float height, float x, float y,
                     float xScale, float yScale, float angle, uint32_t colour, float alpha) {
    TextureSlot* slot = EntrySlot(entry);
    if (slot == nullptr) return false;
    TrimPart(entry, angle, xScale, yScale, left, top, width, height, x, y);
    // Must follow TrimPart, after which left and top count from the trimmed region. With a target
    // width of 20, left 15 and width 10 leave a width of 5.
    if (width > entry->targetWidth - left) width = entry->targetWidth - left;
    if (height > entry->targetHeight - top) height = entry->targetHeight - top;
    // A part that lies wholly in the trimmed border leaves nothing to draw. That still counts as
    // success; false is kept for a missing entry or slot.
    if (width <= 0.0f || height <= 0.0f) return true;
    // The page may store the region at another size than it is drawn. With 50 source pixels for a
    // target width of 100 the ratio is 0.5, so a left of 20 starts 10 pixels into the source.
    float ratioX = static_cast<float>(entry->sourceWidth) / static_cast<float>(entry->targetWidth);
    float ratioY = static_cast<float>(entry->sourceHeight) / static_cast<float>(entry->targetHeight);
    float u0 = (entry->sourceX + ratioX * left) * slot->uScale;
    float v0 = (entry->sourceY + ratioY * top) * slot->vScale;
    float u1 = u0 + ratioX * width * slot->uScale;
    float v1 = v0 + ratioY * height * slot->vScale;
    Corners c = Rectangle(x, y, 0.0f, 0.0f, width * xScale, height * yScale, angle, 0.001f);
    EmitQuad(slot->texture, c, u0, v0, u1, v1, GR_QuadColours(colour, alpha));
    return true;
}

bool GR_Texture_DrawGeneral(int32_t id, float left, float top, float width, float height, float x, float y,
                            float xScale, float yScale, float angle, uint32_t colour1, uint32_t colour2,
                            uint32_t colour3, uint32_t colour4, float alpha) {
    TextureSlot* slot = GR_Texture_GetSlot(id);
    if (slot == nullptr) return false;
    // Turns from a smaller angle on than the other slot draws: the threshold is 0.0001 radians
    // here and 0.001 there.
    Corners c = Rectangle(x, y, 0.0f, 0.0f, width * xScale, height * yScale, angle, 0.0001f);
    const uint32_t colours[4] = {GR_ColourWithAlpha(colour1, alpha), GR_ColourWithAlpha(colour2, alpha),
                                 GR_ColourWithAlpha(colour3, alpha), GR_ColourWithAlpha(colour4, alpha)};
    EmitQuad(slot->texture, c, left * slot->uScale, top * slot->vScale, (left + width) * slot->uScale,
             (top + height) * slot->vScale, colours);
    return true;
}

bool GR_TPE_DrawGeneral(TexturePageEntry* entry, float left, float top, float width, float height, float x, float y,
                        float xScale, float yScale, float angle, uint32_t colour1, uint32_t colour2, uint32_t colour3,
                        uint32_t colour4, float alpha) {
    TextureSlot* slot = EntrySlot(entry);
    if (slot == nullptr) return false;
    TrimPart(entry, angle, xScale, yScale, left, top, width, height, x, y);
    if (width > entry->targetWidth) width = entry->targetWidth;
    if (height > entry->targetHeight) height = entry->targetHeight;
    float u0 = (entry->sourceX + left) * slot->uScale, v0 = (entry->sourceY + top) * slot->vScale;
    float u1 = (entry->sourceX + left + width) * slot->uScale, v1 = (entry->sourceY + top + height) * slot->vScale;
    Corners c = Rectangle(x, y, 0.0f, 0.0f, width * xScale, height * yScale, angle, 0.0001f);
    // The top byte of each colour given is dropped, so all four corners share the one alpha while
    // their colours may differ.
    uint32_t alphaByte = RoundedAlphaByte(alpha) << 24;
    uint32_t colours[4] = {(colour1 & 0xFFFFFFu) | alphaByte, (colour2 & 0xFFFFFFu) | alphaByte,
                           (colour3 & 0xFFFFFFu) | alphaByte, (colour4 & 0xFFFFFFu) | alphaByte};
    // Bits 0 and 16 are cleared before the number goes in, so red and blue change by at most one
    // step. Opaque white becomes 0xFFFEFFFE at corner 1 and 0xFFFEFFFF at corner 2.
    if (cornerIdEnabled) {
        // Corner number in the low bits of red (bit 0) and blue (bit 16).
        const uint32_t ids[4] = {0x00000u, 0x00001u, 0x10000u, 0x10001u};
        for (int i = 0; i < 4; ++i) colours[i] = (colours[i] & ~0x10001u) | ids[i];
    }
    return GR_Texture_DrawQuad(slot->texture, c.x[0], c.y[0], c.x[1], c.y[1], c.x[2], c.y[2], c.x[3], c.y[3], u0, v0,
                               u1, v1, colours);
}

// The caller places the corners freely, with no scale, angle or target offset applied. The shape
// is split from corner 1 to corner 3, and each triangle maps its own half of the image.
bool GR_TPE_DrawPos(TexturePageEntry* entry, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                    float y4, uint32_t colour, float alpha) {
    TextureSlot* slot = EntrySlot(entry);
    if (slot == nullptr) return false;
    float u0, v0, u1, v1;
    EntryUV(entry, slot, u0, v0, u1, v1);
    Corners c = {{x1, x2, x3, x4}, {y1, y2, y3, y4}};
    EmitQuad(slot->texture, c, u0, v0, u1, v1, GR_QuadColours(colour, alpha));
    return true;
}

bool GR_Texture_DrawTiled(int32_t id, float xOrigin, float yOrigin, float x, float y, float xScale, float yScale,
                          bool tileHorizontally, bool tileVertically, float regionLeft, float regionTop,
                          float regionWidth, float regionHeight, uint32_t colour, float alpha) {
    TextureSlot* slot = GR_Texture_GetSlot(id);
    if (slot == nullptr) return false;
    // A step, or a position, that is not a number, is infinite or lies beyond 32 bits truncates to the indefinite
    // value: nothing is drawn. Tiles step by whole units; one narrower than a unit is drawn in blocks (below).
    const float tileWidth = slot->width * xScale, tileHeight = slot->height * yScale;
    // Steps are whole units, but each quad keeps its fractional size: a tile 33.6 wide is stepped
    // by 33 and drawn 33.6 wide.
    const int32_t w = Real_TruncateInt32(tileWidth), h = Real_TruncateInt32(tileHeight);
    // The negated comparisons also refuse NaN. A size such as 0.4 passes with a step of 0 and is
    // dealt with further down.
    if (w < 0 || h < 0 || !(tileWidth > 0.0f) || !(tileHeight > 0.0f)) return false;
    // Held in 64 bits so that adding steps near the end of the 32-bit range cannot overflow.
    int64_t startX = Real_TruncateInt32(std::nearbyint(x)), startY = Real_TruncateInt32(std::nearbyint(y));
    if (startX == INT32_MIN || startY == INT32_MIN) return false;
    uint32_t k = (RoundedAlphaByte(alpha) << 24) | (colour & 0xFFFFFFu);
    if (tileHorizontally && w > 0) {
        // The remainder takes the sign of startX, so both cases end above -w and at most at 0: for
        // w 32, 70 becomes 6 - 32 = -26, and -70 becomes -6. The loop then moves up in whole steps
        // to the tile that reaches the region: for a region from 100, -26 goes on to 70, whose
        // tile ends at 102.
        int64_t r = startX % w;
        startX = r >= 1 ? r - w : r;
        while (regionLeft > static_cast<float>(startX + w)) startX += w;
    }
    if (tileVertically && h > 0) {
        int64_t r = startY % h;
        startY = r >= 1 ? r - h : r;
        while (regionTop > static_cast<float>(startY + h)) startY += h;
    }
    // The grid of tiles over the region along one axis: its first tile, step and count.
    const auto axis = [](bool tiled, int64_t start, int32_t step, float size, float position, float edge,
                         float extent, float& first, float& stride) -> int64_t {
        // A tile under one unit has a whole step of 0, so its real size serves as the stride.
        stride = step > 0 ? static_cast<float>(step) : size;
        // For such small tiles the first one is found in floating point and begins before the
        // region's edge, so no gap opens there.
        first = step > 0 || !tiled ? static_cast<float>(start) : edge + std::fmod(position - edge, size) - size;
        if (!tiled) return 1;
        // Counts the tiles that start before the region's far edge, and none if the first already
        // lies past it. From 70 with stride 32 up to an edge at 300 it is 230 / 32, rounded up to
        // 8.
        return std::max<int64_t>(Real_TruncateInt64(std::ceil((edge + extent - first) / stride)), 0);
    };
    float firstX, firstY, strideX, strideY;
    const int64_t columns = axis(tileHorizontally, startX, w, tileWidth, x, regionLeft, regionWidth, firstX, strideX);
    const int64_t rows = axis(tileVertically, startY, h, tileHeight, y, regionTop, regionHeight, firstY, strideY);
    const TileBlock block = BlockOfTiles(strideX, strideY, tileHorizontally, tileVertically, columns, rows);
    // A step of 0 has to leave here even when the blocks are single tiles, because the loops below
    // add the step and would never advance.
    if (!block.Single() || w == 0 || h == 0) {
        // The origin is subtracted only after the grid is placed, as in the loops below, so both
        // ways of drawing put the tiles in the same spots.
        DrawTileBlocks(firstX - xOrigin * xScale, firstY - yOrigin * yScale, strideX, strideY, columns, rows, block,
                       AverageTileColour(slot->texture, 0, 0, slot->width, slot->height, 1.0f, colour, alpha));
        return true;
    }
    const float u1 = slot->width * slot->uScale, v1 = slot->height * slot->vScale;
    // The bounds are tested on an untiled axis too, so a single column or row that starts past the
    // region is not drawn.
    for (int64_t column = startX; static_cast<float>(column) < regionLeft + regionWidth; column += w) {
        for (int64_t row = startY; static_cast<float>(row) < regionTop + regionHeight; row += h) {
            float left = static_cast<float>(column) - xOrigin * xScale;
            float top = static_cast<float>(row) - yOrigin * yScale;
            auto* v = static_cast<Vertex_UVColourPos*>(
                GR_Batch_Alloc(kPrimTriangleFan, slot->texture, kFormatUVColourPos, 4));
            WriteVertex(v[0], left, top, 0.0f, 0.0f, k);
            WriteVertex(v[1], left + tileWidth, top, u1, 0.0f, k);
            WriteVertex(v[2], left + tileWidth, top + tileHeight, u1, v1, k);
            WriteVertex(v[3], left, top + tileHeight, 0.0f, v1, k);
            // Without vertical tiling one row is enough, and the break ends the column after it.
            if (!tileVertically) break;
        }
        if (!tileHorizontally) break;
    }
    return true;
}

bool GR_TPE_DrawTiled(TexturePageEntry* entry, float xOrigin, float yOrigin, float x, float y, float xScale,
                      float yScale, bool tileHorizontally, bool tileVertically, uint32_t colour, float alpha) {
    // A scale of NaN passes these comparisons, as they are false for it, and is stopped by the
    // check on the tile size below.
    if (entry == nullptr || xScale < 0.0001f || yScale < 0.0001f) return false;
    TextureSlot* slot = EntrySlot(entry);
    if (slot == nullptr) return false;
    if (!tileHorizontally && !tileVertically) {
        // With no tiling on either axis this is an ordinary draw at angle 0. It is the only path
        // here that uses the origins.
        return GR_TPE_DrawExt(entry, xOrigin, yOrigin, x, y, xScale, yScale, 0.0f, colour, alpha);
    }
    const GR_ViewBounds& b = view.bounds;
    // The step is the untrimmed size, so the border trimmed from the entry remains as a gap
    // between the drawn parts.
    float w = entry->untrimmedWidth * xScale, h = entry->untrimmedHeight * yScale;
    // A tile size or a position that is not a finite number (a scale or place of NaN, an infinity or 1e300) places
    // no tile.
    if (!(w > 0.0f && h > 0.0f && std::isfinite(w) && std::isfinite(h) && std::isfinite(x) && std::isfinite(y))) {
        return false;
    }
    float left = static_cast<float>(b.left), top = static_cast<float>(b.top);
    float startX = x, spanWidth = w, startY = y, spanHeight = h;
    if (tileHorizontally) {
        // Starts less than two tiles before the view's left edge, and never past it: with left 0,
        // x 70 and w 32 it is 6 - 32 = -26.
        startX = left + std::fmod(x - left, w) - w;
        // The two extra tiles make up for that early start. A view 640 wide with tiles of 32 gives
        // 671 / 32 + 2, cut to 22 columns, which from -26 reach 678.
        spanWidth = ((static_cast<float>(b.right) - left + (w - 1.0f)) / w + 2.0f) * w;
    }
    if (tileVertically) {
        startY = top + std::fmod(y - top, h) - h;
        spanHeight = ((static_cast<float>(b.bottom) - top + (h - 1.0f)) / h + 2.0f) * h;
    }
    // An axis that is not tiled spans exactly one tile and so counts as 1.
    const int64_t columns = Real_TruncateInt64(spanWidth / w), rows = Real_TruncateInt64(spanHeight / h);
    if (columns <= 0 || rows <= 0) return true;
    const TileBlock block = BlockOfTiles(w, h, tileHorizontally, tileVertically, columns, rows);
    if (!block.Single()) {
        // The part of the tile the entry's pixels fill weighs their alpha.
        const float cover = static_cast<float>(entry->targetWidth) * static_cast<float>(entry->targetHeight) /
                            (static_cast<float>(entry->untrimmedWidth) * static_cast<float>(entry->untrimmedHeight));
        DrawTileBlocks(startX, startY, w, h, columns, rows, block,
                       AverageTileColour(slot->texture, entry->sourceX, entry->sourceY, entry->sourceWidth,
                                         entry->sourceHeight, cover, colour, alpha));
        return true;
    }
    float u0, v0, u1, v1;
    EntryUV(entry, slot, u0, v0, u1, v1);
    const uint32_t* colours = GR_QuadColours(colour, alpha);
    float quadWidth = entry->targetWidth * xScale, quadHeight = entry->targetHeight * yScale;
    // Six vertices make a quad, so this is how many whole quads one allocation can hold.
    const int32_t perPiece = GR_Batch_MaxVertices() / 6;
    int64_t remaining = columns * rows;
    int32_t inPiece = 0;
    Vertex_UVColourPos* v = nullptr;
    float rowY = startY + entry->targetY * yScale;
    for (int64_t r = 0; r < rows; ++r, rowY += h) {
        float columnX = startX;
        for (int64_t c = 0; c < columns; ++c, columnX += w) {
            // A new allocation starts when the last one is full. If a piece held 1000 quads, 2500
            // tiles would go out as 1000, 1000 and 500. The last piece asks only for what remains,
            // so no reserved vertex is left unwritten.
            if (inPiece == 0) {
                inPiece = remaining < perPiece ? static_cast<int32_t>(remaining) : perPiece;
                remaining -= inPiece;
                v = static_cast<Vertex_UVColourPos*>(
                    GR_Batch_Alloc(kPrimTriangleList, slot->texture, kFormatUVColourPos, inPiece * 6));
            }
            // The quad covers only the trimmed region, set in from the tile's corner by the scaled
            // target offset.
            float qx = columnX + entry->targetX * xScale;
            Corners q = Rectangle(qx, rowY, 0.0f, 0.0f, quadWidth, quadHeight, 0.0f, 1.0f);
            WriteQuad(v, q, u0, v0, u1, v1, colours);
            v += 6;
            --inPiece;
        }
    }
    return true;
}
