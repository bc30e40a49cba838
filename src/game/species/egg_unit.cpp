#include "game/species/egg_unit.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/hud/diagnostics.h"
#include "game/species/food_source_codes.h"
#include "game/units/behaviour_programme.h"
#include "game/units/species_record.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_creation.h"
#include "game/units/unit_resurrection.h"
#include "game/units/unit_stats.h"
#include "game/utility/random_helpers.h"
#include "game/utility/time_helpers.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

constexpr int kEggFamily = 9;
// An immobile food source of the farm.
constexpr int64_t kEggCategory = 0x2040;
constexpr int kEggScore = 10;
// Seconds a sleeping egg takes to fade out.
constexpr int kEggFadeSeconds = 30;
constexpr int kEggFadeAlarm = 0;
constexpr int kAlarmOff = -1;

void MultiplyEggScore(kzl::Scope& s, int factor) {
    s.Self(var::_ScorePart) = Value(s.Self(var::_ScorePart)) * factor;
    s.Self(var::_ScoreMax) = Value(s.Self(var::_ScoreMax)) * factor;
}

bool IsSpecialEgg(const Value& spec) {
    return spec == sprites::spr_166_special_egg || spec == sprites::spr_167_special_egg;
}

// The looks a random egg may take; a special egg only when its creator asks for it.
void AddEggLooks(kzl::Scope& s) {
    const Value list = s.Self(var::_SpecList);
    if (Value(s.Global(var::LevelBiom)) == level_biome::kFarm) {
        fn::ds_list_add(s, list, sprites::spr_164_egg);
        fn::ds_list_add(s, list, sprites::spr_093_farm_egg);
        s.Self(var::_EggFadeTimeout) = food_source::kNever;
    } else {
        for (int look : {sprites::spr_164_egg, sprites::spr_165_egg_variant, sprites::spr_153_carcass}) {
            fn::ds_list_add(s, list, look);
        }
    }
    const Value preset = s.Global(var::PreseteSpec);
    if (IsSpecialEgg(preset)) {
        fn::ds_list_add(s, list, sprites::spr_164_egg);
        fn::ds_list_add(s, list, preset);
    }
}

// The variant follows the chosen sprite; a sprite of no variant is reported and becomes the plain egg.
void ApplyEggVariant(kzl::Scope& s) {
    const Value spec = s.Self(var::_Spec);
    if (spec == sprites::spr_165_egg_variant || spec == sprites::spr_093_farm_egg) {
        MultiplyEggScore(s, 2);
    } else if (spec == sprites::spr_153_carcass) {
        kzl::CallScript(s, kzl_Script_SetUnitId, "Carcass", sprites::spr_153_carcass, Value::Int64(kEggFamily),
                        Value::Int64(unit::kImmobileFood));
        MultiplyEggScore(s, 3);
        s.Self(var::_FoodWebSprite) = sprites::spr_153_carcass;
        s.Self(var::_ShadowScale) = 0.32;
    } else if (IsSpecialEgg(spec)) {
        kzl::CallScript(s, kzl_Script_SetUnitCounters, 2, 1.1, food_source::kNever);
        MultiplyEggScore(s, 10);
        s.Self(var::_ShadowScale) = 0.3;
    } else if (spec != sprites::spr_164_egg) {
        kzl::CallScript(s, kzl_Script_LogSpecError);
        s.Self(var::_Spec) = sprites::spr_164_egg;
    }
}

}  // namespace

void kzl_Object_ObjEgg_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjEgg_Create_0");
    fn::event_inherited(s);
    s.Self(var::_LayerId) = food_source::kDeepestLayer;
    kzl::CallScript(s, kzl_Script_SetUnitId, "Egg", sprites::spr_164_egg, Value::Int64(kEggFamily),
                    Value::Int64(kEggCategory));
    kzl::CallScript(s, kzl_Script_SetUnitIntel, 0, s.Global(var::SPEED_ZERO), 100, 100, 0, kEggScore, kEggScore);
    const Value perSection = kzl::CallScript(s, kzl_Script_IR, 3, 5);
    kzl::CallScript(s, kzl_Script_SetUnitCounters, perSection, 1.1, food_source::kNever);
    kzl::CallScript(s, kzl_Script_SetUnitBehavior, Value::Int64(unit::kRest), 100, Value::Int64(unit::kMove), 10,
                    Value::Int64(unit::kRest), 100, Value::Int64(unit::kSleep), 10);
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 0, 0, 0, 0, 1, 1, Value::Int64(0));
    kzl::CallScript(s, kzl_Script_SetUnitImageStyle, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0.2);
    s.Self(var::_EggFadeTimeout) = s.Var(builtin_var::room_speed) * kEggFadeSeconds;
    AddEggLooks(s);
    s.Self(var::_Spec) = kzl::CallScript(s, kzl_Script_GetStandardSpec);
    s.Self(var::_FoodWebSprite) = sprites::spr_164_egg;
    ApplyEggVariant(s);
    s.SetVar(builtin_var::sprite_index, s.Self(var::_Spec));
    s.Self(var::_EggAlphaFadeRate) = Value(1) / s.Self(var::_EggFadeTimeout);
    kzl::CallScript(s, kzl_Script_PostProcessUnit);
}

// The alarm starts with the fade the first time the egg sleeps and is not restarted while it runs, so an egg that
// wakes before fading out still leaves when it runs out.
void kzl_Object_ObjEgg_Step_1(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjEgg_Step_1");
    fn::event_inherited(s);
    if (Value(s.Self(var::_BeginInit)) == 0) s.Self(var::_BeginInit) = 1;
    if (Value(s.Self(var::_UState)) == unit::kSleep) {
        const Value fadeTimeout = s.Self(var::_EggFadeTimeout);
        if (fadeTimeout != food_source::kNever) {
            kzl::CallScript(s, kzl_Script_AlarmRestartIfExpired, kEggFadeAlarm, fadeTimeout);
        }
        s.Self(var::_ImageAlpha) =
            fn::clamp(s, Value(s.Self(var::_ImageAlpha)) - s.Self(var::_EggAlphaFadeRate), 0, 1);
        if (Value(s.Self(var::_ImageAlpha)) == 0) {
            // The fade ends in this begin step, before the alarm stage: left pending, the alarm would fire the
            // moment the egg comes back and send it away again.
            s.SetVar(builtin_var::alarm, kAlarmOff, kEggFadeAlarm);
            kzl::CallScript(s, kzl_Script_SetUnitResurrection, 0);
        }
    } else {
        s.Self(var::_ImageAlpha) = 1;
    }
    const bool asleep = Value(s.Self(var::_UState)) == unit::kSleep;
    s.Self(var::_LayerId) = asleep ? food_source::kDeepestLayer : food_source::kUnitLayer;
}

void kzl_Object_ObjEgg_Alarm_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjEgg_Alarm_0");
    kzl::CallScript(s, kzl_Script_SetUnitResurrection, 0);
}
