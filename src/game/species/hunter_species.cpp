#include "game/species/hunter_species.h"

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

namespace {

// Coats only these hunters wear (0xBBGGRR).
constexpr int kHunterOrangeCoat = 0x40A0FF;
constexpr int kHunterTealCoat = 0x808000;
// The puma's level-wide tint: the level's percentage picks one of two colours below this, none above.
constexpr int kPumaTintLevel = 45;
constexpr int kWeaselTintPercent = 40;
constexpr int kBadgerTintPercent = 35;
constexpr int kWolfArcticTintPercent = 40;
constexpr int kWolfDryTintPercent = 40;
constexpr int kWolfDarkTintPercent = 20;
// Units made without a wanted sprite: most weasels turn the wish into the semi-random one.
constexpr int kWeaselSemiRandomChance = 85;

Value BrownCoat(kzl::Scope& s) { return fn::make_colour_rgb(s, 130, 88, 45); }

bool IsArcticLevel(kzl::Scope& s) { return Value(s.Global(var::LevelBiom)) == level_biome::kArctic; }

// The species sprite or, for anything else the list gave, a report and the species sprite after all.
void KeepSpeciesSprite(kzl::Scope& s, int sprite) {
    if (Value(s.Self(var::_Spec)) != sprite) {
        kzl::CallScript(s, kzl_Script_LogSpecError);
        s.Self(var::_Spec) = sprite;
    }
    s.SetVar(builtin_var::sprite_index, s.Self(var::_Spec));
    s.Self(var::_FoodWebSprite) = s.Self(var::_Spec);
}

}  // namespace

// Outside the arctic every puma of a level wears the same coat, chosen by the level's percentage: a light one, a
// dark one or none. Both candidates are drawn first, whichever the level then takes.
void kzl_Object_ObjPuma_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjPuma_Create_0");
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_SetUnitId, "Puma", sprites::spr_188_puma, Value::Int64(22), Value::Int64(0x10200));
    kzl::CallScript(s, kzl_Script_SetUnitIntel, 576, s.Global(var::SPEED_RUN), 2, 10, 1, 15, 60);
    kzl::CallScript(s, kzl_Script_SetUnitCounters, kzl::CallScript(s, kzl_Script_IR, 4, 5), 1.3, 0.9);
    Record_RestMoveRestMoveSleep(s, 4, 15, 3, 12, 5);
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 2, 2, 2, 72, 52, 1, Value::Int64(80));
    kzl::CallScript(s, kzl_Script_SetUnitImageStyle, 0, 0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 12, 0.4);
    s.Self(var::_VoiceSound) = sounds::snd_69_voice_puma;
    fn::ds_list_add(s, s.Self(var::_PreyList), objects::ObjPond, objects::ObjEgg, objects::ObjCompactPrey,
                    objects::ObjSmallPrey, objects::ObjRabbit, objects::ObjFowl, objects::ObjDeer, objects::ObjGoat,
                    objects::ObjHog, objects::ObjLargedeer, objects::ObjRaccoon, objects::ObjOwl, objects::ObjSnake,
                    objects::ObjWeasel, objects::ObjCat, objects::ObjFox, objects::ObjDogWild,
                    objects::ObjDogDomestic, objects::ObjEagle);
    fn::ds_list_add(s, s.Self(var::_EnemyList), objects::ObjBovini, objects::ObjBobcat, objects::ObjWolf,
                    objects::ObjBear, objects::ObjHuman);
    fn::ds_list_add(s, s.Self(var::_SpecList), sprites::spr_188_puma);
    s.Self(var::_Spec) = kzl::CallScript(s, kzl_Script_GetStandardSpec);
    KeepSpeciesSprite(s, sprites::spr_188_puma);
    if (!IsArcticLevel(s)) {
        const Value light = fn::choose(s, Record_SandyCoat(s), BrownCoat(s), kHunterOrangeCoat);
        const Value dark = fn::choose(s, fn::make_colour_rgb(s, 32, 32, 96), coat::kBlack);
        kzl::CallScript(s, kzl_Script_SetUnitBlendLevel, kPumaTintLevel, light, dark);
    }
    kzl::CallScript(s, kzl_Script_PostProcessUnit);
}

// The first of the two howls is listed twice, so two wolves in three have it.
void kzl_Object_ObjWolf_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjWolf_Create_0");
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_SetUnitId, "Wolf", sprites::spr_212_wolf, Value::Int64(22), Value::Int64(0x10200));
    kzl::CallScript(s, kzl_Script_SetUnitIntel, 576, s.Global(var::SPEED_RUN), 4, 10, 1, 10, 50);
    kzl::CallScript(s, kzl_Script_SetUnitCounters, kzl::CallScript(s, kzl_Script_IR, 4, 5), 1.1, 0.5);
    Record_RestMoveRestMoveSleep(s, 5, 18, 4, 12, 5);
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 2, 1.5, 1.5, 65, 45, 1, Value::Int64(100));
    kzl::CallScript(s, kzl_Script_SetUnitImageStyle, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 20, 0.35);
    s.Self(var::_VoiceSound) =
        fn::choose(s, sounds::snd_81_voice_wolf, sounds::snd_81_voice_wolf, sounds::snd_82_voice_wolf);
    fn::ds_list_add(s, s.Self(var::_PreyList), objects::ObjPond, objects::ObjEgg, objects::ObjCompactPrey,
                    objects::ObjSmallPrey, objects::ObjRabbit, objects::ObjFowl, objects::ObjDeer, objects::ObjGoat,
                    objects::ObjHog, objects::ObjLargedeer, objects::ObjRaccoon, objects::ObjSnake, objects::ObjWeasel,
                    objects::ObjCat, objects::ObjFox);
    fn::ds_list_add(s, s.Self(var::_EnemyList), objects::ObjBovini, objects::ObjDogWild, objects::ObjDogDomestic,
                    objects::ObjBobcat, objects::ObjOwl, objects::ObjEagle, objects::ObjPuma, objects::ObjBear);
    fn::ds_list_add(s, s.Self(var::_SpecList), sprites::spr_212_wolf);
    s.Self(var::_Spec) = kzl::CallScript(s, kzl_Script_GetStandardSpec);
    KeepSpeciesSprite(s, sprites::spr_212_wolf);
    fn::event_user(s, 0);
    kzl::CallScript(s, kzl_Script_PostProcessUnit);
}

void kzl_Object_ObjWolf_Other_10(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjWolf_Other_10");
    fn::event_inherited(s);
    const Value biome = s.Global(var::LevelBiom);
    if (biome == level_biome::kArctic) {
        kzl::CallScript(s, kzl_Script_SetUnitBlend, kWolfArcticTintPercent, coat::kSilver, coat::kSilver);
    } else if (biome == level_biome::kDesert || biome == level_biome::kFarm) {
        kzl::CallScript(s, kzl_Script_SetUnitBlend, kWolfDryTintPercent, Record_SandyCoat(s), BrownCoat(s));
    } else {
        kzl::CallScript(s, kzl_Script_SetUnitBlend, kWolfDarkTintPercent, coat::kDarkGrey, coat::kBlack);
    }
}

// The sprite decides the animal: the skunk and the badger keep the weasel's senses, day and food web but have their
// own name, fight and frames. A weasel made without a wanted sprite usually turns the wish into the semi-random
// one, and the wish stays so for whatever is made next without a wish of its own.
void kzl_Object_ObjWeasel_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjWeasel_Create_0");
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_SetUnitId, "Weasel", sprites::spr_211_weasel, Value::Int64(16),
                    Value::Int64(0x10210));
    kzl::CallScript(s, kzl_Script_SetUnitIntel, 448, s.Global(var::SPEED_RUN), 0, 8, 1, 5, 20);
    kzl::CallScript(s, kzl_Script_SetUnitCounters, kzl::CallScript(s, kzl_Script_IR, 6, 8), 1.1, 0.5);
    Record_RestMoveRestMoveSleep(s, 5, 14, 8, 8, 10);
    fn::ds_list_add(s, s.Self(var::_PreyList), objects::ObjPond, objects::ObjMiniPrey, objects::ObjEgg,
                    objects::ObjCompactPrey, objects::ObjSmallPrey, objects::ObjRabbit, objects::ObjFowl,
                    objects::ObjSnake);
    fn::ds_list_add(s, s.Self(var::_EnemyList), objects::ObjCat, objects::ObjDeer, objects::ObjGoat, objects::ObjHog,
                    objects::ObjRaccoon, objects::ObjHuman);
    fn::ds_list_add(s, s.Self(var::_SpecList), sprites::spr_211_weasel, sprites::spr_193_skunk,
                    sprites::spr_146_badger);
    if (Value(s.Global(var::PreseteSpec)) == unit::kAnyLook && Chance(s, kWeaselSemiRandomChance)) {
        s.Global(var::PreseteSpec) = unit::kSemiRandomLook;
    }
    s.Self(var::_Spec) = kzl::CallScript(s, kzl_Script_GetStandardSpec);
    const Value spec = s.Self(var::_Spec);
    if (spec == sprites::spr_193_skunk) {
        s.Self(var::_Tag) = "Skunk";
        kzl::CallScript(s, kzl_Script_SetUnitVitals, 1, 1, 1, 18, 15, 1, Value::Int64(30));
        Record_PairedFrames(s, 25, 0.28);
    } else if (spec == sprites::spr_146_badger) {
        s.Self(var::_Tag) = "Badger";
        kzl::CallScript(s, kzl_Script_SetUnitVitals, 2, 1, 0.5, 22, 18, 1, Value::Int64(45));
        Record_PairedFrames(s, 25, 0.28);
        if (!IsArcticLevel(s)) {
            kzl::CallScript(s, kzl_Script_SetUnitBlend, kBadgerTintPercent, coat::kSilver, Record_SandyCoat(s),
                            BrownCoat(s));
        }
    } else {
        if (spec != sprites::spr_211_weasel) {
            kzl::CallScript(s, kzl_Script_LogSpecError);
            s.Self(var::_Spec) = sprites::spr_211_weasel;
        }
        s.Self(var::_Tag) = "Weasel";
        kzl::CallScript(s, kzl_Script_SetUnitVitals, 1, 1, 1, 20, 15, 1, Value::Int64(45));
        Record_PairedFrames(s, 20, 0.25);
        // The chance is drawn only off the arctic, and the tint's own percentage on top of it.
        if (!IsArcticLevel(s) && Chance(s, kWeaselTintPercent)) {
            kzl::CallScript(s, kzl_Script_SetUnitBlend, kWeaselTintPercent, fn::make_colour_rgb(s, 240, 240, 240),
                            coat::kSilver, coat::kSilver, kHunterTealCoat);
        }
    }
    s.SetVar(builtin_var::sprite_index, s.Self(var::_Spec));
    s.Self(var::_FoodWebSprite) = s.Self(var::_Spec);
    s.Self(var::_VoiceSound) = sounds::snd_79_voice_weasel;
    Record_GrabOffsets(s, 2);
    kzl::CallScript(s, kzl_Script_PostProcessUnit);
}

// A raccoon whose sprite the data file lacks is reported but keeps what the list gave, the object's own sprite
// and the name it was given first.
void kzl_Object_ObjRaccoon_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRaccoon_Create_0");
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_SetUnitId, "Raccoon", sprites::spr_192_raccoon, Value::Int64(19),
                    Value::Int64(0x10210));
    kzl::CallScript(s, kzl_Script_SetUnitIntel, 352, s.Global(var::SPEED_RUN), 1, 8, 1, 5, 20);
    kzl::CallScript(s, kzl_Script_SetUnitCounters, kzl::CallScript(s, kzl_Script_IR, 4, 6), 1.1, 0.5);
    Record_RestMoveRestSleep(s, 12, 14, 8, 10);
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 2, 1, 1, 32, 24, 1, Value::Int64(45));
    Record_PairedFrames(s, 25, 0.34);
    fn::ds_list_add(s, s.Self(var::_PreyList), objects::ObjPond, objects::ObjEgg, objects::ObjFruit,
                    objects::ObjMiniPrey, objects::ObjCompactPrey, objects::ObjSmallPrey, objects::ObjRabbit,
                    objects::ObjFowl, objects::ObjSnake);
    fn::ds_list_add(s, s.Self(var::_EnemyList), objects::ObjDeer, objects::ObjGoat, objects::ObjHog, objects::ObjFox,
                    objects::ObjCat, objects::ObjBovini, objects::ObjLargedeer, objects::ObjWeasel);
    fn::ds_list_add(s, s.Self(var::_SpecList), sprites::spr_192_raccoon);
    s.Self(var::_Spec) = kzl::CallScript(s, kzl_Script_GetStandardSpec);
    s.Self(var::_FoodWebSprite) = s.Self(var::_Spec);
    s.Self(var::_VoiceSound) = sounds::snd_71_voice_raccoon;
    if (Value(s.Self(var::_Spec)) == sprites::spr_192_raccoon) {
        s.SetVar(builtin_var::sprite_index, s.Self(var::_Spec));
        s.Self(var::_Tag) = "Raccoon";
    } else {
        kzl::CallScript(s, kzl_Script_LogSpecError);
    }
    kzl::CallScript(s, kzl_Script_PostProcessUnit);
}
