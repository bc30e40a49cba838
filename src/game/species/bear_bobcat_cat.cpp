/*
 * Fills in the values that make a new unit a bear, a bobcat or a cat, and rolls its coat colour.
 * Each Create event runs the parent's event, sets identity, rhythm, vitals and food lists, puts
 * the sprite open to this unit in _SpecList and takes its look from there. It then fires User
 * Event 0, which is the matching Other_10 function, and ends with PostProcessUnit. The global
 * LevelBiom steers the sprite and, for bear and cat, the coat; PlayerCreationFlag is read for bear
 * and bobcat alone.
 */
#include "game/species/bear_bobcat_cat.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/hud/diagnostics.h"
#include "game/species/level_biomes.h"
#include "game/species/record_steps.h"
#include "game/units/species_record.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_creation.h"
#include "game/units/unit_stats.h"
#include "game/utility/random_helpers.h"
#include "game_asset_indices.h"

using kzl::Value;

// The player's own bear stays a black bear on arctic levels too; any other bear there is a polar bear with every
// black-bear value but its name and sprite.
void kzl_Object_ObjBear_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBear_Create_0");
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_SetUnitId, "BlackBear", sprites::spr_147_black_bear, Value::Int64(22),
                    Value::Int64(0x10008));
    kzl::CallScript(s, kzl_Script_SetUnitIntel, 448, s.Global(var::SPEED_RUN), 3, 16, 1, 10, 100);
    kzl::CallScript(s, kzl_Script_SetUnitCounters, 3, 1.3, 0.9);
    Record_RestMoveRestSleep(s, 4, 20, 6, 6);
    // The fourth, fifth and last numbers become _HPAttack, _HPDefense and _AggressivePerc: 78, 68
    // and 100 here.
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 2, 2, 2, 78, 68, 1, Value::Int64(100));
    Record_PairedFrames(s, 30, 0.42);
    s.Self(var::_VoiceSound) = sounds::snd_39_voice_bear;
    s.Self(var::_PlayerScoreFactor) = 1;
    // The food web reads these lists by position, so the order is part of the record: an entry put
    // in the middle shifts all that follow it.
    fn::ds_list_add(s, s.Self(var::_PreyList), objects::ObjPond, objects::ObjFruit, objects::ObjEgg,
                    objects::ObjCompactPrey, objects::ObjSmallPrey, objects::ObjRabbit, objects::ObjFowl,
                    objects::ObjDeer, objects::ObjGoat, objects::ObjHog, objects::ObjDogWild, objects::ObjDogDomestic,
                    objects::ObjLargedeer, objects::ObjRaccoon, objects::ObjOwl, objects::ObjSnake, objects::ObjWeasel,
                    objects::ObjCat, objects::ObjFox, objects::ObjBobcat, objects::ObjEagle);
    fn::ds_list_add(s, s.Self(var::_EnemyList), objects::ObjWolf, objects::ObjBovini, objects::ObjPuma,
                    objects::ObjHuman);
    if (Value(s.Global(var::PlayerCreationFlag)) || Value(s.Global(var::LevelBiom)) != level_biome::kArctic) {
        fn::ds_list_add(s, s.Self(var::_SpecList), sprites::spr_147_black_bear);
    } else {
        fn::ds_list_add(s, s.Self(var::_SpecList), sprites::spr_000_polar_bear);
        // Replaces the name SetUnitId stored above, so it has to come after that call.
        s.Self(var::_Tag) = "PolarBear";
    }
    // Reads _SpecList, so the entry must be in place by now; _Spec, sprite_index and
    // _FoodWebSprite all end up as that sprite.
    Record_TakeListedSprite(s);
    fn::event_user(s, 0);
    kzl::CallScript(s, kzl_Script_PostProcessUnit);
}

void kzl_Object_ObjBear_Other_10(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBear_Other_10");
    fn::event_inherited(s);
    // The test is on the biome and not on the variant, so the player's black bear on an arctic
    // level gets no tint roll either.
    if (Value(s.Global(var::LevelBiom)) != level_biome::kArctic) {
        // The roll passes 35 % of the time and the colours then share it equally: 17.5 % sandy,
        // 17.5 % silver.
        kzl::CallScript(s, kzl_Script_SetUnitBlend, coat::kUnitTintPercent, Record_SandyCoat(s), coat::kSilver);
    }
}

// On farm levels only the player's bobcat finds its sprite in the list: any other takes the generic one.
void kzl_Object_ObjBobcat_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBobcat_Create_0");
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_SetUnitId, "Bobcat", sprites::spr_151_bobcat, Value::Int64(19),
                    Value::Int64(0x10200));
    kzl::CallScript(s, kzl_Script_SetUnitIntel, 576, s.Global(var::SPEED_RUN), 2, 10, 1, 5, 20);
    // The first counter is drawn from 4 to 6 for each bobcat and lands in _UnitPerSectionMax, so
    // two bobcats on one level can differ.
    kzl::CallScript(s, kzl_Script_SetUnitCounters, kzl::CallScript(s, kzl_Script_IR, 4, 6), 1.1, 0.5);
    Record_RestMoveRestSleep(s, 7, 15, 5, 10);
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 2, 1, 1, 44, 30, 1, Value::Int64(45));
    Record_PairedFrames(s, 20, 0.3);
    s.Self(var::_PlayerScoreFactor) = 0.4;
    fn::ds_list_add(s, s.Self(var::_PreyList), objects::ObjPond, objects::ObjEgg, objects::ObjMiniPrey,
                    objects::ObjCompactPrey, objects::ObjSmallPrey, objects::ObjRabbit, objects::ObjFowl,
                    objects::ObjDeer, objects::ObjGoat, objects::ObjHog, objects::ObjRaccoon, objects::ObjSnake,
                    objects::ObjWeasel);
    fn::ds_list_add(s, s.Self(var::_EnemyList), objects::ObjWolf, objects::ObjDogWild, objects::ObjDogDomestic,
                    objects::ObjPuma, objects::ObjFox, objects::ObjLargedeer, objects::ObjBovini, objects::ObjOwl,
                    objects::ObjCat);
    if (Value(s.Global(var::PlayerCreationFlag)) || Value(s.Global(var::LevelBiom)) != level_biome::kFarm) {
        fn::ds_list_add(s, s.Self(var::_SpecList), sprites::spr_151_bobcat);
    }
    // An empty list is a valid case here: the unit gets the generic sprite but keeps the name
    // "Bobcat" and its other values.
    Record_TakeListedSprite(s);
    s.Self(var::_VoiceSound) = sounds::snd_44_voice_bobcat;
    fn::event_user(s, 0);
    kzl::CallScript(s, kzl_Script_PostProcessUnit);
}

// The grey is listed twice, so it comes up twice as often as either other colour.
void kzl_Object_ObjBobcat_Other_10(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBobcat_Other_10");
    fn::event_inherited(s);
    // Four entries share the 35 %, so each is worth 8.75 %: silver fills two and reaches 17.5 %.
    kzl::CallScript(s, kzl_Script_SetUnitBlend, coat::kUnitTintPercent, fn::make_colour_rgb(s, 240, 240, 240),
                    coat::kSilver, coat::kSilver, Record_SandyCoat(s));
}

// The house cat (sprite 90) lives on farm levels and fears the fox there; every other cat is a wild cat, and a
// wish for any other sprite is reported and gives the wild cat. The vitals wait for the variant.
void kzl_Object_ObjCat_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjCat_Create_0");
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_SetUnitId, "Wild cat", sprites::spr_090_house_cat, Value::Int64(16),
                    Value::Int64(0x10210));
    kzl::CallScript(s, kzl_Script_SetUnitIntel, 448, s.Global(var::SPEED_WALK), 2, 10, 1, 5, 10);
    kzl::CallScript(s, kzl_Script_SetUnitCounters, kzl::CallScript(s, kzl_Script_IR, 4, 5), 1.1, 0.5);
    Record_RestMoveRestSleep(s, 9, 12, 6, 12);
    Record_PairedFrames(s, 18, 0.25);
    fn::ds_list_add(s, s.Self(var::_PreyList), objects::ObjPond, objects::ObjSmallPrey, objects::ObjMiniPrey);
    fn::ds_list_add(s, s.Self(var::_EnemyList), objects::ObjFowl, objects::ObjDeer, objects::ObjGoat, objects::ObjHog,
                    objects::ObjWeasel, objects::ObjRaccoon, objects::ObjBobcat);
    // PlayerCreationFlag is not consulted, so the list is the same whether or not the cat is the
    // player's.
    if (Value(s.Global(var::LevelBiom)) == level_biome::kFarm) {
        fn::ds_list_add(s, s.Self(var::_SpecList), sprites::spr_090_house_cat);
        // Added after the shared enemies, so those keep the same positions in every biome.
        fn::ds_list_add(s, s.Self(var::_EnemyList), objects::ObjFox);
    } else {
        fn::ds_list_add(s, s.Self(var::_SpecList), sprites::spr_154_wild_cat);
    }
    // Done by hand rather than with Record_TakeListedSprite, because the name and vitals below
    // depend on the sprite found.
    s.Self(var::_Spec) = kzl::CallScript(s, kzl_Script_GetStandardSpec);
    if (Value(s.Self(var::_Spec)) == sprites::spr_090_house_cat) {
        s.Self(var::_Tag) = "Cat";
        // Adds a bit to the category SetUnitId stored, 0x10210 becoming 0x12210, so it must follow
        // that call.
        Record_MarkKept(s);
        kzl::CallScript(s, kzl_Script_SetUnitVitals, 2, 1, 1, 12, 16, 1, Value::Int64(45));
    } else {
        // A wish the list does not hold already comes back as the list's own entry, so this
        // catches only a result that is neither cat sprite.
        if (Value(s.Self(var::_Spec)) != sprites::spr_154_wild_cat) {
            kzl::CallScript(s, kzl_Script_LogSpecError);
            s.Self(var::_Spec) = sprites::spr_154_wild_cat;
        }
        s.Self(var::_Tag) = "Wild Cat";
        kzl::CallScript(s, kzl_Script_SetUnitVitals, 2, 1, 1, 15, 12, 1, Value::Int64(65));
    }
    s.Self(var::_VoiceSound) = sounds::snd_46_voice_cat;
    // Must precede the height below, since the bounding box follows the current sprite.
    s.SetVar(builtin_var::sprite_index, s.Self(var::_Spec));
    s.Self(var::_FoodWebSprite) = s.Self(var::_Spec);
    s.Self(var::_NPCGrabOffsetX) = 0;
    const Value height = s.Var(builtin_var::bbox_bottom) - s.Var(builtin_var::bbox_top);
    // Half the height in whole pixels, the remainder dropped: a height of 25 gives 12.
    s.Self(var::_NPCGrabOffsetY) = static_cast<double>(unit::WholeDiv(height, 2).Int64());
    fn::event_user(s, 0);
    kzl::CallScript(s, kzl_Script_PostProcessUnit);
}

void kzl_Object_ObjCat_Other_10(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjCat_Other_10");
    fn::event_inherited(s);
    // In the arctic, or when the 50 % roll misses, _ImageBlend keeps what the inherited event
    // left. Otherwise each of the four coats has a 12.5 % share.
    if (Value(s.Global(var::LevelBiom)) != level_biome::kArctic && Chance(s, 50)) {
        s.Self(var::_ImageBlend) = fn::choose(s, Record_SandyCoat(s), coat::kGrey, coat::kDarkGrey, coat::kSilver);
    }
}
