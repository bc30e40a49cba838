#include "game/species/fowl_species.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/hud/diagnostics.h"
#include "game/species/level_biomes.h"
#include "game/species/record_steps.h"
#include "game/units/species_record.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_creation.h"
#include "game/units/unit_member.h"
#include "game/units/unit_stats.h"
#include "game/utility/ds_helpers.h"
#include "game/utility/logic_helpers.h"
#include "game/utility/random_helpers.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

constexpr int kHen = sprites::spr_095_hen;
constexpr int kOtherHen = sprites::spr_096_hen;
constexpr int kRooster = sprites::spr_097_rooster;
constexpr int kOtherRooster = sprites::spr_098_rooster;
constexpr int kParrot = sprites::spr_099_parrot;
constexpr int kOtherParrot = sprites::spr_100_parrot;
constexpr int kDuck = sprites::spr_169_duck;
constexpr int kPheasant = sprites::spr_170_pheasant;
constexpr int kEggLook = sprites::spr_164_egg;
// The presets of no look in particular: the first draws one, the second takes it from the step counter.
constexpr int kFowlAnyLook = 242;
constexpr int kFowlStepLook = 225;
constexpr int64_t kFowlKeptBit = 0x2000;
constexpr int64_t kFowlWaterBits = 0x22000;
constexpr int kFowlOrange = 0x40A0FF;
// The countdown's ceiling, and the chance of a duck or pheasant being female.
constexpr int kFowlNeverCount = 2147000000;
constexpr int kFowlFemalePercent = 65;

void AddFowlBits(kzl::Scope& s, int64_t bits) {
    s.Self(var::_Cat) = Value::Int64(Value(s.Self(var::_Cat)).Int64() | bits);
}

Value FowlColour(kzl::Scope& s, int r, int g, int b) { return fn::make_colour_rgb(s, r, g, b); }

// On the farm: r below 35 a hen or (one in five) a rooster of the first look, below 70 of the second, below 90
// a duck, else a parrot.
Value FarmFowlLook(kzl::Scope& s, const Value& r) {
    if (r < 35) return fn::choose(s, kHen, kHen, kHen, kHen, kRooster);
    if (r < 70) return fn::choose(s, kOtherHen, kOtherHen, kOtherHen, kOtherHen, kOtherRooster);
    if (r < 90) return kDuck;
    return fn::choose(s, kParrot, kOtherParrot);
}

// The look by biome: the farm's from its table, the cave's always the pheasant, the arctic's from its list (the
// duck), elsewhere the listed preset or, drawn, a pheasant at 65 percent and else a duck.
Value ChooseFowlLook(kzl::Scope& s) {
    const Value list = s.Self(var::_SpecList);
    const Value biome = s.Global(var::LevelBiom);
    const Value preset = s.Global(var::PreseteSpec);
    if (biome == level_biome::kFarm) {
        fn::ds_list_add(s, list, kHen, kOtherHen, kRooster, kOtherRooster, kParrot, kOtherParrot, kDuck);
        if (preset == kFowlAnyLook) return FarmFowlLook(s, fn::irandom_range(s, 1, 100));
        if (preset == kFowlStepLook) {
            return FarmFowlLook(s, kzl::CallScript(s, kzl_Script_GetMod, s.Global(var::HeartBeat), 100));
        }
        return kzl::CallScript(s, kzl_Script_IsInList, list, preset) ? preset : Value(kFowlAnyLook);
    }
    if (biome == level_biome::kCave) return s.Self(var::_Spec);
    if (biome == level_biome::kArctic) {
        fn::ds_list_add(s, list, kDuck);
        return kzl::CallScript(s, kzl_Script_GetStandardSpec);
    }
    fn::ds_list_add(s, list, kPheasant, kDuck);
    if (preset != kFowlAnyLook && kzl::CallScript(s, kzl_Script_IsInList, list, preset)) return preset;
    return fn::irandom_range(s, 1, 100) > 65 ? kDuck : kPheasant;
}

Value DrawFowlGender(kzl::Scope& s) {
    return kzl::CallScript(s, kzl_Script_Iff, Chance(s, kFowlFemalePercent), Value::Int64(1), Value::Int64(2));
}

// The farm's colours of the hen and the rooster.
void FarmFowlColour(kzl::Scope& s) {
    kzl::CallScript(s, kzl_Script_SetUnitBlendLevel, 50, Record_SandyCoat(s), coat::kSilver, kFowlOrange);
}

void BecomeDuck(kzl::Scope& s) {
    s.Self(var::_Tag) = "Duck";
    s.Self(var::_Gender) = DrawFowlGender(s);
    AddFowlBits(s, kFowlWaterBits);
    s.Self(var::_FoodWebSprite) = kDuck;
    s.Self(var::_VoiceSound) = sounds::snd_55_voice_duck;
    if (Value(s.Global(var::LevelBiom)) == level_biome::kArctic) return;
    const Value grey = fn::choose(s, coat::kSilver, coat::kGrey);
    const Value brown = fn::choose(s, Record_SandyCoat(s), FowlColour(s, 130, 88, 45));
    kzl::CallScript(s, kzl_Script_SetUnitBlendLevel, 45, grey, brown, coat::kDarkGrey);
}

void BecomeHen(kzl::Scope& s) {
    s.Self(var::_Tag) = "Hen";
    AddFowlBits(s, kFowlWaterBits);
    s.Self(var::_Gender) = Value::Int64(1);
    s.Self(var::_VoiceSound) = sounds::snd_62_voice_hen;
    s.Self(var::_FoodWebSprite) = kHen;
    FarmFowlColour(s);
}

// The rooster is tagged as a hen; its sex alone keeps it from laying.
void BecomeRooster(kzl::Scope& s) {
    AddFowlBits(s, kFowlKeptBit);
    s.Self(var::_Gender) = Value::Int64(2);
    s.Self(var::_VoiceSound) = sounds::snd_76_voice_rooster;
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 1, 1, 0.5, 8, 10, 1, 45);
    s.Self(var::_Tag) = "Hen";
    s.Self(var::_FoodWebSprite) = kHen;
    FarmFowlColour(s);
}

// The parrot keeps the sex its parent gave it.
void BecomeParrot(kzl::Scope& s) {
    s.Self(var::_Tag) = "Parrot";
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 1, 1, 0.5, 8, 10, 1, 30);
    kzl::CallScript(s, kzl_Script_SetUnitImageStyle, 0, 0, 1, 1, 5, 6, 7, 1, 5, 1, 5, 1, 5, 20, 0.3);
    s.Self(var::_FoodWebSprite) = kParrot;
    AddFowlBits(s, kFowlKeptBit);
    kzl::CallScript(s, kzl_Script_SetUnitBlendLevel, 35, 0xFF00FF, 0x00FF00, kFowlOrange);
}

// Every look of no bird is reported and becomes the pheasant (its tag spelt as the game has always spelt it).
void BecomePheasant(kzl::Scope& s) {
    if (Value(s.Self(var::_Spec)) != kPheasant) {
        kzl::CallScript(s, kzl_Script_LogSpecError);
        s.Self(var::_Spec) = kPheasant;
    }
    s.Self(var::_Tag) = "Phesant";
    s.Self(var::_FoodWebSprite) = kPheasant;
    s.Self(var::_VoiceSound) = sounds::snd_68_voice_pheasant;
    s.Self(var::_Gender) = DrawFowlGender(s);
    kzl::CallScript(s, kzl_Script_SetUnitBlendLevel, 35, FowlColour(s, 240, 240, 0), FowlColour(s, 248, 200, 200));
}

// Once a second on the grid a female counts down; at 0 she lays unless her last egg is still up or she stands on
// a block (a sleeping egg gives way to the new one), and the count starts again either way, longer than the first.
void TendFowlEggs(kzl::Scope& s) {
    if (!Value(s.Self(var::_SignalSnapped)) || Value(s.Self(var::_Gender)) != 1) return;
    if (kzl::CallScript(s, kzl_Script_GetMod, s.Global(var::HeartBeat), s.Var(builtin_var::room_speed)) != 0) return;
    s.Self(var::_EggLayingCountdown) = fn::clamp(s, s.Self(var::_EggLayingCountdown) - 1, 0, kFowlNeverCount);
    if (Value(s.Self(var::_EggLayingCountdown)) != 0) return;
    const Value egg = s.Self(var::_ChildInst);
    if (fn::instance_exists(s, egg)) {
        if (kzl::Member(egg, var::_UState) == unit::kSleep) {
            fn::instance_destroy(s, egg);
            s.Self(var::_ChildInst) = unit::kNoone;
        }
    } else {
        s.Self(var::_ChildInst) = unit::kNoone;
    }
    const Value x = s.Var(builtin_var::x);
    const Value y = s.Var(builtin_var::y);
    if (Value(s.Self(var::_ChildInst)) == unit::kNoone && !fn::place_meeting(s, x, y, objects::ObjParentBlock)) {
        s.Self(var::_ChildInst) = kzl::CallScript(s, kzl_Script_UnitCreate, x, y, objects::ObjEgg, kEggLook);
    }
    s.Self(var::_EggLayingCountdown) =
        fn::round(s, kzl::CallScript(s, kzl_Script_IRDEV, s.Self(var::_EggLayingCountMax), 10) * 1.5);
}

}  // namespace

// The look is chosen after the shared record; GetStandardSpec only in the arctic.
void kzl_Object_ObjFowl_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjFowl_Create_0");
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_SetUnitId, "Fowl", kPheasant, Value::Int64(14), Value::Int64(0));
    kzl::CallScript(s, kzl_Script_SetUnitIntel, 352, s.Global(var::SPEED_WALK), 2, 6, 0, 5, 15);
    kzl::CallScript(s, kzl_Script_SetUnitCounters, kzl::CallScript(s, kzl_Script_IR, 6, 9), 1.1, 0.5);
    Record_RestMoveRestSleep(s, 18, 6, 10, 12);
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 1, 1, 0.5, 5, 5, 1, 0);
    kzl::CallScript(s, kzl_Script_SetUnitImageStyle, 0, 0, 1, 2, 3, 4, 5, 6, 7, 2, 3, 2, 3, 20, 0.33);
    s.Self(var::_NPCRadius) = kzl::Div(s.Global(var::ViewWidth), 2);
    fn::ds_list_add(s, s.Self(var::_PreyList), objects::ObjFruit, objects::ObjMiniPrey);
    fn::ds_list_add(s, s.Self(var::_EnemyList), objects::ObjSmallPrey, objects::ObjCompactPrey, objects::ObjRabbit,
                    objects::ObjDeer, objects::ObjLargedeer);
    s.Self(var::_Spec) = ChooseFowlLook(s);
    const Value spec = s.Self(var::_Spec);
    if (spec == kDuck) {
        BecomeDuck(s);
    } else if (spec == kHen || spec == kOtherHen) {
        BecomeHen(s);
    } else if (spec == kRooster || spec == kOtherRooster) {
        BecomeRooster(s);
    } else if (spec == kParrot || spec == kOtherParrot) {
        BecomeParrot(s);
    } else {
        BecomePheasant(s);
    }
    s.SetVar(builtin_var::sprite_index, s.Self(var::_Spec));
    s.Self(var::_EggLayingCountMax) = kzl::CallScript(s, kzl_Script_IR, 20, 30);
    s.Self(var::_EggLayingCountdown) = s.Self(var::_EggLayingCountMax);
    s.Self(var::_NPCGrabOffsetX) = 0;
    s.Self(var::_NPCGrabOffsetY) = kzl::Div(s.Var(builtin_var::bbox_bottom) - s.Var(builtin_var::bbox_top), 2);
    kzl::CallScript(s, kzl_Script_PostProcessUnit);
}

// The unit's step runs twice in each of the fowl's steps: its turn counter, state machine and planning too.
void kzl_Object_ObjFowl_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjFowl_Step_0");
    fn::event_inherited(s);
    fn::event_inherited(s);
    if (Value(s.Self(var::_BeginInit)) == 0) s.Self(var::_BeginInit) = 1;
    TendFowlEggs(s);
}
