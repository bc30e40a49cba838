// The tile-map built-ins: tile-map elements made, found and removed, their fields, their cells read and written by
// cell or by pixel, their masks, and the two immediate drawing built-ins. Cell positions from scripts are checked
// against the map: a cell outside it is never touched.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <string>

#include "core/instance.h"
#include "core/self_instance.h"
#include "graphics/draw_state.h"
#include "graphics/view.h"
#include "world/background.h"
#include "world/layer_builtin_args.h"
#include "world/layer_builtins.h"
#include "world/room.h"
#include "world/tilemap_draw.h"

namespace {

// The low 19 bits of a tile word hold the tile index, so an index runs from 0 to 524287. The bits
// above hold the flags and are kept apart by kKeptBits.
constexpr uint32_t kTileIndexBits = 0x7FFFF;

// Lookups here go through the layer system's target room, not straight to CurrentRoom as the
// legacy tile routines do.
CRoom* Room() { return Layer_GetTargetRoom(); }

// Argument 0 names the element. Asking for the tile-map kind is what makes the downcast valid;
// callers must handle null, and those that need the owning layer pass a pointer to receive it.
CLayerTilemapElement* Tilemap(TaggedValue* args, CLayer** layer = nullptr) {
    return static_cast<CLayerTilemapElement*>(LayerArgs_Element(Room(), args, 0, eLayerElement_Tilemap, layer));
}

// A map may exist without any cells. This must hold before CellAt is used or the size is relied
// on.
bool HasCells(const CLayerTilemapElement* map) { return map->tiles != nullptr && map->width > 0 && map->height > 0; }

uint32_t& CellAt(CLayerTilemapElement* map, int32_t cx, int32_t cy) {
    // Cells lie row by row: in a map 10 wide, cell (3, 2) is word 2 * 10 + 3 = 23. Nothing is
    // checked here, so callers first make sure that the map has cells and the position is inside.
    // The product is taken in size_t so that it cannot overflow an int32.
    return map->tiles[static_cast<size_t>(cy) * static_cast<size_t>(map->width) + static_cast<size_t>(cx)];
}

bool InsideMap(const CLayerTilemapElement* map, int32_t cx, int32_t cy) {
    // Valid positions run from 0 to one less than the size: in a map 10 wide, 9 is inside and 10
    // is not.
    return cx >= 0 && cy >= 0 && cx < map->width && cy < map->height;
}

// The most cells a tile map made or resized by a script may have (a 4096-cell square, 64 MB): a size from a script
// never asks for more.
constexpr int64_t kMostCells = int64_t{1} << 24;

// A cleared array of width x height words; none past the most cells or when it cannot be had.
uint32_t* NewCells(int32_t width, int32_t height) {
    // The product needs 64 bits: 65536 by 65536 would wrap to 0 in 32 bits and pass the limit,
    // while here it is 2^32 and is refused. Callers raise both sizes to at least 1 first, so the
    // count is positive.
    const int64_t count = int64_t{width} * int64_t{height};
    if (count > kMostCells) return nullptr;
    // A failed allocation gives null instead of throwing, and the empty parentheses set each word
    // to 0. The caller owns the array.
    return new (std::nothrow) uint32_t[static_cast<size_t>(count)]();
}

// A new size keeps the overlapping rows and columns; each dimension is at least 1. A size whose cell count cannot
// be held changes nothing.
void Tilemap_Resize(CLayerTilemapElement* map, int32_t width, int32_t height) {
    if (width == map->width && height == map->height) return;
    width = std::max(width, 1);
    height = std::max(height, 1);
    uint32_t* cells = NewCells(width, height);
    // The old cells are untouched until the new array exists, so a failure leaves the map whole.
    if (cells == nullptr) return;
    if (map->tiles != nullptr) {
        // Only the overlap is copied. Going from 10 by 5 to 6 by 8 copies 6 columns of 5 rows, and
        // the 3 new rows stay 0.
        const int32_t columns = std::min(width, map->width), rows = std::min(height, map->height);
        for (int32_t y = 0; y < rows; ++y) {
            for (int32_t x = 0; x < columns; ++x) cells[static_cast<size_t>(y) * width + x] = CellAt(map, x, y);
        }
        // Cells that came with the game data lie inside its image and must not be deleted; only
        // arrays allocated on their own are freed.
        if (!GameData_ContainsPointer(map->tiles)) delete[] map->tiles;
    }
    // The array and its sizes change together, after the copy, because CellAt reads the old rows
    // with the old width.
    map->tiles = cells;
    map->width = width;
    map->height = height;
}

// The tile word with the map's and the global mask applied, then reduced to its index, is below the set's count.
bool IndexFits(const CLayerTilemapElement* map, const CBackground* set, uint32_t word) {
    // For a set of 20 tiles, indices 0 to 19 fit. Flag bits play no part, and a mask that hides
    // some index bits can make a larger index fit. Only the test is masked; the callers store the
    // word as given.
    return (word & map->mask & TilemapGlobalMask & kTileIndexBits) < static_cast<uint32_t>(set->tileCount);
}

// The cell under a pixel (arguments pixelArg and pixelArg + 1) for the pixel routines, with their messages. The
// corrupted and tile-set texts of some routines end in a line feed.
struct PixelCell {
    // These are filled in only when inside is true; callers test inside before they touch the map
    // or the set.
    CLayerTilemapElement* map = nullptr;
    CBackground* set = nullptr;
    int32_t cx = 0, cy = 0;
    bool inside = false;
};

// Finds the map, its cells and its tile set in that order, then turns the pixel into a cell. Each
// failed lookup gives its own message, while a pixel off the map is silent; in all these cases
// inside stays false.
PixelCell CellAtPixel(TaggedValue* args, int pixelArg, bool messagesEndInLineFeed) {
    PixelCell cell;
    CLayer* layer = nullptr;
    CLayerTilemapElement* map = Tilemap(args, &layer);
    if (map == nullptr || layer == nullptr) {
        LayerArgs_Warn(" - couldn't find specified tilemap\n");
        return cell;
    }
    if (!HasCells(map)) {
        LayerArgs_Error(messagesEndInLineFeed ? " - tilemap element corrupted\n" : " - tilemap element corrupted");
        return cell;
    }
    CBackground* set = Background_Get(map->tileSet);
    if (set == nullptr) {
        LayerArgs_Error(messagesEndInLineFeed ? " - could not find tileset for this map\n"
                                              : " - could not find tileset for this map");
        return cell;
    }
    // A map's position is relative to its layer, so both offsets are taken off the room position
    // to get a pixel within the map.
    const float lx = QBGF(args, pixelArg) - (map->x + layer->x);
    const float ly = QBGF(args, pixelArg + 1) - (map->y + layer->y);
    // The size in pixels is multiplied in 64 bits, since cells times tile size can pass the int32
    // range.
    const auto width = static_cast<float>(int64_t{map->width} * set->tileWidth);
    const auto height = static_cast<float>(int64_t{map->height} * set->tileHeight);
    // Written as a negated test so that a NaN, which fails each comparison, counts as outside. A
    // tile size of 0 makes the map 0 pixels wide and also ends here, before the divisions below.
    if (!(lx >= 0.0f && ly >= 0.0f && lx < width && ly < height)) return cell;
    // With tiles 16 wide, pixel 35 gives 35 / 16 = 2.1875, which is column 2.
    const float cx = std::floor(lx * (1.0f / static_cast<float>(set->tileWidth)));
    const float cy = std::floor(ly * (1.0f / static_cast<float>(set->tileHeight)));
    cell.map = map;
    cell.set = set;
    // Multiplying by a rounded reciprocal can carry a pixel at the far edge to one column too
    // many; the clamp keeps it in the last cell.
    cell.cx = std::clamp(static_cast<int32_t>(cx), 0, map->width - 1);
    cell.cy = std::clamp(static_cast<int32_t>(cy), 0, map->height - 1);
    cell.inside = true;
    return cell;
}

void F_LayerTilemapGetId(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 1)) return;
    CLayer* layer = LayerArgs_Layer(Room(), args, 0);
    if (layer == nullptr) {
        LayerArgs_Warn(" - specified tilemap not found\n");
        return;
    }
    // The map is looked up by the layer's own name, so a map named differently is not found. An
    // element of that name but another kind also answers -1.
    const CLayerElement* element = Layer_FindElementByName(layer, layer->name.c_str());
    if (element != nullptr && element->kind == eLayerElement_Tilemap) Value_InitReal(&result, element->id);
}

void F_LayerTilemapExists(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, 0);
    if (!LayerArgs_CountIs(argc, 2)) return;
    CLayer* layer = LayerArgs_Layer(Room(), args, 0);
    if (layer == nullptr) {
        LayerArgs_Warn(" - specified tilemap not found\n");
        return;
    }
    // Only the given layer is searched: a map that lives in another layer answers 0, as does an id
    // belonging to another kind of element.
    const CLayerElement* element = Layer_FindElementInLayer(layer, QBGI32(args, 1));
    if (element != nullptr && element->kind == eLayerElement_Tilemap) Value_InitReal(&result, 1);
}

void F_LayerTilemapCreate(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 6)) return;
    CRoom* room = Room();
    CLayer* layer = LayerArgs_Layer(room, args, 0);
    if (layer == nullptr) {
        LayerArgs_Warn(" - could not find specified layer in current room\n");
        return;
    }
    // Sizes of 0 or less become 1, so a map made here has at least one cell.
    const int32_t width = std::max(QBGI32(args, 4), 1), height = std::max(QBGI32(args, 5), 1);
    // The cells are allocated before the element is taken from the pool, so a size that fails
    // leaves no unfinished element behind.
    uint32_t* cells = NewCells(width, height);
    if (cells == nullptr) {
        LayerArgs_Error(" - tilemap too large");
        return;
    }
    auto* map = static_cast<CLayerTilemapElement*>(ElementPool_Alloc(eLayerElement_Tilemap));
    map->x = QBGF(args, 1);
    map->y = QBGF(args, 2);
    map->tileSet = QBGI32(args, 3);
    map->width = width;
    map->height = height;
    // From here the element holds the array; Tilemap_Resize frees it when it puts another in its
    // place.
    map->tiles = cells;
    Value_InitReal(&result, LayerArgs_AddElement(room, layer, map));
}

void F_TilemapTileset(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 2)) return;
    // The answer is -1 on success too, so a script learns nothing from it. The same goes for the
    // position, size and mask setters and tilemap_clear.
    if (CLayerTilemapElement* map = Tilemap(args)) map->tileSet = QBGI32(args, 1);
}

template <float CLayerTilemapElement::*Field>
void F_TilemapSetFloat(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 2)) return;
    if (CLayerTilemapElement* map = Tilemap(args)) map->*Field = QBGF(args, 1);
}

template <auto Field>
void F_TilemapGet(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 1)) return;
    // One body serves integer, float and mask fields. A map that isn't found leaves -1, which a
    // position could also hold.
    if (const CLayerTilemapElement* map = Tilemap(args)) Value_InitReal(&result, map->*Field);
}

void F_TilemapGetFrame(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 1)) return;
    if (const CLayerTilemapElement* map = Tilemap(args)) {
        // Kept apart from the general getter because a missing map gives a warning here.
        Value_InitReal(&result, map->frame);
    } else {
        LayerArgs_Warn(" - couldn't find specified tilemap\n");
    }
}

template <int32_t CBackground::*Field>
void F_TilemapGetTileSize(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 1)) return;
    const CLayerTilemapElement* map = Tilemap(args);
    if (map == nullptr) return;
    // The tile size belongs to the tile set, not the map, so a map whose set is gone has none to
    // answer.
    if (const CBackground* set = Background_Get(map->tileSet)) {
        Value_InitReal(&result, set->*Field);
    } else {
        LayerArgs_Error(" - could not find tileset for this map");
    }
}

// Registered with one argument, the two resizers need the element and the size.
template <bool Width>
void F_TilemapSetSize(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 2)) return;
    CLayerTilemapElement* map = Tilemap(args);
    if (map == nullptr) return;
    const int32_t size = QBGI32(args, 1);
    // The other dimension is passed on as it stands: setting the width of a 10 by 5 map to 20 asks
    // for 20 by 5.
    Tilemap_Resize(map, Width ? size : map->width, Width ? map->height : size);
}

void F_TilemapGetCell(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 3)) return;
    CLayerTilemapElement* map = Tilemap(args);
    if (map == nullptr) {
        LayerArgs_Warn(" - couldn't find specified tilemap\n");
        return;
    }
    if (!HasCells(map)) {
        LayerArgs_Error(" - tilemap element corrupted");
        return;
    }
    const int32_t cx = QBGI32(args, 1), cy = QBGI32(args, 2);
    // A cell outside the map leaves -1 without a message. The word is answered unsigned, so even
    // one with its top bit set is positive and can't be mistaken for -1.
    if (InsideMap(map, cx, cy)) Value_InitReal(&result, CellAt(map, cx, cy));
}

void F_TilemapSet(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    // Unlike most setters here this one answers a bool, true only once the cell has been written.
    Value_InitBool(&result, false);
    if (!LayerArgs_CountIs(argc, 4, "tilemap_set() - wrong number of arguments\n")) return;
    CLayerTilemapElement* map = Tilemap(args);
    if (map == nullptr) {
        LayerArgs_Warn(" - couldn't find specified tilemap\n");
        return;
    }
    if (!HasCells(map)) {
        LayerArgs_Warn(" - tilemap is 0 by 0, not setting anything\n");
        return;
    }
    const uint32_t word = QBGU32(args, 1);
    const int32_t cx = QBGI32(args, 2), cy = QBGI32(args, 3);
    if (!InsideMap(map, cx, cy)) return;
    const CBackground* set = Background_Get(map->tileSet);
    // Without a tile set there is no count to compare with, so the word is stored unchecked. The
    // pixel version can't do the same, as it needs the set's tile size to find the cell.
    if (set != nullptr && !IndexFits(map, set, word)) {
        LayerArgs_Warn(" - tile index outside tile set size\n");
        return;
    }
    CellAt(map, cx, cy) = word;
    Value_InitBool(&result, true);
}

void F_TilemapGetAtPixel(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 3)) return;
    const PixelCell cell = CellAtPixel(args, 1, false);
    if (cell.inside) Value_InitReal(&result, CellAt(cell.map, cell.cx, cell.cy));
}

void F_TilemapSetAtPixel(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitBool(&result, false);
    if (!LayerArgs_CountIs(argc, 4)) return;
    // The word is argument 1 here, so the pixel starts at argument 2; in the reading routines it
    // starts at argument 1.
    const PixelCell cell = CellAtPixel(args, 2, true);
    if (!cell.inside) return;
    const uint32_t word = QBGU32(args, 1);
    if (!IndexFits(cell.map, cell.set, word)) {
        LayerArgs_Warn(" - tile index outside tile set count\n");
        return;
    }
    CellAt(cell.map, cell.cx, cell.cy) = word;
    Value_InitBool(&result, true);
}

template <bool X>
void F_TilemapGetCellAtPixel(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 3)) return;
    const PixelCell cell = CellAtPixel(args, 1, false);
    // The cell search is the same for both routines, and the template argument picks the column or
    // the row.
    if (cell.inside) Value_InitReal(&result, X ? cell.cx : cell.cy);
}

void F_TilemapClear(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 2)) return;
    CLayer* layer = nullptr;
    CLayerTilemapElement* map = Tilemap(args, &layer);
    if (map == nullptr || layer == nullptr) return;
    if (!HasCells(map)) {
        LayerArgs_Error(" - tilemap element corrupted");
        return;
    }
    const uint32_t word = QBGU32(args, 1);
    // The same word goes into each cell, flags included. Word 0 empties the map, since index 0
    // counts as empty.
    std::fill(map->tiles, map->tiles + static_cast<size_t>(map->width) * static_cast<size_t>(map->height), word);
}

void F_TilemapSetMask(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 2)) return;
    if (CLayerTilemapElement* map = Tilemap(args)) {
        // The mask is stored beside the cells and leaves them as they are. It takes effect where
        // words are drawn or checked against the tile set, so tilemap_get still answers the full
        // word.
        map->mask = QBGU32(args, 1);
    } else {
        LayerArgs_Warn(" - couldn't find specified tilemap\n");
    }
}

void F_TilemapSetGlobalMask(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 1)) return;
    // One mask is shared by all maps and combined with each map's own: a bit counts only if both
    // have it set.
    TilemapGlobalMask = QBGU32(args, 0);
}

void F_TilemapGetGlobalMask(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, TilemapGlobalMask);
}

// Immediate drawing is culled against the view and happens at the depth of the calling instance.
void DrawAtCallerDepth(CInstance* self) {
    // When the caller is not an instance, the depth stays as it was last set.
    if (const CInstance* instance = Self_Instance(self)) GR_SetDepth(instance->depth);
}

void F_DrawTilemap(TaggedValue& result, CInstance* self, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 3)) return;
    const CLayerTilemapElement* map = Tilemap(args);
    if (map == nullptr) {
        LayerArgs_Warn(" - couldn't find specified tilemap\n");
        return;
    }
    if (!HasCells(map)) {
        LayerArgs_Error(" - tilemap element corrupted");
        return;
    }
    DrawAtCallerDepth(self);
    // The position comes from the arguments alone; neither the map's own position nor its layer's
    // is added here.
    Tilemap_Draw(view.bounds, map, QBGF(args, 1), QBGF(args, 2), map->mask & TilemapGlobalMask);
}

void F_DrawTile(TaggedValue& result, CInstance* self, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 5)) return;
    const int32_t tileSet = QBGI32(args, 0);
    const CBackground* set = Background_Get(tileSet);
    if (set == nullptr) {
        LayerArgs_Warn(" - couldn't find specified tilemap\n");
        return;
    }
    uint32_t word = QBGU32(args, 1);
    // No mask is applied to this index, in line with the full mask given to the draw call below.
    if ((word & kTileIndexBits) >= static_cast<uint32_t>(set->tileCount)) {
        LayerArgs_Warn(" - tile index outside tile set count\n");
        return;
    }
    // One tile is a map of one cell.
    CLayerTilemapElement one;
    // This map lives only for the call and borrows the local word as its single cell, so nothing
    // may keep a pointer to it. The frame is read as a whole number.
    one.tileSet = tileSet;
    one.width = one.height = 1;
    one.frame = static_cast<float>(QBGI32(args, 2));
    one.tiles = &word;
    DrawAtCallerDepth(self);
    Tilemap_Draw(view.bounds, &one, QBGF(args, 3), QBGF(args, 4), 0xFFFFFFFFu);
}

// Tile words. They are taken as int32 and answered as int32 reals; a flag counts above 0.5.
constexpr uint32_t kMirror = 1u << 28;
// Mirror, flip and rotate are single bits well above the index, so they can be combined freely and
// never change which tile is meant.
constexpr uint32_t kFlip = 1u << 29;
constexpr uint32_t kRotate = 1u << 30;
// This is the exact complement of kTileIndexBits: bits 19 to 31.
constexpr uint32_t kKeptBits = 0xFFF80000;

// Answering as signed lets a word pass through the int32 reads of these routines unchanged:
// 0x80000000 is answered as -2147483648 and read back as the same bits.
void AnswerWord(TaggedValue& result, uint32_t word) { Value_InitReal(&result, static_cast<int32_t>(word)); }

void F_TileSetEmpty(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    // Clears the index and keeps the rest: 0x10000005 becomes 0x10000000, an empty tile that is
    // still mirrored.
    if (LayerArgs_CountIs(argc, 1)) AnswerWord(result, static_cast<uint32_t>(QBGI32(args, 0)) & kKeptBits);
}

void F_TileSetIndex(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 2)) return;
    // The old index is cleared before the new one is put in: 0x10000005 with index 7 gives
    // 0x10000007. The new index must lie between 0 and 524287 to stay within its own bits.
    AnswerWord(result, (static_cast<uint32_t>(QBGI32(args, 0)) & kKeptBits) | static_cast<uint32_t>(QBGI32(args, 1)));
}

template <uint32_t Bit>
void F_TileSetBit(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 2)) return;
    const auto word = static_cast<uint32_t>(QBGI32(args, 0));
    // Sets or clears the one bit and leaves the index and other flags alone, so doing it twice
    // changes nothing more.
    AnswerWord(result, QBGR(args, 1) > 0.5 ? word | Bit : word & ~Bit);
}

// The getters' count messages carry the family's older name.
bool TileGetterCountIs(int argc) {
    // The text is built on each call, even when the count is right, and must live until
    // LayerArgs_CountIs returns because only its characters are passed.
    const std::string message = "tilemap_" + std::string(LayerArgs_RunningName()) + "() - wrong number of arguments";
    return LayerArgs_CountIs(argc, 1, message.c_str());
}

void F_TileGetEmpty(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    // Only the index decides: 0x10000000, mirrored but with index 0, still counts as empty.
    if (TileGetterCountIs(argc)) Value_InitReal(&result, (QBGI32(args, 0) & kTileIndexBits) == 0 ? 1 : 0);
}

void F_TileGetIndex(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    // Combining with the unsigned constant makes the result unsigned, so a negative word still
    // gives an index from 0 to 524287.
    if (TileGetterCountIs(argc)) Value_InitReal(&result, QBGI32(args, 0) & kTileIndexBits);
}

template <uint32_t Bit>
void F_TileGetBit(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    // The answer is 1 or 0 rather than the bit's own value, so it can be handed straight back to
    // the matching setter.
    if (TileGetterCountIs(argc)) Value_InitReal(&result, (static_cast<uint32_t>(QBGI32(args, 0)) & Bit) != 0 ? 1 : 0);
}

using M = CLayerTilemapElement;

// The number in each row is the registered argument count. Nearly all handlers check the count
// again themselves, and for the two resizers that check asks for more than the row says.
constexpr BuiltinSpec kTilemapBuiltins[] = {
    {"layer_tilemap_get_id", F_LayerTilemapGetId, 1},
    {"layer_tilemap_exists", F_LayerTilemapExists, 2},
    {"layer_tilemap_create", F_LayerTilemapCreate, 6},
    {"layer_tilemap_destroy", LayerArgs_DestroyElementRoutine, 1},
    {"tilemap_tileset", F_TilemapTileset, 2},
    {"tilemap_x", F_TilemapSetFloat<&M::x>, 2},
    {"tilemap_y", F_TilemapSetFloat<&M::y>, 2},
    {"tilemap_get_tileset", F_TilemapGet<&M::tileSet>, 1},
    {"tilemap_get_x", F_TilemapGet<&M::x>, 1},
    {"tilemap_get_y", F_TilemapGet<&M::y>, 1},
    {"tilemap_get_width", F_TilemapGet<&M::width>, 1},
    {"tilemap_get_height", F_TilemapGet<&M::height>, 1},
    {"tilemap_get_frame", F_TilemapGetFrame, 1},
    {"tilemap_get_tile_width", F_TilemapGetTileSize<&CBackground::tileWidth>, 1},
    {"tilemap_get_tile_height", F_TilemapGetTileSize<&CBackground::tileHeight>, 1},
    {"tilemap_set_width", F_TilemapSetSize<true>, 1},
    {"tilemap_set_height", F_TilemapSetSize<false>, 1},
    {"tilemap_get", F_TilemapGetCell, 3},
    {"tilemap_set", F_TilemapSet, 4},
    {"tilemap_get_at_pixel", F_TilemapGetAtPixel, 3},
    {"tilemap_set_at_pixel", F_TilemapSetAtPixel, 4},
    {"tilemap_get_cell_x_at_pixel", F_TilemapGetCellAtPixel<true>, 3},
    {"tilemap_get_cell_y_at_pixel", F_TilemapGetCellAtPixel<false>, 3},
    {"tilemap_clear", F_TilemapClear, 2},
    {"tilemap_set_mask", F_TilemapSetMask, 2},
    {"tilemap_get_mask", F_TilemapGet<&M::mask>, 1},
    {"tilemap_set_global_mask", F_TilemapSetGlobalMask, 1},
    {"tilemap_get_global_mask", F_TilemapGetGlobalMask, 0},
    {"draw_tilemap", F_DrawTilemap, 3},
    {"draw_tile", F_DrawTile, 5},
};

// These work on plain tile words and need no room, layer or map. A script typically reads a word
// with tilemap_get, changes it here and stores it with tilemap_set.
constexpr BuiltinSpec kTileDataBuiltins[] = {
    {"tile_set_empty", F_TileSetEmpty, 1},
    {"tile_set_index", F_TileSetIndex, 2},
    {"tile_set_mirror", F_TileSetBit<kMirror>, 2},
    {"tile_set_flip", F_TileSetBit<kFlip>, 2},
    {"tile_set_rotate", F_TileSetBit<kRotate>, 2},
    {"tile_get_empty", F_TileGetEmpty, 1},
    {"tile_get_index", F_TileGetIndex, 1},
    {"tile_get_mirror", F_TileGetBit<kMirror>, 1},
    {"tile_get_flip", F_TileGetBit<kFlip>, 1},
    {"tile_get_rotate", F_TileGetBit<kRotate>, 1},
};

}  // namespace

// Both tables are constants that last for the whole run, so the spans stay valid for whoever
// registers them.
std::span<const BuiltinSpec> TilemapBuiltins() { return kTilemapBuiltins; }
std::span<const BuiltinSpec> TileDataBuiltins() { return kTileDataBuiltins; }
