#include "game/species/small_prey_species.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/hud/diagnostics.h"
#include "game/shell/player_settings.h"
#include "game/species/level_biomes.h"
#include "game/species/record_steps.h"
#include "game/units/behaviour_programme.h"
#include "game/units/species_record.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_creation.h"
#include "game/units/unit_nests.h"
#include "game/units/unit_stats.h"
#include "game/utility/random_helpers.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

constexpr int kBullfrog = sprites::spr_194_bullfrog;
constexpr int kFrog = sprites::spr_195_frog;
constexpr int kLizard = sprites::spr_196_lizard;
constexpr int kSwampLizard = sprites::spr_197_lizard_swamp_look;
constexpr int kMouse = sprites::spr_198_mouse;
constexpr int kOtherMouse = sprites::spr_199_mouse;
constexpr int kArcticRodent = sprites::spr_200_arctic_rodent;
constexpr int kPossum = sprites::spr_201_possum;
constexpr int kRat = sprites::spr_202_rat;
constexpr int kSquirrel = sprites::spr_203_squirrel;

constexpr int64_t kSmallPreyCategory = 0x20000;
constexpr int64_t kNestingPreyBits = 0x18;
constexpr int64_t kSquirrelBit = 0x10;
constexpr int64_t kAmphibianBit = 0x8;
constexpr int64_t kSmallPreyRareBit = 0x800;
// The shadow of a nesting unit away from its nest (on it, none).
constexpr double kSmallPreyNestShadow = 0.35;
// A frog becomes a bullfrog when a draw from 1 to 100 falls below this.
constexpr int kBullfrogBelow = 20;

bool InArctic(kzl::Scope& s) { return Value(s.Global(var::LevelBiom)) == level_biome::kArctic; }

void AddSmallPreyBits(kzl::Scope& s, int64_t bits) {
    s.Self(var::_Cat) = Value::Int64(Value(s.Self(var::_Cat)).Int64() | bits);
}

Value SmallPreyColour(kzl::Scope& s, int r, int g, int b) { return fn::make_colour_rgb(s, r, g, b); }

// Sight, speed, diagnostics and worth vary; every variant reacts at 4 with endurance 8, each bite worth 5.
void SetSmallPreyIntel(kzl::Scope& s, const Value& vision, var::Slot speed, int diagnostics, int scoreMax) {
    kzl::CallScript(s, kzl_Script_SetUnitIntel, vision, s.Global(speed), 4, 8, diagnostics, 5, scoreMax);
}

// An eater waits 1.1 seconds after its meal, an eaten unit half a second.
void SetSmallPreyCounters(kzl::Scope& s, const Value& perSection) {
    kzl::CallScript(s, kzl_Script_SetUnitCounters, perSection, 1.1, 0.5);
}

// Half the level's food loss and no thirst; a quarter of the experience, one in ten aggressive.
void SetSmallPreyVitals(kzl::Scope& s, int attack, int defence) {
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 1, 0.5, 0, attack, defence, 0.25, 10);
}

// The rat's call, which the mice, the arctic rodent and the possum share.
Value RatCall(kzl::Scope& s) {
    return fn::choose(s, sounds::snd_72_voice_rat, sounds::snd_73_voice_rat, sounds::snd_74_voice_rat);
}

// Rest 0, move 1, sleep 2, no attack, up 3, down 4.
void SingleFrames(kzl::Scope& s) {
    kzl::CallScript(s, kzl_Script_SetUnitImageStyle, 0, 0, 0, 1, 1, 2, 2, -1, -1, 3, 3, 4, 4, 30,
                    s.Self(var::_ShadowScale));
}

// The rat, the mice and the arctic rodent, which nest. Outside the arctic the level tints them grey, sandy or
// dark, each slot's shade drawn per unit.
void BecomeNestingPrey(kzl::Scope& s, const Value& perSection) {
    SetSmallPreyVitals(s, 4, 4);
    s.Self(var::_FoodWebSprite) = kRat;
    const Value spec = s.Self(var::_Spec);
    if (spec == kArcticRodent) {
        s.Self(var::_XSpeed) = s.Global(var::SPEED_WALK);
        s.Self(var::_YSpeed) = s.Global(var::SPEED_WALK);
    } else if (spec == kRat) {
        s.Self(var::_Tag) = "Rat";
    } else {
        s.Self(var::_Tag) = "Mouse";
    }
    if (!InArctic(s)) {
        const Value pale = fn::choose(s, coat::kSilver, Record_SandyCoat(s));
        const Value golden = fn::choose(s, SmallPreyColour(s, 240, 240, 0), SmallPreyColour(s, 220, 180, 10),
                                        Record_SandyCoat(s));
        const Value dark = fn::choose(s, coat::kDarkGrey, coat::kBlack);
        kzl::CallScript(s, kzl_Script_SetUnitBlendLevel, 50, pale, golden, dark);
    }
    s.Self(var::_VoiceSound) = RatCall(s);
    s.Self(var::_NestObjectType) = objects::ObjDecoNestSmallPrey;
    AddSmallPreyBits(s, kNestingPreyBits);
    SetSmallPreyCounters(s, perSection);
    Record_RestMoveRestSleep(s, 8, 10, 6, 18);
    SingleFrames(s);
}

void BecomeSquirrel(kzl::Scope& s, const Value& perSection) {
    s.Self(var::_FoodWebSprite) = kSquirrel;
    s.Self(var::_Tag) = "Squirrel";
    AddSmallPreyBits(s, kSquirrelBit);
    SetSmallPreyIntel(s, 352, var::SPEED_WALK, 1, 15);
    SetSmallPreyCounters(s, perSection);
    SetSmallPreyVitals(s, 8, 8);
    Record_RestMoveRestSleep(s, 8, 12, 4, 10);
    SingleFrames(s);
    s.Self(var::_VoiceSound) = sounds::snd_79_voice_weasel;
    if (!InArctic(s)) {
        kzl::CallScript(s, kzl_Script_SetUnitBlend, 40, coat::kSilver, SmallPreyColour(s, 248, 200, 200),
                        SmallPreyColour(s, 220, 180, 10), Record_SandyCoat(s));
    }
}

// A bullfrog keeps the frog's `_Spec` and shows its own sprite; its big body lives alone in its section.
void BecomeBullfrog(kzl::Scope& s) {
    s.Self(var::_Tag) = "Bullfrog";
    s.SetVar(builtin_var::sprite_index, kBullfrog);
    s.Self(var::_FoodWebSprite) = kBullfrog;
    s.Self(var::_VoiceSound) = sounds::snd_59_voice_bullfrog;
    SetSmallPreyCounters(s, 1);
    SetSmallPreyIntel(s, 256, var::SPEED_MOLASS, 0, 100);
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 1, 0.5, 0, 5, 8, 1, 0);
    kzl::CallScript(s, kzl_Script_SetUnitImageStyle, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 25,
                    s.Self(var::_ShadowScale));
    const Value green = fn::choose(s, SmallPreyColour(s, 0, 255, 0), SmallPreyColour(s, 0, 128, 0));
    const Value blue = fn::choose(s, SmallPreyColour(s, 0, 0, 255), SmallPreyColour(s, 0, 0, 128));
    kzl::CallScript(s, kzl_Script_SetUnitBlendLevel, 35, green, blue);
}

// The bullfrog's draw is made in every level; the arctic keeps its frogs (had it any) plain.
void BecomeFrog(kzl::Scope& s, const Value& perSection) {
    s.Self(var::_FoodWebSprite) = kFrog;
    s.Self(var::_Tag) = "Frog";
    AddSmallPreyBits(s, kAmphibianBit);
    SetSmallPreyIntel(s, 256, var::SPEED_SLUG, 0, 10);
    SetSmallPreyCounters(s, perSection);
    SetSmallPreyVitals(s, 4, 4);
    Record_RestMoveRestSleep(s, 20, 6, 10, 4);
    kzl::CallScript(s, kzl_Script_SetUnitImageStyle, 0, 0, 1, 2, 3, 4, 5, -1, -1, 6, 7, 8, 9, 35,
                    s.Self(var::_ShadowScale));
    fn::ds_list_add(s, s.Self(var::_PreyList), objects::ObjPond);
    s.Self(var::_VoiceSound) = sounds::snd_58_voice_frog;
    const bool bullfrog = fn::irandom_range(s, 1, 100) < kBullfrogBelow;
    if (bullfrog && !InArctic(s)) {
        BecomeBullfrog(s);
    } else if (!InArctic(s)) {
        const Value green = fn::choose(s, SmallPreyColour(s, 0, 255, 0), SmallPreyColour(s, 0, 128, 0));
        const Value blue = fn::choose(s, SmallPreyColour(s, 0, 0, 255), SmallPreyColour(s, 0, 0, 128));
        const Value golden = fn::choose(s, SmallPreyColour(s, 240, 240, 0), SmallPreyColour(s, 220, 180, 10),
                                        Record_SandyCoat(s));
        kzl::CallScript(s, kzl_Script_SetUnitBlendLevel, 45, green, blue, golden);
    }
}

// Both lizard looks count as one species in the food web. The lizard has no call and casts no shadow.
void BecomeLizard(kzl::Scope& s, const Value& perSection) {
    s.Self(var::_FoodWebSprite) = kLizard;
    s.Self(var::_Tag) = "Lizard";
    AddSmallPreyBits(s, kAmphibianBit);
    if (Chance(s, 20)) AddSmallPreyBits(s, kSmallPreyRareBit);
    SetSmallPreyIntel(s, 256, var::SPEED_SLOW, 0, 10);
    SetSmallPreyCounters(s, perSection);
    SetSmallPreyVitals(s, 4, 4);
    Record_RestMoveRestSleep(s, 12, 4, 6, 1);
    kzl::CallScript(s, kzl_Script_SetUnitImageStyle, 0, 0, 0, 1, 1, 2, 2, 1, 1, 3, 4, 5, 6, 25,
                    s.Self(var::_ShadowScale));
    fn::ds_list_add(s, s.Self(var::_PreyList), objects::ObjPond);
    if (!InArctic(s)) {
        kzl::CallScript(s, kzl_Script_SetUnitBlend, 80, SmallPreyColour(s, 0, 255, 0),
                        SmallPreyColour(s, 180, 180, 240), Record_SandyCoat(s), SmallPreyColour(s, 250, 200, 250),
                        SmallPreyColour(s, 248, 200, 200), SmallPreyColour(s, 220, 180, 10),
                        SmallPreyColour(s, 240, 240, 0), SmallPreyColour(s, 255, 0, 255));
    }
    s.Self(var::_ShadowScale) = 0;
}

// The possum takes every look no other variant claims; only a sprite the list could not give is reported.
void BecomePossum(kzl::Scope& s, const Value& perSection) {
    if (Value(s.Self(var::_Spec)) != kPossum) {
        kzl::CallScript(s, kzl_Script_LogSpecError);
        s.Self(var::_Spec) = kPossum;
        s.SetVar(builtin_var::sprite_index, kPossum);
    }
    s.Self(var::_FoodWebSprite) = kPossum;
    s.Self(var::_Tag) = "Possum";
    s.Self(var::_VoiceSound) = RatCall(s);
    if (Chance(s, 20)) AddSmallPreyBits(s, kSmallPreyRareBit);
    SetSmallPreyIntel(s, fn::choose(s, 352, 128), var::SPEED_SLOW, 0, 10);
    SetSmallPreyCounters(s, perSection);
    SetSmallPreyVitals(s, 8, 8);
    // Unlike the others, the possum sleeps between its two rests.
    kzl::CallScript(s, kzl_Script_SetUnitBehavior, Value::Int64(unit::kRest), 10, Value::Int64(unit::kMove), 6,
                    Value::Int64(unit::kSleep), 2, Value::Int64(unit::kRest), 4);
    SingleFrames(s);
    if (!InArctic(s)) kzl::CallScript(s, kzl_Script_SetUnitBlend, 35, coat::kSilver, Record_SandyCoat(s));
}

// The sprites the level's biome lists: no rat, mouse, frog or lizard in the arctic, its own rodent only there,
// no squirrel in the swamp and the swamp's lizard only there.
void AddSmallPreyLooks(kzl::Scope& s) {
    const Value list = s.Self(var::_SpecList);
    const Value biome = s.Global(var::LevelBiom);
    if (biome == level_biome::kSwamp) {
        fn::ds_list_add(s, list, kRat, kMouse, kOtherMouse, kFrog, kPossum, kLizard, kSwampLizard);
    } else if (biome == level_biome::kArctic) {
        fn::ds_list_add(s, list, kArcticRodent, kSquirrel, kPossum);
    } else {
        fn::ds_list_add(s, list, kRat, kMouse, kOtherMouse, kFrog, kSquirrel, kPossum, kLizard);
    }
}

}  // namespace

// The base record stands until the variant replaces it; the number of units per section is drawn once and kept
// by every variant but the bullfrog.
void kzl_Object_ObjSmallPrey_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjSmallPrey_Create_0");
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_SetLayerId, 1);
    const Value perSection = kzl::CallScript(s, kzl_Script_IR, 18, 20);
    kzl::CallScript(s, kzl_Script_SetUnitId, "Rodent", kRat, Value::Int64(14), Value::Int64(kSmallPreyCategory));
    SetSmallPreyIntel(s, 352, var::SPEED_SLOW, 0, 10);
    SetSmallPreyCounters(s, perSection);
    Record_RestMoveRestSleep(s, 10, 18, 6, 12);
    // div drops the width's fraction before it divides.
    s.Self(var::_NPCRadius) = kzl::Div(s.Global(var::ViewWidth), 4);
    s.Self(var::_ShadowScale) = 0.2;
    s.Self(var::_ReserveSpace) = 0;
    s.Self(var::_SynchCountMax) = 12;
    fn::ds_list_add(s, s.Self(var::_PreyList), objects::ObjMiniPrey);
    // The fowl stands in the list twice.
    fn::ds_list_add(s, s.Self(var::_EnemyList), objects::ObjCompactPrey, objects::ObjFowl, objects::ObjRabbit,
                    objects::ObjFowl);
    AddSmallPreyLooks(s);
    s.Self(var::_Spec) = kzl::CallScript(s, kzl_Script_GetStandardSpec);
    s.SetVar(builtin_var::sprite_index, s.Self(var::_Spec));
    s.Self(var::_NestObjectType) = unit::kNoone;
    const Value spec = s.Self(var::_Spec);
    if (spec == kRat || spec == kMouse || spec == kOtherMouse || spec == kArcticRodent) {
        BecomeNestingPrey(s, perSection);
    } else if (spec == kSquirrel) {
        BecomeSquirrel(s, perSection);
    } else if (spec == kFrog) {
        BecomeFrog(s, perSection);
    } else if (spec == kLizard || spec == kSwampLizard) {
        BecomeLizard(s, perSection);
    } else {
        BecomePossum(s, perSection);
    }
    s.Self(var::_NPCGrabOffsetX) = 0;
    s.Self(var::_NPCGrabOffsetY) =
        fn::round(s, kzl::Div(s.Var(builtin_var::bbox_bottom) - s.Var(builtin_var::bbox_top), 3));
    s.Self(var::_PostInit) = 0;
    kzl::CallScript(s, kzl_Script_PostProcessUnit);
}

void kzl_Object_ObjSmallPrey_Step_1(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjSmallPrey_Step_1");
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_UnitBeginStepNested, kSmallPreyNestShadow);
}
