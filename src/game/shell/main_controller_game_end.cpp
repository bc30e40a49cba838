#include "game/shell/main_controller_game_end.h"

#include <cstdint>
#include <initializer_list>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/utility/with_each.h"
#include "game/widgets/virtual_joystick.h"

using kzl::Return;
using kzl::Value;

namespace {

constexpr const char* kGameEnd = "kzl_Script_MainDestroy";

constexpr int kDefaultCursor = 0;  // cr_default
constexpr int kDsMap = 1;          // the ds_exists kinds
constexpr int kDsList = 2;
constexpr int kDsQueue = 4;
constexpr int kReleased = -4;      // what a released handle is left at
constexpr int kScoreLists = 13;    // CfgAccScr: one list of level scores per animal
constexpr int kOnScreenStick = 0;

// Every map an array holds is destroyed: each is expected to be live.
void DestroyMapsIn(kzl::Scope& s, var::Slot array) {
    for (int32_t i = 0; i < fn::array_length_1d(s, s.Global(array)).Int64(); ++i) {
        fn::ds_map_destroy(s, kzl::Element(s.Global(array), i));
    }
}

// A single structure of the kind is destroyed when it exists; the variable is left at -4 either way.
void DestroyIfExists(kzl::Scope& s, var::Slot handle, int kind) {
    if (fn::ds_exists(s, s.Global(handle), kind)) {
        if (kind == kDsList) fn::ds_list_destroy(s, s.Global(handle));
        if (kind == kDsMap) fn::ds_map_destroy(s, s.Global(handle));
        if (kind == kDsQueue) fn::ds_queue_destroy(s, s.Global(handle));
    }
    s.Global(handle) = kReleased;
}

// The level-score lists of the animals: an entry that holds no list is skipped, and so is a missing one.
void DestroyScoreLists(kzl::Scope& s) {
    const int64_t count = fn::array_length_1d(s, s.Global(var::CfgAccScr)).Int64();
    for (int32_t i = 0; i < kScoreLists && i < count; ++i) {
        const Value list = kzl::Element(s.Global(var::CfgAccScr), i);
        if (!fn::ds_exists(s, list, kDsList)) continue;
        fn::ds_list_destroy(s, list);
        s.Global(var::CfgAccScr).SetElement(i, kReleased);
    }
}

}  // namespace

// The four channel variables hold sound instances, not instances of objects: their sounds are stopped. Only the
// name box and the tooltip are instances to destroy.
TaggedValue& kzl_Script_MainDestroy(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, kGameEnd);
    if (fn::window_get_cursor(s) != kDefaultCursor) fn::window_set_cursor(s, kDefaultCursor);
    DestroyScoreLists(s);
    DestroyIfExists(s, var::LevelBlackList, kDsList);
    s.Self(var::_AudioGArr) = 0;
    for (var::Slot table : {var::LevelThemeColorArr, var::SpiralArr, var::MusPlayArr, var::GamepadArr,
                            var::LevelParallaxArr}) {
        s.Global(table) = 0;
    }
    DestroyMapsIn(s, var::ObjUnitArr);
    for (var::Slot table : {var::ObjUnitArr, var::DebugFpsArr, var::LevelChunkNameArr, var::FoodWebPreySprArr,
                            var::FoodWebPreyTagArr, var::FoodWebEnemySprArr, var::FoodWebEnemyTagArr,
                            var::FoodWebPredSprArr, var::FoodWebPredTagArr, var::FoodWebPowerupSprArr,
                            var::FoodWebPowerupTagArr}) {
        s.Global(table) = 0;
    }
    kzl::CallScript(s, kzl_Script_vstick_reset, kOnScreenStick);
    s.Global(var::TextHelpArr) = 0;
    for (var::Slot maps : {var::CfgObjArr, var::CfgTileArr}) {
        DestroyMapsIn(s, maps);
        s.Global(maps) = kReleased;
    }
    for (var::Slot map : {var::SelectObj, var::SelectSpec, var::SelectTag, var::SelectPoints, var::SelectBButton}) {
        DestroyIfExists(s, map, kDsMap);
    }
    DestroyIfExists(s, var::EventQ, kDsQueue);
    for (var::Slot channel : {var::LastMusicInst, var::LastHiSoundInst, var::LastLoSoundInst,
                              var::LastAmbientSoundInst}) {
        fn::audio_stop_sound(s, s.Global(channel));
        s.Global(channel) = kReleased;
    }
    for (var::Slot instance : {var::InputBoxNameInst, var::ToolTipInst}) {
        WithEach(s, Value(s.Global(instance)), kGameEnd, [](kzl::Scope& w) { fn::instance_destroy(w); });
        s.Global(instance) = kReleased;
    }
    return Return(result, 0);
}

void kzl_Object_ObjMain_Other_3(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjMain_Other_3");
    kzl::CallScript(s, kzl_Script_MainDestroy);
}

void kzl_Object_ObjMain_Destroy_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjMain_Destroy_0");
}
