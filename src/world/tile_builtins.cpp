// The legacy tile built-ins: tiles of the current room added, found, read, changed and deleted by id, or a whole
// depth (a tile layer) at once. Depths are compared as 32-bit floats, exactly.
#include <vector>

#include "core/runtime_error.h"
#include "sprites/graphics_helpers.h"
#include "world/background.h"
#include "world/background_builtins.h"
#include "world/room.h"

namespace {

// The index in the current room of the tile whose id is argument 0; -1, reported, when there is none.
int32_t FindTileIndex(TaggedValue* args) {
    // With no current room the index is -1 just as for an unknown id, so both cases end in the
    // same report.
    const int32_t index = CurrentRoom != nullptr ? CurrentRoom->FindTile(QBGI32(args, 0)) : -1;
    if (index < 0) Error_Report("Tile does not exist.", false);
    return index;
}

// The pointer goes straight into the room's tile array. Adding or deleting a tile can move that
// array, so callers use the pointer at once and never keep it.
RuntimeTile* FindTile(TaggedValue* args) {
    const int32_t index = FindTileIndex(args);
    return index >= 0 ? &CurrentRoom->tiles[static_cast<size_t>(index)] : nullptr;
}

void F_TileAdd(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // The answer is set to -1 before anything can fail, so each early return below already has its
    // result.
    Value_InitReal(&result, -1);
    if (!Background_Exists(QBGI32(args, 0))) {
        Error_Report("Background does not exist.", false);
        return;
    }
    // Without a room the answer stays -1 and nothing is reported, unlike a missing background.
    if (CurrentRoom == nullptr) return;
    RuntimeTile tile;
    tile.index = QBGI32(args, 0);
    tile.sourceLeft = QBGI32(args, 1);
    tile.sourceTop = QBGI32(args, 2);
    tile.width = QBGI32(args, 3);
    tile.height = QBGI32(args, 4);
    tile.x = QBGF(args, 5);
    tile.y = QBGF(args, 6);
    tile.depth = QBGF(args, 7);
    // AddTile answers a position in the array, while scripts hold ids, so the id is read back from
    // the stored tile.
    const int32_t index = CurrentRoom->AddTile(tile);
    Value_InitReal(&result, CurrentRoom->tiles[static_cast<size_t>(index)].id);
}

void F_TileDelete(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // An unknown id is reported by FindTileIndex and nothing is deleted. Deleting moves the later
    // tiles down, so positions got earlier from tile_get_id may then name other tiles.
    if (const int32_t index = FindTileIndex(args); index >= 0) CurrentRoom->DeleteTile(index);
}

void F_TileExists(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // This asks the room directly instead of through FindTileIndex, because a missing tile is a
    // normal answer here and must not raise the report.
    Value_InitReal(&result, CurrentRoom != nullptr && CurrentRoom->FindTile(QBGI32(args, 0)) >= 0 ? 1 : 0);
}

void F_TileGetCount(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, CurrentRoom != nullptr ? static_cast<double>(CurrentRoom->tiles.size()) : 0.0);
}

void F_TileGetId(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t index = QBGI32(args, 0);
    // The argument is a position, not an id: with two tiles, 0 and 1 answer ids, while 2 and -1
    // answer -1 without a report.
    const bool inRange = CurrentRoom != nullptr && index >= 0 && index < static_cast<int32_t>(CurrentRoom->tiles.size());
    Value_InitReal(&result, inRange ? CurrentRoom->tiles[static_cast<size_t>(index)].id : -1);
}

void F_TileGetIds(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue*) {
    // With no room or no tiles the result is left as the caller prepared it, and no array is made.
    // This comes before the count check, so a wrong count in an empty room goes unreported.
    if (CurrentRoom == nullptr || CurrentRoom->tiles.empty()) return;
    if (argc != 0) {
        Error_Report("Incorrect argument count", false);
        return;
    }
    std::vector<double> ids;
    for (const RuntimeTile& t : CurrentRoom->tiles) ids.push_back(t.id);
    ReturnRealArray(result, ids);
}

void F_TileGetIdsAtDepth(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CurrentRoom == nullptr || CurrentRoom->tiles.empty()) return;
    const float depth = QBGF(args, 0);
    std::vector<double> ids;
    for (const RuntimeTile& t : CurrentRoom->tiles) {
        // The argument was narrowed to a float in the same way as the stored depth, so a depth
        // such as 0.1, which has no exact form, still matches itself.
        if (t.depth == depth) ids.push_back(t.id);
    }
    // When the room has tiles but none at this depth, the answer is an array holding the single
    // value 0. A script must not take that 0 for a tile id.
    if (ids.empty()) ids.push_back(0);
    ReturnRealArray(result, ids);
}

// The getters answer the field, 0 for a missing tile.
template <auto Field>
void F_TileGet(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const RuntimeTile* t = FindTile(args);
    // One body serves float, integer and bool fields by widening to double, so visible answers 1
    // or 0. Since 0 is also a real field value, only the report tells a missing tile apart.
    Value_InitReal(&result, t != nullptr ? static_cast<double>(t->*Field) : 0.0);
}

template <auto Field>
void F_TileSetFloat(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // The value is converted only once the tile is found; for a missing id the report is the only
    // effect.
    if (RuntimeTile* t = FindTile(args)) t->*Field = QBGF(args, 1);
}

template <auto Field>
void F_TileSetInt(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (RuntimeTile* t = FindTile(args)) t->*Field = QBGI32(args, 1);
}

void F_TileSetPosition(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // One lookup covers both coordinates, so a missing tile is reported once and neither
    // coordinate changes.
    if (RuntimeTile* t = FindTile(args)) {
        t->x = QBGF(args, 1);
        t->y = QBGF(args, 2);
    }
}

void F_TileSetScale(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (RuntimeTile* t = FindTile(args)) {
        // A negative scale mirrors the tile about its position: 32 wide at x 10 with xscale -1, it
        // covers -22 up to 10.
        t->xscale = QBGF(args, 1);
        t->yscale = QBGF(args, 2);
    }
}

void F_TileSetRegion(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (RuntimeTile* t = FindTile(args)) {
        t->sourceLeft = QBGI32(args, 1);
        t->sourceTop = QBGI32(args, 2);
        // Width and height are the size of the piece cut from the background and also the tile's
        // unscaled size in the room, so changing them changes which points tile_layer_find hits.
        t->width = QBGI32(args, 3);
        t->height = QBGI32(args, 4);
    }
}

void F_TileSetVisible(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (RuntimeTile* t = FindTile(args)) t->visible = QBGB(args, 1);
}

void F_TileLayerHide(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CurrentRoom != nullptr) CurrentRoom->HideTilesAtDepth(QBGF(args, 0));
}

void F_TileLayerShow(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CurrentRoom != nullptr) CurrentRoom->ShowTilesAtDepth(QBGF(args, 0));
}

void F_TileLayerDelete(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CurrentRoom != nullptr) CurrentRoom->DeleteTilesAtDepth(QBGF(args, 0));
}

void F_TileLayerShift(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // Argument 0 picks the depth and the other two are an offset added to each position: a tile at
    // (0, 0) shifted by 5 and 6 ends at (5, 6).
    if (CurrentRoom != nullptr) CurrentRoom->ShiftTilesAtDepth(QBGF(args, 0), QBGF(args, 1), QBGF(args, 2));
}

void F_TileLayerDepth(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // The old depth comes first, the new one second. Afterwards the moved tiles answer to the new
    // depth in the other layer routines, together with those already there.
    if (CurrentRoom != nullptr) CurrentRoom->SetTileDepth(QBGF(args, 0), QBGF(args, 1));
}

void F_TileLayerFind(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // The arguments are depth, x and y. Finding nothing is a normal answer, so it gives -1 without
    // a report.
    const int32_t index =
        CurrentRoom != nullptr ? CurrentRoom->FindTileAt(QBGF(args, 0), QBGF(args, 1), QBGF(args, 2)) : -1;
    Value_InitReal(&result, index >= 0 ? CurrentRoom->tiles[static_cast<size_t>(index)].id : -1);
}

void F_TileLayerDeleteAt(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CurrentRoom != nullptr) CurrentRoom->DeleteTilesAt(QBGF(args, 0), QBGF(args, 1), QBGF(args, 2));
}

// The number in each row is the argument count the routine is registered with; the handlers index
// args up to that count without checking it. Getters and simple setters differ only in the member
// pointer given to their template.
constexpr BuiltinSpec kTileBuiltins[] = {
    {"tile_add", F_TileAdd, 8},
    {"tile_delete", F_TileDelete, 1},
    {"tile_exists", F_TileExists, 1},
    {"tile_get_count", F_TileGetCount, 0},
    {"tile_get_id", F_TileGetId, 1},
    {"tile_get_ids", F_TileGetIds, 0},
    {"tile_get_ids_at_depth", F_TileGetIdsAtDepth, 1},
    {"tile_get_x", F_TileGet<&RuntimeTile::x>, 1},
    {"tile_get_y", F_TileGet<&RuntimeTile::y>, 1},
    {"tile_get_depth", F_TileGet<&RuntimeTile::depth>, 1},
    {"tile_get_xscale", F_TileGet<&RuntimeTile::xscale>, 1},
    {"tile_get_yscale", F_TileGet<&RuntimeTile::yscale>, 1},
    {"tile_get_alpha", F_TileGet<&RuntimeTile::alpha>, 1},
    {"tile_get_background", F_TileGet<&RuntimeTile::index>, 1},
    {"tile_get_left", F_TileGet<&RuntimeTile::sourceLeft>, 1},
    {"tile_get_top", F_TileGet<&RuntimeTile::sourceTop>, 1},
    {"tile_get_width", F_TileGet<&RuntimeTile::width>, 1},
    {"tile_get_height", F_TileGet<&RuntimeTile::height>, 1},
    {"tile_get_blend", F_TileGet<&RuntimeTile::blend>, 1},
    {"tile_get_visible", F_TileGet<&RuntimeTile::visible>, 1},
    {"tile_set_position", F_TileSetPosition, 3},
    {"tile_set_depth", F_TileSetFloat<&RuntimeTile::depth>, 2},
    {"tile_set_scale", F_TileSetScale, 3},
    {"tile_set_alpha", F_TileSetFloat<&RuntimeTile::alpha>, 2},
    {"tile_set_blend", F_TileSetInt<&RuntimeTile::blend>, 2},
    {"tile_set_background", F_TileSetInt<&RuntimeTile::index>, 2},
    {"tile_set_region", F_TileSetRegion, 5},
    {"tile_set_visible", F_TileSetVisible, 2},
    {"tile_layer_hide", F_TileLayerHide, 1},
    {"tile_layer_show", F_TileLayerShow, 1},
    {"tile_layer_delete", F_TileLayerDelete, 1},
    {"tile_layer_shift", F_TileLayerShift, 3},
    {"tile_layer_depth", F_TileLayerDepth, 2},
    {"tile_layer_find", F_TileLayerFind, 3},
    {"tile_layer_delete_at", F_TileLayerDeleteAt, 3},
};

}  // namespace

// The table is a constant that lasts for the whole run, so the span stays valid after the call.
std::span<const BuiltinSpec> TileBuiltins() { return kTileBuiltins; }
