// The legacy tile element built-ins: one region of a sprite or background placed on a layer, created, tested,
// removed, and read or written field by field.
#include <cmath>
#include <cstdint>

#include "core/array_results.h"
#include "world/layer_builtin_args.h"
#include "world/layer_builtins.h"
#include "world/room.h"

namespace {

using T = CLayerTileElement;

CRoom* Room() { return Layer_GetTargetRoom(); }

// Argument 0 is the element id. The kind is passed along with it, and callers take a null answer
// to mean that there is no tile to work on.
CLayerTileElement* Tile(TaggedValue* args) {
    return LayerArgs_ElementAs<CLayerTileElement>(Room(), args, 0, eLayerElement_Tile);
}

// The result starts at -1, so each early return answers -1. The arguments after the layer are x,
// y, the resource index, then left, top, width and height of the region. The layer is looked up
// before anything is allocated, so a failed look-up leaves no pool element to give back.
void F_LayerTileCreate(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 8)) return;
    CRoom* room = Room();
    CLayer* layer = LayerArgs_Layer(room, args, 0);
    if (layer == nullptr) {
        LayerArgs_Warn(" - could not find specified layer in current room\n");
        return;
    }
    auto* tile = static_cast<CLayerTileElement*>(ElementPool_Alloc(eLayerElement_Tile));
    tile->x = QBGF(args, 1);
    tile->y = QBGF(args, 2);
    tile->index = QBGI32(args, 3);
    tile->sourceLeft = QBGI32(args, 4);
    tile->sourceTop = QBGI32(args, 5);
    tile->width = QBGI32(args, 6);
    tile->height = QBGI32(args, 7);
    // Scale, blend and alpha are not written here: they keep what ElementPool_Alloc gave the
    // element.
    tile->visible = true;
    Value_InitReal(&result, LayerArgs_AddElement(room, layer, tile));
}

// One argument asks the room for an element of any kind, two ask the layer for a legacy tile.
void F_LayerTileExists(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, 0);
    CRoom* room = Room();
    if (argc == 1) {
        if (Layer_FindElement(room, QBGI32(args, 0), nullptr) != nullptr) Value_InitReal(&result, 1);
    } else if (argc == 2) {
        const CLayerElement* element = Layer_FindElementInLayer(LayerArgs_Layer(room, args, 0), QBGI32(args, 1));
        // Unlike the one-argument form, this one checks the kind, so the id of an instance element
        // on the layer still answers 0.
        if (element != nullptr && element->kind == eLayerElement_Tile) Value_InitReal(&result, 1);
    } else {
        LayerArgs_Error(" - takes one or two parameters");
    }
}

// Changes the four region fields together and leaves position and scale alone. The result is -1
// whether or not a tile was found.
void F_LayerTileRegion(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 5)) return;
    if (CLayerTileElement* tile = Tile(args)) {
        tile->sourceLeft = QBGI32(args, 1);
        tile->sourceTop = QBGI32(args, 2);
        tile->width = QBGI32(args, 3);
        tile->height = QBGI32(args, 4);
    }
}

void F_LayerTileGetRegion(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 1)) return;
    if (const CLayerTileElement* tile = Tile(args)) {
        // The order matches what layer_tile_region takes after the id. Without a tile the result
        // stays the plain number -1, so a script has to tell an array from a real.
        const double region[] = {static_cast<double>(tile->sourceLeft), static_cast<double>(tile->sourceTop),
                                 static_cast<double>(tile->width), static_cast<double>(tile->height)};
        ReturnRealArray(result, region);
    }
}

// How each setter reads its value.
void Store(int32_t& field, TaggedValue* args) { field = QBGI32(args, 1); }
// The overload follows from the field's type. Because the field is a non-const reference, nothing
// is converted: a bool field would not compile here.
void Store(float& field, TaggedValue* args) { field = QBGF(args, 1); }

// Field is a pointer to member fixed at compile time, so F_TileSet<&T::x> is a routine of its own
// that writes argument 1 to tile->x. The result is -1 on success too.
template <auto Field>
void F_TileSet(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIsQuoted(argc, 2)) return;
    if (CLayerTileElement* tile = Tile(args)) Store(tile->*Field, args);
}

// The blend colour is the real truncated toward zero; a value beyond 32 bits (or not a number) keeps its low bits
// as far as a 64-bit integer holds them.
void F_LayerTileBlend(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIsQuoted(argc, 2)) return;
    CLayerTileElement* tile = Tile(args);
    if (tile == nullptr) return;
    const double value = std::trunc(QBGR(args, 1));
    // The bounds sit just inside the 64-bit range, so the cast below is defined; a NaN fails both
    // comparisons and stores 0. Going through uint32_t keeps the low 32 bits: 4294967551 (2^32 +
    // 255) becomes 255, and -1.5 is truncated to -1 and stays -1.
    const bool representable = value > -9.2e18 && value < 9.2e18;
    tile->blend = representable ? static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(value))) : 0;
}

// Only exactly 0 hides a tile; a NaN shows it.
void F_LayerTileVisible(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIsQuoted(argc, 2)) return;
    // Negative zero compares equal to 0.0 and hides the tile as well.
    if (CLayerTileElement* tile = Tile(args)) tile->visible = QBGR(args, 1) != 0.0;
}

// There are two different failure answers: a wrong argument count gives -1, a missing tile gives
// NotFound. For layer_tile_get_xscale these are -1 and 1.
template <auto Field, int NotFound>
void F_TileGet(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIsQuoted(argc, 1)) return;
    const CLayerTileElement* tile = Tile(args);
    Value_InitReal(&result, tile != nullptr ? LayerArgs_AsReal(tile->*Field) : NotFound);
}

// The template arguments tie a script name to its field and fallback, so a setter and its getter
// must name the same member: layer_tile_change writes the index that layer_tile_get_sprite reads.
constexpr BuiltinSpec kLayerTileBuiltins[] = {
    {"layer_tile_create", F_LayerTileCreate, 8},
    {"layer_tile_destroy", LayerArgs_DestroyElementRoutine, 1},
    {"layer_tile_exists", F_LayerTileExists, 2},
    {"layer_tile_region", F_LayerTileRegion, 5},
    {"layer_tile_get_region", F_LayerTileGetRegion, 1},
    {"layer_tile_change", F_TileSet<&T::index>, 2},
    {"layer_tile_x", F_TileSet<&T::x>, 2},
    {"layer_tile_y", F_TileSet<&T::y>, 2},
    {"layer_tile_xscale", F_TileSet<&T::xscale>, 2},
    {"layer_tile_yscale", F_TileSet<&T::yscale>, 2},
    {"layer_tile_blend", F_LayerTileBlend, 2},
    {"layer_tile_alpha", F_TileSet<&T::alpha>, 2},
    {"layer_tile_visible", F_LayerTileVisible, 2},
    {"layer_tile_get_sprite", F_TileGet<&T::index, -1>, 1},
    {"layer_tile_get_x", F_TileGet<&T::x, 0>, 1},
    {"layer_tile_get_y", F_TileGet<&T::y, 0>, 1},
    {"layer_tile_get_xscale", F_TileGet<&T::xscale, 1>, 1},
    {"layer_tile_get_yscale", F_TileGet<&T::yscale, 1>, 1},
    {"layer_tile_get_blend", F_TileGet<&T::blend, 0>, 1},
    {"layer_tile_get_alpha", F_TileGet<&T::alpha, 0>, 1},
    {"layer_tile_get_visible", F_TileGet<&T::visible, 0>, 1},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const BuiltinSpec> LayerTileBuiltins() { return kLayerTileBuiltins; }
