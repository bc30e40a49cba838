#include "game/species/nesting_species.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/hud/diagnostics.h"
#include "game/species/level_biomes.h"
#include "game/species/record_steps.h"
#include "game/units/species_record.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_creation.h"
#include "game/units/unit_nests.h"
#include "game/units/unit_stats.h"
#include "game/utility/random_helpers.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

// The shadow a nesting unit casts away from its nest, from its first begin step on.
constexpr double kRabbitNestingShadow = 0.25;
constexpr double kSnakeNestingShadow = 0.35;
// The rabbit's level-wide tint: the level's percentage picks one of four colours below this, none above.
constexpr int kRabbitTintLevel = 60;
constexpr int kSnakeTintChance = 50;

// The snake's colour by the level's percentage, the first band that holds; the lowest band draws per snake, every
// other gives the whole level one colour.
constexpr int kSnakeEarthBandTop = 10;
struct SnakeBand {
    int below;
    int colour;
};
constexpr SnakeBand kSnakeBands[] = {
    {25, 0x00FFFF}, {40, 0x40A0FF}, {55, 0xFF00FF}, {70, 0x00FF00}, {85, 0x0000FF},
};
constexpr int kSnakeTopBandColour = 0x404040;

// The rabbit's adult record up to its lists; the young rabbit replaces all but the name and frames.
void SetAdultRabbitRecord(kzl::Scope& s) {
    kzl::CallScript(s, kzl_Script_SetUnitId, "Rabbit", sprites::spr_189_rabbit, Value::Int64(14),
                    Value::Int64(0x22018));
    kzl::CallScript(s, kzl_Script_SetUnitIntel, 352, s.Global(var::SPEED_RUN), 2, 6, 1, 5, 20);
    kzl::CallScript(s, kzl_Script_SetUnitCounters, 8, 1.1, 0.5);
    Record_RestMoveRestMoveSleep(s, 6, 4, 8, 7, kzl::CallScript(s, kzl_Script_IR, 5, 25));
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 1, 0.75, 0.75, 5, 10, 1, Value::Int64(10));
    Record_PairedFrames(s, 25, 0.25);
}

// Slower, weaker and quicker to tire than an adult, it follows one about; its reaction is half the adult's.
void BecomeYoungRabbit(kzl::Scope& s) {
    s.Self(var::_FollowObj) = objects::ObjRabbit;
    kzl::CallScript(s, kzl_Script_SetUnitIntel, 352, s.Global(var::SPEED_WALK), 2, 4, 0, 5, 10);
    kzl::CallScript(s, kzl_Script_SetUnitCounters, 6, 1.1, 0.5);
    Record_RestMoveRestSleep(s, 1, 5, 2, kzl::CallScript(s, kzl_Script_IR, 4, 24));
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 1, 0.75, 0.75, 2, 4, 1, Value::Int64(10));
    s.Self(var::_ShadowScale) = 0.2;
    s.Self(var::_NPCReaction) = Value(s.Self(var::_NPCReaction)) * 0.5;
}

// A random move takes the unit at most half a view from its start.
void SetHalfViewRadius(kzl::Scope& s) { s.Self(var::_NPCRadius) = kzl::Div(s.Global(var::ViewWidth), 2); }

Value SnakeLevelColour(kzl::Scope& s) {
    const Value percent = s.Global(var::LevelRandomPercent);
    if (percent < kSnakeEarthBandTop) {
        return fn::choose(s, fn::make_colour_rgb(s, 130, 88, 45), Record_SandyCoat(s),
                          fn::make_colour_rgb(s, 160, 60, 0));
    }
    for (const SnakeBand& band : kSnakeBands) {
        if (percent < band.below) return band.colour;
    }
    return kSnakeTopBandColour;
}

}  // namespace

// The player's rabbit may wear only the adult rabbit, however it was wished; other rabbits may be the second adult
// look or the young rabbit too. Farm rabbits keep no nest.
void kzl_Object_ObjRabbit_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRabbit_Create_0");
    fn::event_inherited(s);
    SetAdultRabbitRecord(s);
    SetHalfViewRadius(s);
    s.Self(var::_VoiceSound) = sounds::snd_70_voice_rabbit;
    fn::ds_list_add(s, s.Self(var::_PreyList), objects::ObjPond, objects::ObjVegi, objects::ObjVegiFlower,
                    objects::ObjVegiCrop, objects::ObjFruit);
    fn::ds_list_add(s, s.Self(var::_EnemyList), objects::ObjCompactPrey, objects::ObjSmallPrey, objects::ObjFowl,
                    objects::ObjDeer, objects::ObjLargedeer, objects::ObjGoat, objects::ObjHog);
    if (Value(s.Global(var::PlayerCreationFlag))) {
        fn::ds_list_add(s, s.Self(var::_SpecList), sprites::spr_189_rabbit);
    } else {
        fn::ds_list_add(s, s.Self(var::_SpecList), sprites::spr_189_rabbit, sprites::spr_190_rabbit_second_look,
                        sprites::spr_191_young_rabbit);
    }
    s.Self(var::_Spec) = kzl::CallScript(s, kzl_Script_GetStandardSpec);
    const Value spec = s.Self(var::_Spec);
    if (spec == sprites::spr_191_young_rabbit) {
        BecomeYoungRabbit(s);
    } else if (spec != sprites::spr_190_rabbit_second_look && spec != sprites::spr_189_rabbit) {
        kzl::CallScript(s, kzl_Script_LogSpecError);
        s.Self(var::_Spec) = sprites::spr_189_rabbit;
    }
    s.SetVar(builtin_var::sprite_index, s.Self(var::_Spec));
    s.Self(var::_FoodWebSprite) = sprites::spr_189_rabbit;
    if (Value(s.Global(var::LevelBiom)) != level_biome::kFarm) s.Self(var::_NestObjectType) = objects::ObjDecoNestRabbit;
    Record_GrabOffsets(s, 3);
    fn::event_user(s, 0);
    // The first begin step makes the nest.
    s.Self(var::_PostInit) = 0;
    kzl::CallScript(s, kzl_Script_PostProcessUnit);
}

void kzl_Object_ObjRabbit_Step_1(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRabbit_Step_1");
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_UnitBeginStepNested, kRabbitNestingShadow);
}

// All four candidates are drawn before the level's percentage picks one of them.
void kzl_Object_ObjRabbit_Other_10(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRabbit_Other_10");
    fn::event_inherited(s);
    const Value spec = s.Self(var::_Spec);
    if (Value(s.Global(var::LevelBiom)) == level_biome::kArctic ||
        (spec != sprites::spr_189_rabbit && spec != sprites::spr_191_young_rabbit)) {
        return;
    }
    const Value earth = fn::choose(s, fn::make_colour_rgb(s, 130, 88, 45), Record_SandyCoat(s),
                                   fn::make_colour_rgb(s, 160, 60, 0));
    const Value pale = fn::choose(s, coat::kSilver, coat::kGrey);
    const Value bright = fn::choose(s, fn::make_colour_rgb(s, 220, 180, 10), 0x40A0FF);
    const Value dark = fn::choose(s, coat::kDarkGrey, coat::kBlack);
    kzl::CallScript(s, kzl_Script_SetUnitBlendLevel, kRabbitTintLevel, earth, pale, bright, dark);
}

// The player's snake is the common snake on every level; other snakes on the arctic are the arctic snake, which the
// sprite check lets through. The food web shows the sprite the list gave, before that check.
void kzl_Object_ObjSnake_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjSnake_Create_0");
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_SetUnitId, "Snake", sprites::spr_204_snake, Value::Int64(16),
                    Value::Int64(0x30098));
    kzl::CallScript(s, kzl_Script_SetUnitIntel, 352, s.Global(var::SPEED_WALK), 6, 8, 1, 10, 15);
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 1, 1, 0.25, 18, 8, 1, Value::Int64(20));
    kzl::CallScript(s, kzl_Script_SetUnitCounters, kzl::CallScript(s, kzl_Script_IR, 4, 5), 1.1, 0.5);
    Record_RestMoveRestSleep(s, 5, 10, 4, 0);
    kzl::CallScript(s, kzl_Script_SetUnitImageStyle, 0, 0, 0, 0, 2, 3, 3, 4, 5, 0, 2, 0, 2, 16, 0.2);
    s.Self(var::_VoiceSound) = sounds::snd_78_voice_snake;
    SetHalfViewRadius(s);
    s.Self(var::_LayerId) = Value(s.Self(var::_LayerId)) + 1;
    fn::ds_list_add(s, s.Self(var::_PreyList), objects::ObjPond, objects::ObjEgg, objects::ObjMiniPrey,
                    objects::ObjSmallPrey, objects::ObjRabbit, objects::ObjFowl);
    fn::ds_list_add(s, s.Self(var::_EnemyList), objects::ObjGoat, objects::ObjHog, objects::ObjBovini,
                    objects::ObjDeer, objects::ObjLargedeer);
    if (!Value(s.Global(var::PlayerCreationFlag)) && Value(s.Global(var::LevelBiom)) == level_biome::kArctic) {
        fn::ds_list_add(s, s.Self(var::_SpecList), sprites::spr_010_arctic_snake);
    } else {
        fn::ds_list_add(s, s.Self(var::_SpecList), sprites::spr_204_snake);
    }
    s.Self(var::_Spec) = kzl::CallScript(s, kzl_Script_GetStandardSpec);
    s.Self(var::_FoodWebSprite) = s.Self(var::_Spec);
    s.Self(var::_NestObjectType) = objects::ObjDecoNestSnake;
    const Value spec = s.Self(var::_Spec);
    if (spec != sprites::spr_010_arctic_snake && spec != sprites::spr_204_snake) {
        kzl::CallScript(s, kzl_Script_LogSpecError);
        s.Self(var::_Spec) = sprites::spr_204_snake;
    }
    s.SetVar(builtin_var::sprite_index, s.Self(var::_Spec));
    Record_GrabOffsets(s, 4);
    fn::event_user(s, 0);
    // The first begin step makes the nest.
    s.Self(var::_PostInit) = 0;
    kzl::CallScript(s, kzl_Script_PostProcessUnit);
}

void kzl_Object_ObjSnake_Step_1(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjSnake_Step_1");
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_UnitBeginStepNested, kSnakeNestingShadow);
}

void kzl_Object_ObjSnake_Other_10(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjSnake_Other_10");
    fn::event_inherited(s);
    if (Chance(s, kSnakeTintChance)) s.Self(var::_ImageBlend) = SnakeLevelColour(s);
}
