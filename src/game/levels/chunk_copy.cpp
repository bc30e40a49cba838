/*
 * Turns the record maps held in CfgTileArr and CfgObjArr into tiles and units of the current room.
 * Both entry points hand their array to EachRecord, which calls WriteTile or WriteObject for each
 * slot that holds a record. A writer first looks the asset up by name and checks the record's
 * place, then creates the tile or unit, and only then sets its look through the handle it got
 * back. The maps and arrays are only read here, neither emptied nor destroyed, so a second call
 * would write the same content again.
 */
#include "game/levels/chunk_copy.h"

#include <cstdint>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_tiles.h"
#include "game/levels/chunk_records.h"
#include "game/levels/unit_validation.h"
#include "game/shell/cursor_quality_colours.h"
#include "game/shell/game_log.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_creation.h"
#include "game/utility/text_helpers.h"
#include "game/utility/with_each.h"

using kzl::Element;
using kzl::Return;
using kzl::Value;

namespace {

Value CopyRoomName(kzl::Scope& s) { return fn::room_get_name(s, s.Var(builtin_var::room)); }

// There is no default: ds_map_find_value gives undefined for a key the map lacks, so a record has
// to carry the fields its writer reads.
Value RecordField(kzl::Scope& s, const Value& record, const char* key) { return fn::ds_map_find_value(s, record, key); }

// One tile record onto the board.
void WriteTile(kzl::Scope& s, const Value& p, const Value& record) {
    const Value name = RecordField(s, record, "tN");
    const Value image = fn::asset_get_index(s, name);
    if (image == -1) {
        kzl::CallScript(s, kzl_Script_ELog, p + " Tilemap Resource is undefined: " + fn::string(s, name));
        return;
    }
    const Value x = RecordField(s, record, "tX");
    const Value y = RecordField(s, record, "tY");
    Value depth = RecordField(s, record, "tD");
    // Both ends are inclusive: a tile at exactly StageRight or StageBottom is kept, one pixel
    // further is dropped. Only the tile's origin is tested, not its width or height.
    if (x < 0 || x > s.Global(var::StageRight) || y < 0 || y > s.Global(var::StageBottom)) {
        // The section serves the log line alone: with a view 1024 wide, x 2500 falls in section 2.
        const Value section = unit::WholeDiv(x, s.Global(var::RoomViewWidth));
        kzl::CallScript(s, kzl_Script_DLog, p + "Diagn: Skip OffScreen Tile: " + name,
                        Value(" Sect: ") + fn::string(s, section), kzl::CallScript(s, kzl_Script_VectToStr, x, y));
        return;
    }
    // At y 200 a depth of 0 becomes -201 and -1000 becomes -1201, while 100 stays 100. The extra
    // one keeps a tile of depth 0 in row 0 below zero as well, at -1.
    if (depth <= 0) depth = depth - y - 1;
    const Value tile =
        kzl::CallScript(s, kzl_Script_tile_add, image, RecordField(s, record, "tL"), RecordField(s, record, "tT"),
                        RecordField(s, record, "tW"), RecordField(s, record, "tH"), x, y, depth);
    kzl::CallScript(s, kzl_Script_tile_set_blend, tile,
                    kzl::CallScript(s, kzl_Script_MainGetBlendedColor, RecordField(s, record, "tB")));
    kzl::CallScript(s, kzl_Script_tile_set_alpha, tile, RecordField(s, record, "tA"));
    kzl::CallScript(s, kzl_Script_tile_set_scale, tile, RecordField(s, record, "tXS"), RecordField(s, record, "tYS"));
}

// One object record onto the board as a unit.
void WriteObject(kzl::Scope& s, const Value& p, const Value& record) {
    const bool diagn = static_cast<bool>(Value(s.Global(var::Diagn)));
    Value object = fn::asset_get_index(s, RecordField(s, record, "t"));
    // This has to precede the name and parent lookups further down, which need a real object
    // index.
    if (object < 0) {
        if (diagn) {
            kzl::CallScript(s, kzl_Script_ELog, p + " Diagn: Resourse not found. Needs cleanup. Skipping Obj ...");
        }
        return;
    }
    // The swap comes before the name and kind checks, so both judge the replacement, and a
    // replacement that is no board object is skipped too.
    if (object == fn::ds_map_find_value(s, s.Global(var::SelectObj), s.Global(var::CfgDoruzuIndex))) {
        object = kzl::CallScript(s, kzl_Script_GetAlternativeUnit, object);
    }
    const Value x = RecordField(s, record, "x");
    const Value y = RecordField(s, record, "y");
    const Value name = fn::object_get_name(s, object);
    if (!ChunkRecord_IsUnitKind(s, object)) {
        kzl::CallScript(s, kzl_Script_WLog,
                        p + " Skip Writing Invalid Object: " + name + kzl::CallScript(s, kzl_Script_VectToStr, x, y));
        return;
    }
    // The upper limit is StageTop, not 0 as for tiles: with StageTop at 64, a unit at y 63 is
    // skipped and one at 64 is written.
    if (y < s.Global(var::StageTop) || y > s.Global(var::StageBottom)) {
        if (diagn) {
            kzl::CallScript(s, kzl_Script_DLog, p + "DIAGN (normal): Skipping OffScreen Object :" + name +
                                                    kzl::CallScript(s, kzl_Script_VectToStr, x, y));
        }
        return;
    }
    const Value unitId = kzl::CallScript(s, kzl_Script_UnitCreate, x, y, object, RecordField(s, record, "s"));
    kzl::CallScript(s, kzl_Script_DLog, p + "Writing Obj " + name + kzl::CallScript(s, kzl_Script_VectToStr, x, y));
    // The body runs in the new unit's scope, hence u and not s for its variables. Coming after
    // UnitCreate, these assignments override the look that creation gave. The shadow scale is the
    // exception: it multiplies the value the unit already has, so running this twice on one unit
    // would scale its shadow twice.
    WithEach(s, unitId, "kzl_Script_RoomChunkWriteObjs", [&](kzl::Scope& u) {
        u.SetVar(builtin_var::image_xscale, RecordField(u, record, "xs"));
        u.SetVar(builtin_var::image_yscale, RecordField(u, record, "ys"));
        u.Self(var::_ImageBlend) = kzl::CallScript(u, kzl_Script_MainGetBlendedColor, RecordField(u, record, "b"));
        u.Self(var::_ImageAlpha) = RecordField(u, record, "a");
        u.Self(var::_ShadowScale) = Value(u.Global(var::LevelShadowScale)) * u.Self(var::_ShadowScale);
    });
}

// Walks every slot of the array, writing each record with write; answers the number of slots.
template <typename Write>
Value EachRecord(kzl::Scope& s, var::Slot array, Write write) {
    // The length is taken once, before the walk. For an array of an empty map, a 0 and one filled
    // map, write is called once and the answer is 3.
    const Value records = s.Global(array);
    const Value n = fn::array_length_1d(s, records);
    for (int32_t i = 0; Value(i) < n; ++i) {
        const Value record = Element(records, i);
        if (ChunkRecord_Holds(s, record)) write(record);
    }
    return n;
}

}  // namespace

TaggedValue& kzl_Script_RoomChunkWriteTiles(CInstance* self, CInstance* other, TaggedValue& result, int,
                                            TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_RoomChunkWriteTiles");
    const Value p = Value("@RoomChunkWriteTiles() In Room: ") + CopyRoomName(s);
    const Value n = EachRecord(s, var::CfgTileArr, [&](const Value& record) { WriteTile(s, p, record); });
    kzl::CallScript(s, kzl_Script_DLog, p + "Static Tiles: " + fn::string(s, n));
    return Return(result, 0);
}

TaggedValue& kzl_Script_RoomChunkWriteObjs(CInstance* self, CInstance* other, TaggedValue& result, int,
                                           TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_RoomChunkWriteObjs");
    const Value p = Value("@RoomChunkWriteObjs() Room: ") + CopyRoomName(s) + " ";
    const Value n = EachRecord(s, var::CfgObjArr, [&](const Value& record) { WriteObject(s, p, record); });
    kzl::CallScript(s, kzl_Script_DLog, p + "Static Units: " + fn::string(s, n));
    return Return(result, 0);
}
