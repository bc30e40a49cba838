#include "game/species/cattle_species.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/hud/diagnostics.h"
#include "game/species/record_steps.h"
#include "game/units/behaviour_programme.h"
#include "game/units/species_record.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_creation.h"
#include "game/units/unit_stats.h"
#include "game/utility/ds_helpers.h"
#include "game/utility/logic_helpers.h"
#include "game/utility/random_helpers.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

constexpr int kCattleFarmBiome = 4;
// The presets that ask the farm's cattle for a look of their own choosing: a draw, or the step counter's.
constexpr int kCattleAnyLook = 242;
constexpr int kCattleStepLook = 225;
// The looks in use (the species sprites).
constexpr int kBull = sprites::spr_088_bull;
constexpr int kCow = sprites::spr_089_cow;
constexpr int kHorse = sprites::spr_103_horse;
constexpr int kBison = sprites::spr_152_bison;
constexpr double kCattleNoTint = 16777215;
constexpr int kCattleGrey = 8421504;
constexpr int kCattleSilver = 12632256;

// The look of a farm's cattle asked for by the step counter or a draw: a tenth bison, half bull or cow (the cow
// twice as likely), the rest horses.
Value DrawFarmCattleLook(kzl::Scope& s, const Value& preset) {
    const Value r = preset == kCattleAnyLook ? fn::irandom_range(s, 1, 100)
                                             : kzl::CallScript(s, kzl_Script_GetMod, s.Global(var::HeartBeat), 100);
    if (r < 10) return kBison;
    if (r < 60) return fn::choose(s, kBull, kCow, kCow);
    return kHorse;
}

// The farm keeps a preset look it has; the two asking presets draw one, and any other stands for none, which the
// look step then reports.
Value FarmCattleLook(kzl::Scope& s) {
    const Value preset = s.Global(var::PreseteSpec);
    if (preset == kCattleAnyLook || preset == kCattleStepLook) return DrawFarmCattleLook(s, preset);
    if (!kzl::CallScript(s, kzl_Script_IsInList, s.Self(var::_SpecList), preset)) return kCattleAnyLook;
    return preset;
}

void BecomeBull(kzl::Scope& s) {
    s.Self(var::_Tag) = "Bull";
    Record_MarkKept(s);
    s.Self(var::_VoiceSound) = sounds::snd_45_voice_bull;
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 2, 0.5, 0.5, 65, 79, 1, 80);
    // The bull has no frames of its own for walking up and down: it walks as it moves.
    kzl::CallScript(s, kzl_Script_SetUnitImageStyle, 0, 0, 1, 2, 3, 4, 5, 6, 7, 2, 3, 2, 3, 20, 0.44);
}

void BecomeCow(kzl::Scope& s) {
    s.Self(var::_Tag) = "Cow";
    s.Self(var::_Gender) = Value::Int64(1);
    Record_MarkKept(s);
    s.Self(var::_VoiceSound) = fn::choose(s, sounds::snd_47_voice_cow, sounds::snd_48_voice_cow);
    kzl::CallScript(s, kzl_Script_SetUnitIntel, 352, s.Global(var::SPEED_SLOW), 1, 4, 1, 10, 60);
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 2, 0.5, 0.5, 45, 76, 1, 20);
    kzl::CallScript(s, kzl_Script_SetUnitBehavior, unit::kRest, 10, unit::kMove, 6, unit::kRest, 9, unit::kMove, 4,
                    unit::kSleep, 10);
    kzl::CallScript(s, kzl_Script_SetUnitImageStyle, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 20, 0.42);
}

void BecomeHorse(kzl::Scope& s) {
    s.Self(var::_Tag) = "Horse";
    Record_MarkKept(s);
    s.Self(var::_VoiceSound) = sounds::snd_64_voice_horse;
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 2, 0.5, 0.5, 58, 84, 1, 45);
    kzl::CallScript(s, kzl_Script_SetUnitImageStyle, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 20, 0.4);
    kzl::CallScript(s, kzl_Script_SetUnitBehavior, unit::kRest, 6, unit::kMove, 12, unit::kRest, 2, unit::kMove, 18,
                    unit::kSleep, 12);
}

// Any look that is no cattle's ends a bison, reported.
void BecomeBison(kzl::Scope& s) {
    if (Value(s.Self(var::_Spec)) != kBison) {
        kzl::CallScript(s, kzl_Script_LogSpecError);
        s.Self(var::_Spec) = kBison;
    }
    s.Self(var::_Tag) = "Bison";
    s.Self(var::_Gender) = Value::Int64(2);
    s.Self(var::_VoiceSound) = sounds::snd_43_voice_bison;
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 2, 0.5, 0.5, 70, 82, 1, 45);
    kzl::CallScript(s, kzl_Script_SetUnitImageStyle, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 20, 0.44);
}

// The brown, red, light and dark coats; the bull's and the horse's thresholds follow the level's percentage, so
// whether they are tinted at all is decided per level, the colour per unit.
Value CattleTint(kzl::Scope& s) {
    const Value spec = s.Self(var::_Spec);
    const Value percent = s.Global(var::LevelRandomPercent);
    const auto rgb = [&](int r, int g, int b) { return fn::make_colour_rgb(s, r, g, b); };
    if (spec == kBison || spec == kCow) {
        if (Chance(s, 35)) return fn::choose(s, rgb(130, 88, 45), kCattleGrey);
    } else if (spec == kBull) {
        if (percent < 20) return fn::choose(s, rgb(160, 60, 0), rgb(220, 190, 165));
        if (percent < 40) return fn::choose(s, rgb(64, 64, 64), kCattleSilver, 0);
    } else if (spec == kHorse) {
        if (percent < 15) return fn::choose(s, rgb(160, 60, 0), rgb(220, 190, 165));
        if (percent < 30) return fn::choose(s, rgb(240, 240, 0), rgb(220, 180, 10), rgb(220, 190, 165));
        if (percent < 50) return fn::choose(s, rgb(64, 64, 64), kCattleSilver, 0);
    }
    return kCattleNoTint;
}

}  // namespace

void kzl_Object_ObjBovini_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBovini_Create_0");
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_SetUnitId, "Bison", kBison, 21, 0x1000);
    kzl::CallScript(s, kzl_Script_SetUnitIntel, 448, s.Global(var::SPEED_RUN), 1, 6, 1, 10, 60);
    kzl::CallScript(s, kzl_Script_SetUnitCounters, kzl::CallScript(s, kzl_Script_IR, 4, 5), 1.3, 0.9);
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 2, 0.5, 0.5, 70, 79, 1, 45);
    kzl::CallScript(s, kzl_Script_SetUnitBehavior, unit::kRest, 8, unit::kMove, 12, unit::kRest, 5, unit::kMove, 10,
                    unit::kSleep, 12);
    fn::ds_list_add(s, s.Self(var::_PreyList), objects::ObjPond, objects::ObjVegiFlower, objects::ObjVegi,
                    objects::ObjVegiCrop, objects::ObjFruit);
    fn::ds_list_add(s, s.Self(var::_EnemyList), objects::ObjDeer, objects::ObjGoat, objects::ObjHog,
                    objects::ObjLargedeer, objects::ObjRaccoon, objects::ObjOwl, objects::ObjSnake, objects::ObjFox,
                    objects::ObjBobcat, objects::ObjDogWild, objects::ObjDogDomestic, objects::ObjWolf,
                    objects::ObjEagle, objects::ObjPuma, objects::ObjBear, objects::ObjGrizzly);
    if (Value(s.Global(var::LevelBiom)) != kCattleFarmBiome) {
        fn::ds_list_add(s, s.Self(var::_SpecList), kBison);
        s.Self(var::_Spec) = kzl::CallScript(s, kzl_Script_GetStandardSpec);
    } else {
        fn::ds_list_add(s, s.Self(var::_SpecList), kBison, kBull, kCow, kHorse);
        s.Self(var::_Spec) = FarmCattleLook(s);
    }
    const Value spec = s.Self(var::_Spec);
    if (spec == kBull) {
        BecomeBull(s);
    } else if (spec == kCow) {
        BecomeCow(s);
    } else if (spec == kHorse) {
        BecomeHorse(s);
    } else {
        BecomeBison(s);
    }
    s.SetVar(builtin_var::sprite_index, s.Self(var::_Spec));
    s.Self(var::_FoodWebSprite) = s.Self(var::_Spec);
    fn::event_user(s, 0);
    kzl::CallScript(s, kzl_Script_PostProcessUnit);
}

void kzl_Object_ObjBovini_Other_10(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBovini_Other_10");
    fn::event_inherited(s);
    s.Self(var::_ImageBlend) = CattleTint(s);
}
