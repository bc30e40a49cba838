/*
 * Sets up three kinds of hoofed unit when they are created, each able to turn out as one of two
 * animals: goat or sheep, wild boar or pig, moose or reindeer. Every create event runs the
 * inherited one, sets the stats its looks share, fills the prey, enemy and look lists, and asks
 * GetStandardSpec for a look. A Become helper then overwrites what differs for that look and may
 * replace _Spec, so sprite_index is copied only after it, and PostProcessUnit comes last.
 */
#include "game/species/goat_hog_moose.h"

#include <cstdint>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/hud/diagnostics.h"
#include "game/species/level_biomes.h"
#include "game/species/record_steps.h"
#include "game/units/behaviour_programme.h"
#include "game/units/species_record.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_creation.h"
#include "game/units/unit_stats.h"
#include "game/utility/random_helpers.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

// Large grazers, whom the collision handler treats apart.
constexpr int64_t kLargeGrazerBit = 0x1000;
// The wish the moose turns most wishes for no look in particular into: the step counter's look.
constexpr int kMooseStepLook = 225;
constexpr int kMooseStepLookPercent = 85;

Value GrazerColour(kzl::Scope& s, int r, int g, int b) { return fn::make_colour_rgb(s, r, g, b); }

// Below 20 a light coat, below 40 a dark one, each a draw of two; the sheep is tinted in the arctic too.
void BecomeSheep(kzl::Scope& s) {
    s.Self(var::_Tag) = "Sheep";
    Record_PairedFrames(s, 25, 0.35);
    s.Self(var::_VoiceSound) = sounds::snd_77_voice_sheep;
    s.Self(var::_FoodWebSprite) = sprites::spr_101_sheep;
    // The percentage belongs to the level, the shade to each sheep: at 10 silver and grey sheep
    // can mix, at 30 dark grey and black ones, and from 40 on no tint is set here.
    const Value percent = s.Global(var::LevelRandomPercent);
    if (percent < 20) {
        s.Self(var::_ImageBlend) = fn::choose(s, coat::kSilver, coat::kGrey);
    } else if (percent < 40) {
        s.Self(var::_ImageBlend) = fn::choose(s, coat::kDarkGrey, coat::kBlack);
    }
}

// Any look but the goat's own is no goat's and gives the plain fallback look, silently. The food web shows one of
// the two goat pictures by the level.
void BecomeGoat(kzl::Scope& s) {
    if (Value(s.Self(var::_Spec)) == sprites::spr_178_goat) {
        // Overwrites the 28, 24 and 30 of the create event; the sheep and the fallback look keep
        // those.
        kzl::CallScript(s, kzl_Script_SetUnitVitals, 1, 0.5, 0.5, 31, 27, 1, Value::Int64(45));
    } else {
        s.Self(var::_Spec) = sprites::spr_177_goat_fallback_look_food_web;
    }
    s.Self(var::_VoiceSound) = sounds::snd_60_voice_goat;
    const Value percent = s.Global(var::LevelRandomPercent);
    // Depends on the level alone, not on _Spec: 50 still shows the fallback picture, 51 the
    // goat's. It stands before the arctic return, so arctic goats get their picture too.
    s.Self(var::_FoodWebSprite) =
        percent > 50 ? sprites::spr_178_goat : sprites::spr_177_goat_fallback_look_food_web;
    if (Value(s.Global(var::LevelBiom)) == level_biome::kArctic) return;
    // 10 gives silver, 25 grey, 40 a sandy coat, and 50 or more no tint. Each band tests only its
    // upper limit, so the tests have to stay in rising order.
    if (percent < 20) {
        s.Self(var::_ImageBlend) = coat::kSilver;
    } else if (percent < 35) {
        s.Self(var::_ImageBlend) = coat::kGrey;
    } else if (percent < 50) {
        s.Self(var::_ImageBlend) = Record_SandyCoat(s);
    }
}

// Reached only for the pig's look, so unlike BecomeWildBoar it has no look to correct. Its vitals
// replace the 40, 44 and 30 that the create event gave and the boar keeps.
void BecomePig(kzl::Scope& s) {
    s.Self(var::_Tag) = "Pig";
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 1, 0.5, 0.5, 22, 26, 1, Value::Int64(20));
    if (Value(s.Global(var::LevelBiom)) != level_biome::kArctic) {
        kzl::CallScript(s, kzl_Script_SetUnitBlendLevel, 40, coat::kSilver, coat::kGrey, GrazerColour(s, 248, 200, 200),
                        GrazerColour(s, 130, 88, 45));
    }
}

void BecomeWildBoar(kzl::Scope& s) {
    // The caller sends every look but the pig's here, so an unexpected one is reported and
    // replaced before it is copied into sprite_index and _FoodWebSprite.
    if (Value(s.Self(var::_Spec)) != sprites::spr_181_wild_boar) {
        kzl::CallScript(s, kzl_Script_LogSpecError);
        s.Self(var::_Spec) = sprites::spr_181_wild_boar;
    }
    s.Self(var::_Tag) = "Wild Boar";
    if (Value(s.Global(var::LevelBiom)) != level_biome::kArctic) {
        kzl::CallScript(s, kzl_Script_SetUnitBlendLevel, 40, coat::kDarkGrey, Record_SandyCoat(s),
                        GrazerColour(s, 130, 88, 45));
    }
}

// The player's moose is always a moose; elsewhere the farm has only reindeer.
void AddMooseLooks(kzl::Scope& s) {
    // The player flag is tested first, so a moose made for the player is listed even on a farm,
    // where the list would otherwise hold the reindeer alone.
    const Value list = s.Self(var::_SpecList);
    if (Value(s.Global(var::PlayerCreationFlag))) {
        fn::ds_list_add(s, list, sprites::spr_182_moose);
    } else if (Value(s.Global(var::LevelBiom)) == level_biome::kFarm) {
        fn::ds_list_add(s, list, sprites::spr_183_reindeer);
    } else {
        fn::ds_list_add(s, list, sprites::spr_182_moose, sprites::spr_183_reindeer);
    }
}

// Any look that is no reindeer's ends a moose, reported unless it is the moose's own.
void BecomeMooseOrReindeer(kzl::Scope& s) {
    // The create event sets no vitals, so both paths through here have to: 42 and 42 for the
    // reindeer, 40 and 46 for the moose, alike in the rest.
    if (Value(s.Self(var::_Spec)) == sprites::spr_183_reindeer) {
        s.Self(var::_Tag) = "Reindeer";
        s.Self(var::_VoiceSound) = sounds::snd_65_voice_reindeer;
        kzl::CallScript(s, kzl_Script_SetUnitVitals, 2, 1, 1, 42, 42, 1, Value::Int64(30));
        return;
    }
    if (Value(s.Self(var::_Spec)) != sprites::spr_182_moose) {
        kzl::CallScript(s, kzl_Script_LogSpecError);
        s.Self(var::_Spec) = sprites::spr_182_moose;
    }
    s.Self(var::_Tag) = "Moose";
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 2, 1, 1, 40, 46, 1, Value::Int64(30));
    s.Self(var::_VoiceSound) = sounds::snd_66_voice_moose;
}

}  // namespace

void kzl_Object_ObjGoat_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjGoat_Create_0");
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_SetUnitId, "Goat", sprites::spr_178_goat, Value::Int64(18),
                    Value::Int64(kLargeGrazerBit));
    kzl::CallScript(s, kzl_Script_SetUnitIntel, 352, s.Global(var::SPEED_RUN), 2, 6, 1, 5, 25);
    kzl::CallScript(s, kzl_Script_SetUnitCounters, kzl::CallScript(s, kzl_Script_IR, 6, 8), 1.1, 0.5);
    Record_RestMoveRestSleep(s, 12, 10, 5, 16);
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 1, 0.5, 0.5, 28, 24, 1, Value::Int64(30));
    Record_PairedFrames(s, 25, 0.35);
    fn::ds_list_add(s, s.Self(var::_PreyList), objects::ObjPond, objects::ObjVegi, objects::ObjVegiFlower,
                    objects::ObjVegiCrop, objects::ObjFruit);
    fn::ds_list_add(s, s.Self(var::_EnemyList), objects::ObjCompactPrey, objects::ObjRabbit, objects::ObjFowl,
                    objects::ObjDeer, objects::ObjHog, objects::ObjBovini, objects::ObjLargedeer, objects::ObjFox,
                    objects::ObjRaccoon, objects::ObjOwl, objects::ObjSnake, objects::ObjWeasel, objects::ObjCat,
                    objects::ObjGrizzly);
    if (Value(s.Global(var::LevelBiom)) == level_biome::kFarm) {
        fn::ds_list_add(s, s.Self(var::_SpecList), sprites::spr_178_goat, sprites::spr_101_sheep);
        // Only farm units are marked here, as in the hog's event; the moose's event makes no such
        // call even on a farm.
        Record_MarkKept(s);
    } else {
        fn::ds_list_add(s, s.Self(var::_SpecList), sprites::spr_178_goat);
    }
    s.Self(var::_Spec) = kzl::CallScript(s, kzl_Script_GetStandardSpec);
    // Goes by the look and not by the biome, so every look that is not the sheep's, known or not,
    // ends in BecomeGoat.
    if (Value(s.Self(var::_Spec)) == sprites::spr_101_sheep) {
        BecomeSheep(s);
    } else {
        BecomeGoat(s);
    }
    s.SetVar(builtin_var::sprite_index, s.Self(var::_Spec));
    kzl::CallScript(s, kzl_Script_PostProcessUnit);
}

// The image style waits for the biome: the pig's shadow is smaller.
void kzl_Object_ObjHog_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjHog_Create_0");
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_SetUnitId, "Wild Boar", sprites::spr_181_wild_boar, Value::Int64(18),
                    Value::Int64(0));
    kzl::CallScript(s, kzl_Script_SetUnitIntel, 352, s.Global(var::SPEED_RUN), 1, 6, 1, 5, 30);
    kzl::CallScript(s, kzl_Script_SetUnitCounters, kzl::CallScript(s, kzl_Script_IR, 5, 6), 1.1, 0.5);
    // Written out in full, as the cycle has a fifth phase, a second move after the sleep, while
    // Record_RestMoveRestSleep takes values for four.
    kzl::CallScript(s, kzl_Script_SetUnitBehavior, Value::Int64(unit::kRest), 8, Value::Int64(unit::kMove), 12,
                    Value::Int64(unit::kRest), 5, Value::Int64(unit::kSleep), 9, Value::Int64(unit::kMove), 5);
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 1, 0.5, 0.5, 40, 44, 1, Value::Int64(30));
    s.Self(var::_VoiceSound) = sounds::snd_63_voice_hog;
    fn::ds_list_add(s, s.Self(var::_PreyList), objects::ObjPond, objects::ObjEgg, objects::ObjVegi,
                    objects::ObjVegiCrop, objects::ObjVegiFlower, objects::ObjFruit, objects::ObjMiniPrey);
    fn::ds_list_add(s, s.Self(var::_EnemyList), objects::ObjCompactPrey, objects::ObjRabbit, objects::ObjFowl,
                    objects::ObjDeer, objects::ObjGoat, objects::ObjBovini, objects::ObjLargedeer, objects::ObjFox,
                    objects::ObjRaccoon, objects::ObjOwl, objects::ObjSnake, objects::ObjWeasel, objects::ObjCat,
                    objects::ObjGrizzly);
    if (Value(s.Global(var::LevelBiom)) == level_biome::kFarm) {
        fn::ds_list_add(s, s.Self(var::_SpecList), sprites::spr_102_pig);
        Record_MarkKept(s);
        Record_PairedFrames(s, 25, 0.3);
    } else {
        fn::ds_list_add(s, s.Self(var::_SpecList), sprites::spr_181_wild_boar);
        Record_PairedFrames(s, 25, 0.34);
    }
    s.Self(var::_Spec) = kzl::CallScript(s, kzl_Script_GetStandardSpec);
    if (Value(s.Self(var::_Spec)) == sprites::spr_102_pig) {
        BecomePig(s);
    } else {
        BecomeWildBoar(s);
    }
    s.SetVar(builtin_var::sprite_index, s.Self(var::_Spec));
    // Copied after the helper has run, so a replaced look is shown here too; the goat instead
    // takes its picture from the level.
    s.Self(var::_FoodWebSprite) = s.Self(var::_Spec);
    kzl::CallScript(s, kzl_Script_PostProcessUnit);
}

// The vitals wait for the look. Both colours are drawn for every unit, the first before the second; the level's
// percentage decides whether the unit wears one, and which.
void kzl_Object_ObjLargedeer_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjLargedeer_Create_0");
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_SetUnitId, "Moose", sprites::spr_182_moose, Value::Int64(21),
                    Value::Int64(kLargeGrazerBit));
    kzl::CallScript(s, kzl_Script_SetUnitIntel, 352, s.Global(var::SPEED_RUN), 1, 6, 1, 10, 50);
    kzl::CallScript(s, kzl_Script_SetUnitCounters, kzl::CallScript(s, kzl_Script_IR, 4, 6), 1.1, 0.5);
    Record_RestMoveRestSleep(s, 10, 10, 6, 12);
    // The moose has no frames of its own for walking up and down: it walks as it moves.
    kzl::CallScript(s, kzl_Script_SetUnitImageStyle, 0, 0, 1, 2, 3, 4, 5, 6, 7, 2, 3, 2, 3, 25, 0.45);
    s.Self(var::_PlayerScoreFactor) = 0.3;
    fn::ds_list_add(s, s.Self(var::_PreyList), objects::ObjPond, objects::ObjVegi, objects::ObjVegiFlower,
                    objects::ObjVegiCrop, objects::ObjFruit);
    // Differs from the lists of goat and hog: no fowl, weasel, cat or grizzly, but bobcat, eagle
    // and both dogs.
    fn::ds_list_add(s, s.Self(var::_EnemyList), objects::ObjCompactPrey, objects::ObjRabbit, objects::ObjDeer,
                    objects::ObjGoat, objects::ObjHog, objects::ObjBovini, objects::ObjRaccoon, objects::ObjOwl,
                    objects::ObjSnake, objects::ObjFox, objects::ObjBobcat, objects::ObjDogWild,
                    objects::ObjDogDomestic, objects::ObjEagle);
    AddMooseLooks(s);
    // The chance is tried only when no particular look is wished, so a definite wish skips it and
    // stands. The global itself is changed, and this has to happen before GetStandardSpec for the
    // new wish to bear on this unit.
    if (Value(s.Global(var::PreseteSpec)) == unit::kAnyLook && Chance(s, kMooseStepLookPercent)) {
        s.Global(var::PreseteSpec) = kMooseStepLook;
    }
    s.Self(var::_Spec) = kzl::CallScript(s, kzl_Script_GetStandardSpec);
    BecomeMooseOrReindeer(s);
    s.SetVar(builtin_var::sprite_index, s.Self(var::_Spec));
    s.Self(var::_FoodWebSprite) = s.Self(var::_Spec);
    // Two separate statements fix the order of the draws; inside the call below, C++ would leave
    // the order of the arguments open. Both pairs contain 130, 88, 45, so light and dark can come
    // out the same.
    const Value light = fn::choose(s, Record_SandyCoat(s), GrazerColour(s, 130, 88, 45));
    const Value dark = fn::choose(s, GrazerColour(s, 130, 88, 45), GrazerColour(s, 160, 60, 0));
    // There is no arctic check here: moose and reindeer pass their colours in any biome, unlike
    // goat, pig and boar.
    kzl::CallScript(s, kzl_Script_SetUnitBlendLevel, 50, light, dark);
    kzl::CallScript(s, kzl_Script_PostProcessUnit);
}
