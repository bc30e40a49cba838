#include "game/species/dogs_and_fox.h"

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

// A wish for a random look: the fox turns it into the semi-random one.
constexpr int kRandomLookWish = 242;
constexpr int kSemiRandomLookWish = 225;

// What both dogs share up to their lists: the name differs, and so does the farm dog's prey, which stops at the
// fox.
void SetDogRecord(kzl::Scope& s, const char* tag) {
    kzl::CallScript(s, kzl_Script_SetUnitId, tag, sprites::spr_162_wild_dog, Value::Int64(22), Value::Int64(0x10200));
    kzl::CallScript(s, kzl_Script_SetUnitIntel, 448, s.Global(var::SPEED_RUN), 2, 8, 1, 5, 25);
    kzl::CallScript(s, kzl_Script_SetUnitCounters, kzl::CallScript(s, kzl_Script_IR, 4, 5), 1.1, 0.5);
    kzl::CallScript(s, kzl_Script_SetUnitBehavior, Value::Int64(unit::kRest), 2, Value::Int64(unit::kMove), 14,
                    Value::Int64(unit::kRest), 3, Value::Int64(unit::kMove), 10, Value::Int64(unit::kSleep), 8);
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 2, 1, 1, 62, 44, 1, Value::Int64(80));
    Record_PairedFrames(s, 20, 0.35);
    s.Self(var::_PlayerScoreFactor) = 0.6;
    s.Self(var::_VoiceSound) = fn::choose(s, sounds::snd_53_voice_dogs, sounds::snd_54_voice_dogs);
    fn::ds_list_add(s, s.Self(var::_PreyList), objects::ObjPond, objects::ObjCompactPrey, objects::ObjSmallPrey,
                    objects::ObjRaccoon, objects::ObjOwl, objects::ObjSnake, objects::ObjWeasel, objects::ObjFox);
}

void AddDogEnemies(kzl::Scope& s) {
    fn::ds_list_add(s, s.Self(var::_EnemyList), objects::ObjBovini, objects::ObjLargedeer, objects::ObjWolf,
                    objects::ObjBobcat, objects::ObjEagle);
}

// The farm dog's look list is filled only on a level of none of the known biomes: the farm.
bool IsOnUnlistedBiome(kzl::Scope& s) {
    const Value biome = s.Global(var::LevelBiom);
    for (int listed : {level_biome::kGreenForest, level_biome::kCave, level_biome::kArctic, level_biome::kVolcano,
                       level_biome::kSwamp, level_biome::kDesert}) {
        if (biome == listed) return false;
    }
    return true;
}

}  // namespace

// Off the farm, and always as the player's animal, the wild dog finds its sprite; any other sprite, the generic
// one of an empty list included, is reported and replaced by it.
void kzl_Object_ObjDogWild_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjDogWild_Create_0");
    fn::event_inherited(s);
    SetDogRecord(s, "Wild Dog");
    fn::ds_list_add(s, s.Self(var::_PreyList), objects::ObjDeer, objects::ObjEgg, objects::ObjRabbit, objects::ObjFowl,
                    objects::ObjGoat, objects::ObjHog);
    AddDogEnemies(s);
    if (Value(s.Global(var::PlayerCreationFlag)) || Value(s.Global(var::LevelBiom)) != level_biome::kFarm) {
        fn::ds_list_add(s, s.Self(var::_SpecList), sprites::spr_162_wild_dog);
    }
    s.Self(var::_Spec) = kzl::CallScript(s, kzl_Script_GetStandardSpec);
    if (Value(s.Self(var::_Spec)) != sprites::spr_162_wild_dog) {
        kzl::CallScript(s, kzl_Script_LogSpecError);
        s.Self(var::_Spec) = sprites::spr_162_wild_dog;
    }
    s.SetVar(builtin_var::sprite_index, s.Self(var::_Spec));
    s.Self(var::_FoodWebSprite) = sprites::spr_162_wild_dog;
    if (Chance(s, coat::kUnitTintPercent)) {
        s.Self(var::_ImageBlend) = fn::choose(s, Record_SandyCoat(s), coat::kDarkGrey);
    }
    kzl::CallScript(s, kzl_Script_PostProcessUnit);
}

// The farm dog keeps whatever sprite the list gives, the generic one off the farm, where its coat may be silver;
// with its own sprite it may be black instead. The food web always shows the farm dog's sprite.
void kzl_Object_ObjDogDomestic_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjDogDomestic_Create_0");
    fn::event_inherited(s);
    SetDogRecord(s, "Dog");
    AddDogEnemies(s);
    if (IsOnUnlistedBiome(s)) {
        s.Self(var::_Tag) = "Dog";
        fn::ds_list_add(s, s.Self(var::_SpecList), sprites::spr_162_wild_dog, sprites::spr_092_farm_dog);
    }
    s.Self(var::_Spec) = kzl::CallScript(s, kzl_Script_GetStandardSpec);
    const bool ownLook = Value(s.Self(var::_Spec)) == sprites::spr_162_wild_dog;
    if (Chance(s, coat::kUnitTintPercent)) {
        s.Self(var::_ImageBlend) = fn::choose(s, Record_SandyCoat(s), ownLook ? coat::kBlack : coat::kSilver);
    }
    s.SetVar(builtin_var::sprite_index, s.Self(var::_Spec));
    s.Self(var::_FoodWebSprite) = sprites::spr_092_farm_dog;
    kzl::CallScript(s, kzl_Script_PostProcessUnit);
}

// A wish for a random look becomes the semi-random one, which depends only on the step: every fox made in one step
// is the same variant. The wish stays changed for whatever is made next without a wish of its own. The player's
// fox has only the fox in its list; the coyote keeps the fox's values but its name, voice, fight and frames.
void kzl_Object_ObjFox_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjFox_Create_0");
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_SetUnitId, "Fox", sprites::spr_171_fox, Value::Int64(19), Value::Int64(0x10200));
    kzl::CallScript(s, kzl_Script_SetUnitIntel, 448, s.Global(var::SPEED_RUN), 2, 10, 1, 5, 25);
    kzl::CallScript(s, kzl_Script_SetUnitCounters, kzl::CallScript(s, kzl_Script_IR, 4, 6), 1.1, 0.5);
    Record_RestMoveRestSleep(s, 15, 12, 5, 12);
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 2, 1, 1, 36, 25, 1, Value::Int64(45));
    s.Self(var::_PlayerScoreFactor) = 0.45;
    fn::ds_list_add(s, s.Self(var::_PreyList), objects::ObjPond, objects::ObjFruit, objects::ObjEgg,
                    objects::ObjMiniPrey, objects::ObjCompactPrey, objects::ObjSmallPrey, objects::ObjRabbit,
                    objects::ObjFowl, objects::ObjSnake, objects::ObjWeasel);
    fn::ds_list_add(s, s.Self(var::_EnemyList), objects::ObjBovini, objects::ObjLargedeer, objects::ObjDeer,
                    objects::ObjGoat, objects::ObjRaccoon, objects::ObjHog, objects::ObjOwl, objects::ObjBobcat);
    if (Value(s.Global(var::PlayerCreationFlag))) {
        fn::ds_list_add(s, s.Self(var::_SpecList), sprites::spr_171_fox);
    } else {
        fn::ds_list_add(s, s.Self(var::_SpecList), sprites::spr_171_fox, sprites::spr_157_coyote);
        if (Value(s.Global(var::LevelBiom)) == level_biome::kFarm) {
            fn::ds_list_add(s, s.Self(var::_EnemyList), objects::ObjCat);
        }
    }
    if (Value(s.Global(var::PreseteSpec)) == kRandomLookWish) s.Global(var::PreseteSpec) = kSemiRandomLookWish;
    s.Self(var::_Spec) = kzl::CallScript(s, kzl_Script_GetStandardSpec);
    const bool arctic = Value(s.Global(var::LevelBiom)) == level_biome::kArctic;
    const Value russet = fn::make_colour_rgb(s, 130, 88, 45);
    if (Value(s.Self(var::_Spec)) == sprites::spr_157_coyote) {
        s.Self(var::_Tag) = "Coyote";
        s.Self(var::_VoiceSound) = fn::choose(s, sounds::snd_49_voice_coyote, sounds::snd_50_voice_coyote);
        kzl::CallScript(s, kzl_Script_SetUnitVitals, 2, 1, 1, 40, 26, 1, Value::Int64(45));
        kzl::CallScript(s, kzl_Script_SetUnitImageStyle, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 20, 0.35);
        if (arctic) {
            kzl::CallScript(s, kzl_Script_SetUnitBlendLevel, coat::kUnitTintPercent, coat::kSilver, coat::kSilver);
        } else {
            kzl::CallScript(s, kzl_Script_SetUnitBlendLevel, coat::kUnitTintPercent, coat::kSilver, coat::kGrey,
                            russet);
        }
    } else {
        if (Value(s.Self(var::_Spec)) != sprites::spr_171_fox) {
            kzl::CallScript(s, kzl_Script_LogSpecError);
            s.Self(var::_Spec) = sprites::spr_171_fox;
        }
        s.Self(var::_Tag) = "Fox";
        s.Self(var::_VoiceSound) = sounds::snd_57_voice_fox;
        kzl::CallScript(s, kzl_Script_SetUnitVitals, 2, 1, 1, 38, 24, 1, Value::Int64(45));
        kzl::CallScript(s, kzl_Script_SetUnitImageStyle, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 13, 20, 0.35);
        if (arctic) {
            kzl::CallScript(s, kzl_Script_SetUnitBlendLevel, coat::kUnitTintPercent, Record_SandyCoat(s), russet);
        } else {
            kzl::CallScript(s, kzl_Script_SetUnitBlendLevel, coat::kUnitTintPercent, coat::kSilver, coat::kSilver);
        }
    }
    s.SetVar(builtin_var::sprite_index, s.Self(var::_Spec));
    s.Self(var::_FoodWebSprite) = s.Self(var::_Spec);
    kzl::CallScript(s, kzl_Script_PostProcessUnit);
}

void kzl_Object_ObjFox_Step_1(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjFox_Step_1");
    fn::event_inherited(s);
    if (Value(s.Self(var::_BeginInit)) == 0) s.Self(var::_BeginInit) = 1;
}
