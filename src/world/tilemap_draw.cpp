/*
 * Draws the visible tiles of a tile map as textured quads. The layer entry point adds up positions
 * and masks, then the general one checks the tile set and works out where its tiles lie on the
 * texture. If the whole image is stored on the page, cells inside the view are written straight
 * into batch vertices; otherwise each cell goes through the background's general draw. Both paths
 * mask the cell word first, look up the animated tile and skip it when that is 0, and have to
 * agree on how mirror, flip and rotate combine.
 */
#include "world/tilemap_draw.h"

#include <algorithm>
#include <cstring>

#include "core/value_conversion.h"
#include "graphics/batcher.h"
#include "graphics/draw_state.h"
#include "graphics/texture_slots.h"
#include "world/background.h"
#include "world/layer.h"

namespace {

// The low 19 bits hold the tile index and bits 28 to 30 the orientation. The drawing here ignores
// the remaining bits.
constexpr uint32_t kIndexBits = 0x7FFFF;
constexpr uint32_t kMirror = 1u << 28;
constexpr uint32_t kFlip = 1u << 29;
constexpr uint32_t kRotate = 1u << 30;
constexpr uint32_t kWhiteOpaque = 0xFFFFFFFFu;

// Where the tiles of a tile set lie on its texture, in texture units.
struct TilesetDrawInfo {
    // Null means there is nothing to draw, and Tilemap_Draw stops on it.
    TextureObject* texture = nullptr;
    float tileU = 0, tileV = 0, firstU = 0, firstV = 0, stepU = 0, stepV = 0;
    // Set last, once the texture coordinates above are filled in. While it is false they are still
    // zero and must not be used.
    bool fastPath = false;
    float scaleX = 1, scaleY = 1;  // stored pixels per image pixel of a trimmed or cropped entry
};

TilesetDrawInfo Tileset_GetDrawInfo(const CBackground& set) {
    TilesetDrawInfo info;
    const TexturePageEntry* e = set.entry;
    TextureSlot* slot = GR_Texture_GetSlot(e != nullptr ? e->texture : set.texture);
    if (slot == nullptr || slot->texture == nullptr) return info;
    info.texture = slot->texture;
    float originU = 0, originV = 0, sx = 1, sy = 1;
    if (e != nullptr) {
        // Guards the divisions below. The scale then stays 1 and the map takes the per-tile path.
        if (e->untrimmedWidth <= 0 || e->untrimmedHeight <= 0) return info;
        sx = static_cast<float>(e->sourceWidth) / static_cast<float>(e->untrimmedWidth);
        sy = static_cast<float>(e->sourceHeight) / static_cast<float>(e->untrimmedHeight);
        // Stored before the trimmed and cropped test can return, because DrawPerTile needs the
        // scale in just that case.
        info.scaleX = sx;
        info.scaleY = sy;
        // The fast path steps evenly over the whole image, which does not hold when the page keeps
        // just a part of it.
        const bool trimmed = e->targetX != 0 || e->targetY != 0;
        const bool cropped = e->targetWidth != e->untrimmedWidth || e->targetHeight != e->untrimmedHeight;
        if (trimmed || cropped) return info;
        originU = static_cast<float>(e->sourceX) * slot->uScale;
        originV = static_cast<float>(e->sourceY) * slot->vScale;
    }
    // Texture units per image pixel. An image 1024 wide stored 512 wide has sx 0.5, so a 16 pixel
    // tile spans 8 stored pixels.
    const float u = slot->uScale * sx, v = slot->vScale * sy;
    info.tileU = static_cast<float>(set.tileWidth) * u;
    info.tileV = static_cast<float>(set.tileHeight) * v;
    info.firstU = originU + static_cast<float>(set.tileBorderX) * u;
    info.firstV = originV + static_cast<float>(set.tileBorderY) * v;
    // Each tile has a border on both sides. With 16 pixel tiles and a border of 2 the step is 20,
    // so tiles start at 2, 22, 42 and so on.
    info.stepU = static_cast<float>(2 * set.tileBorderX) * u + info.tileU;
    info.stepV = static_cast<float>(2 * set.tileBorderY) * v + info.tileV;
    info.fastPath = true;
    return info;
}

// The tile drawn for a cell word at a frame: 0 for an empty cell or an empty frame-table entry.
int32_t DrawnTile(const CBackground& set, uint32_t word, int32_t frame) {
    const auto index = static_cast<int32_t>(word & kIndexBits);
    // Besides empty cells this turns away indices past the table and a frame count that would make
    // the remainder below divide by zero.
    if (index == 0 || index >= set.tileCount || set.framesPerTile <= 0 || set.tileIds == nullptr) return 0;
    // The table holds all frames of tile 0, then those of tile 1, and so on. Index 5 at frame 3
    // with two frames per tile reads entry 5 * 2 + 1 = 11. The frame must not be negative, which
    // Tilemap_Draw sees to.
    const size_t at = static_cast<size_t>(index) * static_cast<size_t>(set.framesPerTile) +
                      static_cast<size_t>(frame % set.framesPerTile);
    uint32_t drawn = 0;
    // Entries are four bytes each; copying them out puts no demand on the table's alignment.
    std::memcpy(&drawn, set.tileIds + at * 4, 4);
    return static_cast<int32_t>(drawn);
}

// Six vertices of one cell covering (x, y) to (x + w, y + h).
void WriteCell(Vertex_UVColourPos* v, const CBackground& set, const TilesetDrawInfo& info, int32_t drawn,
               uint32_t word, float x, float y, float z) {
    const float w = static_cast<float>(set.tileWidth), h = static_cast<float>(set.tileHeight);
    // Tile 6 in a set of 4 columns is column 2, row 1. The caller has checked that the column
    // count is above zero.
    float u0 = static_cast<float>(drawn % set.tileColumns) * info.stepU + info.firstU;
    float v0 = static_cast<float>(drawn / set.tileColumns) * info.stepV + info.firstV;
    float u1 = u0 + info.tileU, v1 = v0 + info.tileV;
    // Mirror and flip come before the rotation and so act along the tile's own axes. DrawPerTile
    // has to keep the same order.
    if ((word & kMirror) != 0) std::swap(u0, u1);
    if ((word & kFlip) != 0) std::swap(v0, v1);
    // Corners top-left, top-right, bottom-right, bottom-left; rotation hands each the next one's coordinates.
    float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    // The top-right corner receives the top-left coordinates, which turns the picture a quarter
    // clockwise. The loop runs downwards so that each corner is read before it is overwritten, and
    // the last one is saved first.
    if ((word & kRotate) != 0) {
        const float last[2] = {uv[3][0], uv[3][1]};
        for (int i = 3; i > 0; --i) {
            uv[i][0] = uv[i - 1][0];
            uv[i][1] = uv[i - 1][1];
        }
        uv[0][0] = last[0];
        uv[0][1] = last[1];
    }
    const float px[4][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    // Two triangles that share the diagonal from top-left to bottom-right.
    constexpr int kOrder[6] = {0, 1, 2, 2, 3, 0};
    for (int i = 0; i < 6; ++i) {
        const int c = kOrder[i];
        v[i] = {uv[c][0], uv[c][1], kWhiteOpaque, px[c][0], px[c][1], z};
    }
}

void DrawFast(const GR_ViewBounds& rect, const CBackground& set, const TilesetDrawInfo& info,
              const CLayerTilemapElement& map, float ox, float oy, float z, uint32_t mask, int32_t frame) {
    const int32_t w = set.tileWidth, h = set.tileHeight;
    // In 64 bits: a map or a view placed beyond 32 bits has the indefinite value as its edge, which must not
    // overflow the cell range (it is then empty or the whole map, never wrapped round).
    const int64_t left = Real_TruncateInt32(ox), top = Real_TruncateInt32(oy);
    // Clamping to 0 and count makes the result usable both as a first cell and as an end one past
    // the last. Offsets left of or above the map become 0.
    const auto cell = [](int64_t offset, int32_t size, int32_t count) {
        return static_cast<int32_t>(std::clamp<int64_t>(offset / size, 0, count));
    };
    const int32_t firstColumn = cell(rect.left - left, w, map.width);
    // Adding one tile before dividing includes a partly covered column. With 16 pixel tiles, the
    // map at 0 and the view's right edge at 100, 116 / 16 gives end 7, so columns 0 to 6 cover up
    // to 112.
    const int32_t endColumn = cell(int64_t{rect.right} + w - left, w, map.width);
    const int32_t firstRow = cell(rect.top - top, h, map.height);
    const int32_t endRow = cell(int64_t{rect.bottom} + h - top, h, map.height);
    if (endRow <= firstRow || endColumn <= firstColumn) return;
    // Rounded down to whole cells, so that a quad is never split between two allocations.
    const int32_t perChunk = GR_Batch_MaxVertices() / 6;
    // Counts the cells not yet visited, empty ones included, since the loop lowers it on continue
    // as well. It is therefore an upper bound on the quads still to come.
    int32_t remaining = (endRow - firstRow) * (endColumn - firstColumn);
    int32_t room = 0;
    Vertex_UVColourPos* v = nullptr;
    for (int32_t row = firstRow; row < endRow; ++row) {
        for (int32_t column = firstColumn; column < endColumn; ++column, --remaining) {
            const uint32_t word = map.tiles[static_cast<size_t>(row) * map.width + column] & mask;
            const int32_t drawn = DrawnTile(set, word, frame);
            if (drawn == 0) continue;
            // Allocation waits for a cell that draws, so an empty range takes no vertices. With 10
            // cells of which the first 3 are empty, 7 cells or 42 vertices are reserved; if just 2
            // of those draw, the 30 left over are returned at the end.
            if (room == 0) {
                room = std::min(remaining, perChunk);
                v = static_cast<Vertex_UVColourPos*>(
                    GR_Batch_Alloc(kPrimTriangleList, info.texture, kFormatUVColourPos, room * 6));
                // Without vertices the rest of the map is dropped; chunks already filled stay in
                // the batch.
                if (v == nullptr) return;
            }
            WriteCell(v, set, info, drawn, word, ox + static_cast<float>(int64_t{column} * w),
                      oy + static_cast<float>(int64_t{row} * h), z);
            v += 6;
            --room;
        }
    }
    // Cells of the last chunk that turned out empty hand their vertices back.
    if (room > 0) GR_Batch_Uncount(room * 6);
}

// A tile set on a trimmed or cropped page entry: every cell through the background's general draw.
void DrawPerTile(CBackground& set, const TilesetDrawInfo& info, const CLayerTilemapElement& map, float ox, float oy,
                 uint32_t mask, int32_t frame) {
    const float w = static_cast<float>(set.tileWidth), h = static_cast<float>(set.tileHeight);
    // No view rectangle is passed in, so the whole map is walked, including cells off screen.
    for (int32_t row = 0; row < map.height; ++row) {
        for (int32_t column = 0; column < map.width; ++column) {
            const uint32_t word = map.tiles[static_cast<size_t>(row) * map.width + column] & mask;
            const int32_t drawn = DrawnTile(set, word, frame);
            if (drawn == 0) continue;
            // The source corner in stored pixels. Tile 6 of 4 columns, 16 wide with a border of 2,
            // starts at 20 * 2 + 2 = 42 image pixels, or 21 at a scale of 0.5.
            const float left = static_cast<float>((2 * set.tileBorderX + set.tileWidth) * (drawn % set.tileColumns) +
                                                  set.tileBorderX) * info.scaleX;
            const float top = static_cast<float>((2 * set.tileBorderY + set.tileHeight) * (drawn / set.tileColumns) +
                                                 set.tileBorderY) * info.scaleY;
            const bool mirror = (word & kMirror) != 0, flip = (word & kFlip) != 0, rotate = (word & kRotate) != 0;
            float x = ox + static_cast<float>(column) * w, y = oy + static_cast<float>(row) * h;
            if (!rotate) {
                // A negative scale draws back from the origin, so the origin moves to the far edge
                // to keep the picture in its cell.
                x += mirror ? w : 0.0f;
                y += flip ? h : 0.0f;
            } else {
                // After the quarter turn the picture's width runs down and its height runs left.
                // Unflipped it would lie left of the cell, hence the shift by h; a flip turns the
                // height to the right and needs none. A mirror makes the width run up, hence the
                // shift by w.
                x += flip ? 0.0f : h;
                y += mirror ? w : 0.0f;
            }
            // Dividing by the stored scale restores the image size: 16 image pixels kept as 8 are
            // drawn at scale 2.
            const float xscale = (mirror ? -1.0f : 1.0f) / info.scaleX, yscale = (flip ? -1.0f : 1.0f) / info.scaleY;
            set.DrawGeneral(left, top, w * info.scaleX, h * info.scaleY, x, y, xscale, yscale, rotate ? -90.0f : 0.0f,
                            kWhiteOpaque, kWhiteOpaque, kWhiteOpaque, kWhiteOpaque, 1.0f);
        }
    }
}

}  // namespace

// The position and mask passed in are final: the map's own x, y and mask are not read here, so a
// caller has to combine them beforehand.
void Tilemap_Draw(const GR_ViewBounds& rect, const CLayerTilemapElement* map, float x, float y, uint32_t mask) {
    CBackground* set = Background_Get(map->tileSet);
    // Tile sizes and the column count are divisors further down, so zero has to stop here.
    if (set == nullptr || map->tiles == nullptr || set->tileWidth <= 0 || set->tileHeight <= 0 ||
        set->tileColumns <= 0) {
        return;
    }
    const TilesetDrawInfo info = Tileset_GetDrawInfo(*set);
    if (info.texture == nullptr) return;
    // The fraction is cut off, so 1.33 shows frame 1. A negative frame becomes 0, which keeps the
    // remainder in DrawnTile inside the table.
    const int32_t frame = std::max(0, Real_TruncateInt32(map->frame));
    if (info.fastPath) {
        DrawFast(rect, *set, info, *map, x, y, GR_DrawDepth, mask, frame);
    } else {
        DrawPerTile(*set, info, *map, x, y, mask, frame);
    }
}

// Without a layer the map is drawn at its own position.
void DrawLayerTilemap(const GR_ViewBounds& rect, const CLayer* layer, const CLayerTilemapElement* map) {
    const float x = map->x + (layer != nullptr ? layer->x : 0.0f), y = map->y + (layer != nullptr ? layer->y : 0.0f);
    // A bit survives if both masks have it: clearing bit 28 in either one draws the tiles
    // unmirrored.
    Tilemap_Draw(rect, map, x, y, map->mask & TilemapGlobalMask);
}
