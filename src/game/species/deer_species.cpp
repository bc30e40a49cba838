/*
 * Builds a deer unit as it is created. The Create event writes the record of an adult stag first,
 * chooses a look, applies the level's tint, and then lets one of four look functions overwrite the
 * rows that differ. The chosen look travels in _Spec as a sprite index and becomes the unit's own
 * sprite only at the end. The order matters: the player's look is read back from the first record,
 * and a fawn's colour depends on the tint and the sprite the unit has at that moment.
 */
#include "game/species/deer_species.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/species/record_steps.h"
#include "game/units/behaviour_programme.h"
#include "game/units/species_record.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_creation.h"
#include "game/utility/ds_helpers.h"
#include "game/utility/random_helpers.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

constexpr int kDeerArcticBiome = 2;
constexpr int kDeerFarmBiome = 4;
// The preset of no look in particular.
constexpr int kDeerAnyLook = 242;
constexpr int kLlama = sprites::spr_091_llama;
constexpr int kDoe = sprites::spr_158_deer_gender_1;
constexpr int kStag = sprites::spr_159_deer_gender_2;
constexpr int kFawn = sprites::spr_160_fawn;
// Red sits in the low byte, so this is red 255, green 160 and blue 64.
constexpr int kDeerOrange = 0x40A0FF;
constexpr int kDeerGrey = 0x808080;
constexpr int kDeerSilver = 0xC0C0C0;

// The look asked for when the list holds it, else one from the table: r from 1 to 100 below each bound gives its
// look, the rest the last.
Value DrawDeerLook(kzl::Scope& s, int firstBound, int firstLook, int secondBound, int secondLook, int lastLook) {
    // The list must be filled before this runs, since a preset counts only when found there. On
    // the farm the preset 160 is not in the list, so the table decides: r = 95 passes both 70 and
    // 90 and gives the stag.
    const Value preset = s.Global(var::PreseteSpec);
    if (preset != kDeerAnyLook && kzl::CallScript(s, kzl_Script_IsInList, s.Self(var::_SpecList), preset)) {
        return preset;
    }
    // Both ends are included and the comparisons are strict, so the bounds 50 and 80 share out 49,
    // 30 and 21 values of r, and 70 and 90 share out 69, 20 and 11.
    const Value r = fn::irandom_range(s, 1, 100);
    if (r < firstBound) return firstLook;
    if (r < secondBound) return secondLook;
    return lastLook;
}

// The player's animal is always the stag, whatever its list holds.
Value ChooseDeerLook(kzl::Scope& s) {
    const Value list = s.Self(var::_SpecList);
    if (Value(s.Global(var::PlayerCreationFlag))) {
        fn::ds_list_add(s, list, fn::choose(s, kDoe, kStag));
        // Create has already put the stag in the record, and that is what comes back; the look
        // just added to the list does not decide it.
        return s.Self(var::_Spec);
    }
    if (Value(s.Global(var::LevelBiom)) != kDeerFarmBiome) {
        // The doubled doe does not weigh on the draw, which goes by the bounds; here the list only
        // decides which presets are kept.
        fn::ds_list_add(s, list, kDoe, kDoe, kStag, kFawn);
        return DrawDeerLook(s, 50, kDoe, 80, kStag, kFawn);
    }
    fn::ds_list_add(s, list, kDoe, kLlama);
    return DrawDeerLook(s, 70, kLlama, 90, kDoe, kStag);
}

Value DeerColour(kzl::Scope& s, int r, int g, int b) { return fn::make_colour_rgb(s, r, g, b); }

// A few units walk rather than run, in a colour of their own.
void WalkInColour(kzl::Scope& s, const Value& colour) {
    // Must run after SetUnitIntel, whose running speed it replaces, and after the level's tint,
    // which would otherwise cover the colour.
    s.Self(var::_ImageBlend) = colour;
    s.Self(var::_XSpeed) = s.Global(var::SPEED_WALK);
    s.Self(var::_YSpeed) = s.Self(var::_XSpeed);
}

// Keeps the adult rows from Create. The vitals are missing there, so every look function has to
// set its own.
void BecomeDoe(kzl::Scope& s) {
    s.Self(var::_Gender) = Value::Int64(1);
    s.Self(var::_FoodWebSprite) = kDoe;
    s.Self(var::_VoiceSound) = sounds::snd_51_voice_deer;
    if (Chance(s, 5)) WalkInColour(s, DeerColour(s, 240, 240, 0));
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 2, 0.5, 0.5, 23, 20, 1, 10);
}

// Outside the arctic the llama's coat follows the level, starting again from no tint: its chance colour does not
// survive there.
void BecomeLlama(kzl::Scope& s) {
    s.Self(var::_Tag) = "Llama";
    s.Self(var::_Gender) = Value::Int64(1);
    Record_MarkKept(s);
    s.Self(var::_FoodWebSprite) = s.Self(var::_Spec);
    s.Self(var::_VoiceSound) = sounds::snd_51_voice_deer;
    // The up and down frames are both 2 to 3, where the adult deer have 8 to 9 and 10 to 11.
    kzl::CallScript(s, kzl_Script_SetUnitImageStyle, 0, 0, 1, 2, 3, 4, 5, 6, 7, 2, 3, 2, 3, 20, 0.36);
    if (Chance(s, 10)) {
        WalkInColour(s, DeerColour(s, 240, 240, 0));
        s.Self(var::_NPCReaction) = s.Self(var::_NPCReaction) * 0.75;
    }
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 2, 0.5, 0.5, 23, 20, 1, 10);
    if (Value(s.Global(var::LevelBiom)) != kDeerArcticBiome) {
        // This replaces the tint from Create and the chance colour, but the walking speed and
        // lowered reaction stay. At 10 percent the first colour is taken, at 30 the third, at 50
        // none.
        kzl::CallScript(s, kzl_Script_SetUnitBlendLevel, 40, DeerColour(s, 64, 64, 64), kDeerGrey, DeerColour(s, 160, 60, 0),
                        DeerColour(s, 130, 88, 45));
    }
}

// The colour of the first deer on the board that is no fawn, the new fawn itself included as it stands; white when
// there is none.
Value HerdColour(kzl::Scope& s) {
    Value colour = kWhite;
    bool found = false;
    // Returning leaves only the callback, so the flag keeps later deer from replacing the first
    // match. The new fawn does not have the fawn sprite yet and counts as a match; the newest deer
    // is met first, so it finds itself and keeps the level's tint.
    WithEach(s, objects::ObjDeer, "kzl_Object_ObjDeer_Create_0", [&](kzl::Scope& d) {
        if (found || d.Var(builtin_var::sprite_index) == kFawn) return;
        colour = d.Self(var::_ImageBlend);
        found = true;
    });
    return colour;
}

// Rewrites nearly the whole adult record, because a fawn differs in category, speed, group size,
// programme, frames and vitals.
void BecomeFawn(kzl::Scope& s) {
    s.Self(var::_FoodWebSprite) = kDoe;
    s.Self(var::_Gender) = Value::Int64(0);
    s.Self(var::_VoiceSound) = sounds::snd_51_voice_deer;
    kzl::CallScript(s, kzl_Script_SetUnitId, "Deer", kFawn, 18, 0x100);
    s.Self(var::_FollowObj) = objects::ObjDeer;
    kzl::CallScript(s, kzl_Script_SetUnitIntel, 256, s.Global(var::SPEED_WALK), 1, 6, 0, 5, 10);
    kzl::CallScript(s, kzl_Script_SetUnitCounters, kzl::CallScript(s, kzl_Script_IR, 2, 4), 1.1, 0.5);
    kzl::CallScript(s, kzl_Script_SetUnitBehavior, unit::kRest, 5, unit::kMove, 10, unit::kRest, 4, unit::kSleep, 5);
    kzl::CallScript(s, kzl_Script_SetUnitImageStyle, 0, 0, 1, 2, 3, 4, 5, 6, 7, 2, 3, 2, 3, 20, 0.3);
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 2, 0, 0, 2, 1, 1, 0);
    s.Self(var::_ShadowScale) = 0.25;
    s.Self(var::_ImageBlend) = HerdColour(s);
}

// One stag in twenty is bold; of the rest, one in twenty is slow. Either lives in smaller groups.
void BecomeStag(kzl::Scope& s) {
    // The second chance is rolled only when the first fails, so slow stags are 5% of the remaining
    // 95%, or 4.75% of all. Both kinds draw 1 to 3 for their group where Create drew 5 to 7.
    s.Self(var::_Gender) = Value::Int64(2);
    s.Self(var::_FoodWebSprite) = kDoe;
    s.Self(var::_VoiceSound) = sounds::snd_52_voice_deer;
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 2, 0.5, 0.5, 28, 25, 1, 10);
    if (Chance(s, 5)) {
        s.Self(var::_ImageBlend) = DeerColour(s, 220, 190, 165);
        kzl::CallScript(s, kzl_Script_SetUnitCounters, kzl::CallScript(s, kzl_Script_IR, 1, 3), 1.1, 0.5);
        kzl::CallScript(s, kzl_Script_SetUnitBehavior, unit::kRest, 6, unit::kMove, 18, unit::kRest, 4, unit::kSleep,
                        6);
        // Scales the 1 that Create set, giving 1.2; the slow stag ends at 0.75.
        s.Self(var::_NPCReaction) = s.Self(var::_NPCReaction) * 1.2;
    } else if (Chance(s, 5)) {
        WalkInColour(s, kDeerSilver);
        s.Self(var::_NPCReaction) = s.Self(var::_NPCReaction) * 0.75;
        kzl::CallScript(s, kzl_Script_SetUnitCounters, kzl::CallScript(s, kzl_Script_IR, 1, 3), 1.1, 0.5);
        kzl::CallScript(s, kzl_Script_SetUnitBehavior, unit::kRest, 6, unit::kMove, 12, unit::kRest, 5, unit::kSleep,
                        20);
    }
}

}  // namespace

void kzl_Object_ObjDeer_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjDeer_Create_0");
    // The parent's event comes first so that the rows below override what it set.
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_SetUnitId, "Deer", kStag, 18, 0x1000);
    kzl::CallScript(s, kzl_Script_SetUnitIntel, 352, s.Global(var::SPEED_RUN), 1, 8, 1, 5, 25);
    kzl::CallScript(s, kzl_Script_SetUnitCounters, kzl::CallScript(s, kzl_Script_IR, 5, 7), 1.1, 0.5);
    kzl::CallScript(s, kzl_Script_SetUnitBehavior, unit::kRest, 12, unit::kMove, 16, unit::kRest, 5, unit::kSleep,
                    10);
    kzl::CallScript(s, kzl_Script_SetUnitImageStyle, 0, 0, 0, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 20, 0.35);
    s.Self(var::_PlayerScoreFactor) = 0.3;
    fn::ds_list_add(s, s.Self(var::_PreyList), objects::ObjPond, objects::ObjVegi, objects::ObjVegiFlower,
                    objects::ObjVegiCrop, objects::ObjFruit);
    fn::ds_list_add(s, s.Self(var::_EnemyList), objects::ObjCompactPrey, objects::ObjRabbit, objects::ObjFowl,
                    objects::ObjGoat, objects::ObjHog, objects::ObjSnake, objects::ObjBovini, objects::ObjLargedeer,
                    objects::ObjRaccoon, objects::ObjOwl, objects::ObjWeasel, objects::ObjCat, objects::ObjFox);
    s.Self(var::_Spec) = ChooseDeerLook(s);
    // Every colour a look sets directly replaces the level's.
    if (Value(s.Global(var::LevelBiom)) != kDeerArcticBiome) {
        // Has to precede the look functions, which may replace the tint or, for the fawn, read it.
        // At 11 percent the first colour is taken, at 22 the second, at 33 the third, and at 34
        // none.
        kzl::CallScript(s, kzl_Script_SetUnitBlendLevel, 35, DeerColour(s, 220, 190, 165), DeerColour(s, 130, 88, 45), kDeerOrange);
    }
    const Value spec = s.Self(var::_Spec);
    if (spec == kDoe) {
        BecomeDoe(s);
    } else if (spec == kLlama) {
        BecomeLlama(s);
    } else if (spec == kFawn) {
        BecomeFawn(s);
    } else {
        BecomeStag(s);
    }
    // Set only after the look functions have run, because HerdColour tells fawns apart by this
    // sprite.
    s.SetVar(builtin_var::sprite_index, s.Self(var::_Spec));
    kzl::CallScript(s, kzl_Script_PostProcessUnit);
}
