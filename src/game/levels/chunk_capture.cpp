/*
 * Turns the live instances and the tiles of the room being visited into ds_map records and appends
 * their handles to CfgObjArr and CfgTileArr. Both passes take their first free slot from the
 * array's present length, so the rooms of a level add up in the order they are visited. Both move
 * x by the same CaptureOffset, so LevelChunkCount must hold the room's section before the capture
 * starts. The object pass destroys what it recorded; the tile pass leaves the tiles in place. The
 * maps outlive the calls, and nothing here frees them.
 */
#include "game/levels/chunk_capture.h"

#include <cstdint>
#include <vector>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_backgrounds.h"
#include "game/legacy/legacy_tiles.h"
#include "game/levels/chunk_records.h"
#include "game/shell/game_log.h"
#include "game/utility/text_helpers.h"
#include "game/utility/with_each.h"

using kzl::Element;
using kzl::Return;
using kzl::Value;

namespace {

constexpr double kChunkNotChosen = 999999999;
constexpr int kChunkSections = 16;

// How far right the current chunk room's records go: one room width for each section before its own.
Value CaptureOffset(kzl::Scope& s) {
    // Sections count from 1: in a room 1024 wide, section 1 gives 0 and section 4 gives 3 × 1024 =
    // 3072. The width is that of the room now being captured, so the sections join without gap or
    // overlap only if the chunk rooms are equally wide.
    return (Value(s.Global(var::LevelChunkCount)) - 1) * s.Var(builtin_var::room_width);
}

Value CaptureRoomName(kzl::Scope& s) { return fn::room_get_name(s, s.Var(builtin_var::room)); }

// A record of the instance that is self, at its place moved by the offset.
Value ObjectRecord(kzl::Scope& i, const Value& name, const Value& dx) {
    const Value record = fn::ds_map_create(i);
    fn::ds_map_add(i, record, "t", name);
    fn::ds_map_add(i, record, "x", i.Var(builtin_var::x) + dx);
    fn::ds_map_add(i, record, "y", i.Var(builtin_var::y));
    fn::ds_map_add(i, record, "xs", i.Var(builtin_var::image_xscale));
    fn::ds_map_add(i, record, "ys", i.Var(builtin_var::image_yscale));
    // These four come from variables the instance keeps itself, not from built-ins as the lines
    // above do: a change made only to the built-in image_blend or image_alpha does not reach the
    // record.
    fn::ds_map_add(i, record, "b", Value(i.Self(var::_ImageBlend)));
    fn::ds_map_add(i, record, "a", Value(i.Self(var::_ImageAlpha)));
    fn::ds_map_add(i, record, "s", Value(i.Self(var::_Spec)));
    fn::ds_map_add(i, record, "f", Value(i.Self(var::_Fam)));
    return record;
}

// The tile's facts into the record, its place moved by the offset.
void FillTileRecord(kzl::Scope& s, const Value& record, const Value& id, const Value& image, const Value& dx) {
    fn::ds_map_add(s, record, "tN", image);
    fn::ds_map_add(s, record, "tX", dx + kzl::CallScript(s, kzl_Script_tile_get_x, id));
    fn::ds_map_add(s, record, "tY", kzl::CallScript(s, kzl_Script_tile_get_y, id));
    // The facts that are a plain answer of a getter to the tile id. The image and x stay out of
    // the table, as the image is already resolved by the caller and x needs the offset.
    const struct {
        const char* key;
        CompiledScript getter;
    } kTileFacts[] = {
        {"tL", kzl_Script_tile_get_left},   {"tT", kzl_Script_tile_get_top},       {"tW", kzl_Script_tile_get_width},
        {"tH", kzl_Script_tile_get_height}, {"tB", kzl_Script_tile_get_blend},     {"tA", kzl_Script_tile_get_alpha},
        {"tD", kzl_Script_tile_get_depth},  {"tXS", kzl_Script_tile_get_xscale}, {"tYS", kzl_Script_tile_get_yscale},
    };
    for (const auto& fact : kTileFacts) fn::ds_map_add(s, record, fact.key, kzl::CallScript(s, fact.getter, id));
}

}  // namespace

TaggedValue& kzl_Script_RoomChunkNameReset(CInstance* self, CInstance* other, TaggedValue& result, int,
                                           TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_RoomChunkNameReset");
    s.Global(var::LevelChunkCount) = kChunkNotChosen;
    // Overwriting the list with a number first makes the loop build a new array; a longer list
    // would otherwise keep its slots from the seventeenth on.
    s.Global(var::LevelChunkNameArr) = 0;
    for (int i = 0; i < kChunkSections; ++i) s.Global(var::LevelChunkNameArr).SetElement(i, kChunkNotChosen);
    return Return(result, 0);
}

TaggedValue& kzl_Script_RoomChunkRead(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_RoomChunkRead");
    kzl::CallScript(s, kzl_Script_RoomChunkReadObjs);
    kzl::CallScript(s, kzl_Script_RoomChunkReadTiles);
    return Return(result, 0);
}

TaggedValue& kzl_Script_RoomChunkReadObjs(CInstance* self, CInstance* other, TaggedValue& result, int,
                                          TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_RoomChunkReadObjs");
    const Value dx = CaptureOffset(s);
    const Value p = Value("@RoomChunkReadObjs() Room: ") + CaptureRoomName(s);
    // The next free slot, carried through the whole iteration. A global that holds no array, such
    // as -4, counts as length 0, so the first record goes to slot 0.
    int32_t slot = Value_GetInt32(fn::array_length_1d(s, s.Global(var::CfgObjArr)).Raw());
    std::vector<Value> captured;
    WithEach(s, kAllInstances, "kzl_Script_RoomChunkReadObjs", [&](kzl::Scope& i) {
        const Value object = i.Var(builtin_var::object_index);
        const Value name = fn::object_get_name(i, object);
        const Value place = kzl::CallScript(i, kzl_Script_VectToStr, i.Var(builtin_var::x), i.Var(builtin_var::y));
        // An instance turned away here takes no slot and does not get into captured, so it also
        // survives the destruction after the loop.
        if (!ChunkRecord_IsUnitKind(i, object)) {
            kzl::CallScript(i, kzl_Script_DLog, p + " Skip Invalid Obj: " + name + place);
            return;
        }
        kzl::CallScript(i, kzl_Script_DLog, p + "Reading Obj: " + name, Value("@") + place);
        i.Global(var::CfgObjArr).SetElement(slot++, ObjectRecord(i, name, dx));
        // Only the id is kept for now: Destroy events run game code, which could change the set of
        // instances while it is still being walked.
        captured.push_back(i.Var(builtin_var::id));
    });
    // Leaving the room would remove the captured instances without their Destroy events, and lose the lists and
    // grids each one's Create made; on the board they are made anew from the records.
    for (const Value& id : captured) fn::instance_destroy(s, id);
    return Return(result, 0);
}

// A room without tiles answers [-1] from tile_get_ids: that is no tile, and adds no slot.
TaggedValue& kzl_Script_RoomChunkReadTiles(CInstance* self, CInstance* other, TaggedValue& result, int,
                                           TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_RoomChunkReadTiles");
    // Set at the start so that the early exit for a room without tiles answers 0 too.
    Return(result, 0);
    const Value p = Value("@RoomChunkReadTiles() Room: ") + CaptureRoomName(s);
    const Value dx = CaptureOffset(s);
    const Value ids = kzl::CallScript(s, kzl_Script_tile_get_ids);
    const int32_t n = Value_GetInt32(fn::array_length_1d(s, ids).Raw());
    if (n == 0 || (n == 1 && Element(ids, 0) < 0)) return result;
    const int32_t base = Value_GetInt32(fn::array_length_1d(s, s.Global(var::CfgTileArr)).Raw());
    // Writing the last slot first brings the array to its final length at once: with base 12 and n
    // 3 this writes slot 14, and the loop then fills 12 to 14. It needs n to be at least 1, which
    // the exit above ensures; with n 0 it would overwrite the last record of the room before.
    s.Global(var::CfgTileArr).SetElement(base + n - 1, 0);
    for (int32_t k = 0; k < n; ++k) {
        const Value id = Element(ids, k);
        const Value record = fn::ds_map_create(s);
        // Stored before the image is known, so a tile skipped below still leaves a map in its slot
        // instead of the filler, and slot base + k keeps matching ids[k].
        s.Global(var::CfgTileArr).SetElement(base + k, record);
        // A negative id among several gets the marker name without any background lookup, and so
        // takes the same path as a tile whose background is undefined.
        const Value image = id < 0 ? Value("<undefined>")
                                   : kzl::CallScript(s, kzl_Script_background_get_name,
                                                     kzl::CallScript(s, kzl_Script_tile_get_background, id));
        if (image == "<undefined>") {
            kzl::CallScript(s, kzl_Script_ELog,
                            p + " Tilemap Resource is undefined TileIndex: " + fn::string(s, id) + " Skipping...");
            continue;
        }
        FillTileRecord(s, record, id, image, dx);
    }
    return result;
}
