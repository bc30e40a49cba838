/*
 * Sets up a still source of water once, when the instance is created. The create event runs its
 * parent's first, hands fixed figures to the shared unit setters, then fills _SpecList with the
 * current biome's looks. GetStandardSpec settles on a look, so the list has to be filled before it
 * is called. The result is checked against the known looks before it becomes sprite_index, and
 * PostProcessUnit closes the set-up.
 */
#include "game/species/pond_species.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/hud/diagnostics.h"
#include "game/species/food_source_codes.h"
#include "game/units/behaviour_programme.h"
#include "game/units/species_record.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_creation.h"
#include "game/units/unit_stats.h"
#include "game/utility/random_helpers.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

constexpr int kPondFamily = 8;
// An immobile food source that is also drunk from.
constexpr int64_t kPondCategory = 0x60;

constexpr int kPondLooks[] = {sprites::spr_187_invisible_pond_look, sprites::spr_186_pond,
                              sprites::spr_108_farm_pond,           sprites::spr_107_farm_pond,
                              sprites::spr_109_farm_pond,           sprites::spr_009_arctic_pond};

// Appends to the list already held in _SpecList and neither creates nor clears it, so the
// inherited create event has to run first. A biome without a branch of its own, such as the swamp,
// gets looks 186 and 187.
void AddPondLooks(kzl::Scope& s) {
    const Value list = s.Self(var::_SpecList);
    const Value biome = s.Global(var::LevelBiom);
    if (biome == level_biome::kFarm) {
        for (int look : {sprites::spr_107_farm_pond, sprites::spr_108_farm_pond, sprites::spr_109_farm_pond}) {
            fn::ds_list_add(s, list, look);
        }
    } else if (biome == level_biome::kArctic) {
        fn::ds_list_add(s, list, sprites::spr_009_arctic_pond);
    } else if (biome == level_biome::kCave) {
        fn::ds_list_add(s, list, sprites::spr_187_invisible_pond_look);
    } else {
        fn::ds_list_add(s, list, sprites::spr_186_pond);
        fn::ds_list_add(s, list, sprites::spr_187_invisible_pond_look);
    }
}

// Tests against the looks of every biome, not just the current one: the arctic look would pass on
// a farm too.
bool IsPondLook(const Value& spec) {
    for (int look : kPondLooks) {
        if (spec == look) return true;
    }
    return false;
}

}  // namespace

// A sprite that is no pond's is reported and drawn as the plain pond, while _Spec keeps what the choice gave.
void kzl_Object_ObjPond_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjPond_Create_0");
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_SetUnitId, "Pond", sprites::spr_186_pond, Value::Int64(kPondFamily),
                    Value::Int64(kPondCategory));
    // The last two arguments become _ScorePart and _ScoreMax, here 0 and kNever.
    kzl::CallScript(s, kzl_Script_SetUnitIntel, 0, s.Global(var::SPEED_ZERO), 100, 100, 0, 0, food_source::kNever);
    const Value roomSpeed = s.Var(builtin_var::room_speed);
    // At a room speed of 50 this draws 100 to 200; _PreyInactiveMax ends up as the draw times the
    // room speed, 5000 to 10000.
    const Value preyInactive = kzl::CallScript(s, kzl_Script_IR, roomSpeed * 2, roomSpeed * 4);
    kzl::CallScript(s, kzl_Script_SetUnitCounters, 2, 1.1, preyInactive);
    kzl::CallScript(s, kzl_Script_SetUnitBehavior, Value::Int64(unit::kRest), 1, Value::Int64(unit::kMove), 120,
                    Value::Int64(unit::kRest), 1, Value::Int64(unit::kSleep), 10);
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 0, 0, 0, 0, 1, 0.1, Value::Int64(0));
    // The last argument is the shadow scale; the zeros before it hold the frame ranges on frame 0.
    kzl::CallScript(s, kzl_Script_SetUnitImageStyle, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    s.Self(var::_LayerId) = food_source::kDeepestLayer;
    AddPondLooks(s);
    s.Self(var::_Spec) = kzl::CallScript(s, kzl_Script_GetStandardSpec);
    const Value spec = s.Self(var::_Spec);
    if (IsPondLook(spec)) {
        s.SetVar(builtin_var::sprite_index, spec);
    } else {
        s.SetVar(builtin_var::sprite_index, sprites::spr_187_invisible_pond_look);
        kzl::CallScript(s, kzl_Script_LogSpecError);
    }
    kzl::CallScript(s, kzl_Script_PostProcessUnit);
}
