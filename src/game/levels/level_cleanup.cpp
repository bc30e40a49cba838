#include "game/levels/level_cleanup.h"

#include <cstdint>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_tiles.h"
#include "game/legacy/legacy_views.h"
#include "game/levels/chunk_capture.h"
#include "game_asset_indices.h"

using kzl::Element;
using kzl::Return;
using kzl::Value;

namespace {

constexpr int kCleanupMapKind = 1;    // ds_exists's kinds
constexpr int kCleanupQueueKind = 4;
constexpr int kViewXProperty = 0;     // the older view setter's codes
constexpr int kViewYProperty = 1;
constexpr int kViewTargetProperty = 9;
constexpr double kNoChunkReading = 999999999;
constexpr int kNoRecords = -4;

// What holds no map: an unfilled slot holds 0, and a number naming no live map is left alone as well.
void DestroyRecordMaps(kzl::Scope& s, var::Slot records) {
    const Value array = s.Global(records);
    const int64_t count = fn::array_length_1d(s, array).Int64();
    for (int32_t i = 0; i < count; ++i) {
        const Value map = Element(array, i);
        if (map != 0 && fn::ds_exists(s, map, kCleanupMapKind)) fn::ds_map_destroy(s, map);
    }
    s.Global(records) = kNoRecords;
}

// A room without tiles answers [-1]: that is no tile.
void DeleteRoomTiles(kzl::Scope& s) {
    const Value ids = kzl::CallScript(s, kzl_Script_tile_get_ids);
    const int64_t count = fn::array_length_1d(s, ids).Int64();
    for (int32_t i = 0; i < count; ++i) {
        const Value id = Element(ids, i);
        if (id >= 0) kzl::CallScript(s, kzl_Script_tile_delete, id);
    }
}

}  // namespace

TaggedValue& kzl_Script_CleanupLevel(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_CleanupLevel");
    for (int transient : {objects::ObjDialog, objects::ObjInvToken, objects::ObjBubbleFrame, objects::ObjGameTrain}) {
        fn::instance_destroy(s, transient);
    }
    // The active region deactivates the board instances far from the view; they are destroyed with the rest.
    fn::instance_activate_object(s, objects::ObjGrandParent);
    fn::instance_destroy(s, objects::ObjFXRain);
    DeleteRoomTiles(s);
    fn::instance_destroy(s, objects::ObjInvisibleBlockReserve);
    fn::instance_destroy(s, objects::ObjGrandParent);
    if (fn::ds_exists(s, s.Global(var::EventQ), kCleanupQueueKind)) fn::ds_queue_clear(s, s.Global(var::EventQ));
    s.Global(var::PlayerInst) = kNoone;
    s.Global(var::ActiveRect) = 0;
    kzl::CallScript(s, kzl_Script___view_set, kViewXProperty, 0, 0);
    kzl::CallScript(s, kzl_Script___view_set, kViewYProperty, 0, 0);
    kzl::CallScript(s, kzl_Script___view_set, kViewTargetProperty, 0, kNoone);
    s.Global(var::LevelChunkCount) = kNoChunkReading;
    kzl::CallScript(s, kzl_Script_RoomChunkNameReset);
    DestroyRecordMaps(s, var::CfgTileArr);
    DestroyRecordMaps(s, var::CfgObjArr);
    s.Global(var::IsGameTrainMode) = 0;
    s.Global(var::NewLevelInit) = 0;
    return Return(result, 0);
}
