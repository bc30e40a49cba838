#include "game/species/eagle.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/species/level_biomes.h"
#include "game/species/record_steps.h"
#include "game/units/behaviour_programme.h"
#include "game/units/species_record.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_creation.h"
#include "game/utility/logic_helpers.h"
#include "game/utility/random_helpers.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

// A player's animal of this category (the eagle's own carries it too) lets 3 or 4 eagles into each section.
constexpr int64_t kEagleKinBit = 0x1;
// Per game mode: the eagles a section takes while the board holds at most so many of them.
constexpr SectionLimitOfMode kEagleModeLimits[] = {{0, 6, 2}, {1, 9, 3}, {2, 12, 4}};
// The eagle's vertical offset of its shadow while it sits, before the level's shadow scale.
constexpr int kEagleRestingShadow = -12;
// The grabbed unit hangs this many pixels above the bottom of the eagle's box.
constexpr int kEagleGrabLift = 18;
constexpr int kEagleGroundLayer = 0;
constexpr int kEagleSkyLayer = -10000;

// The section limit as the player's animal sets it, for n eagles on the board.
Value EagleSectionLimit(kzl::Scope& player, const Value& n) {
    if (unit::HasBit(player.Self(var::_Cat), kEagleKinBit)) return kzl::CallScript(player, kzl_Script_IR, 3, 4);
    return Record_SectionLimitOfMode(player, kEagleModeLimits, n);
}

}  // namespace

// The count n includes the eagle being made. With no player's animal the limit stays 1, the rule being worked out
// as that animal.
void kzl_Object_ObjEagle_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjEagle_Create_0");
    fn::event_inherited(s);
    const Value n = fn::instance_number(s, s.Var(builtin_var::object_index));
    Value perSection = 1;
    WithEach(s, Value(s.Global(var::PlayerInst)), "kzl_Object_ObjEagle_Create_0",
             [&](kzl::Scope& player) { perSection = EagleSectionLimit(player, n); });
    kzl::CallScript(s, kzl_Script_SetUnitId, "Eagle", sprites::spr_163_eagle, Value::Int64(22), Value::Int64(0x10005));
    kzl::CallScript(s, kzl_Script_SetUnitIntel, 576, s.Global(var::SPEED_FAST), 4, 20, 0, 10, 40);
    kzl::CallScript(s, kzl_Script_SetUnitCounters, perSection, 1.3, 0.9);
    kzl::CallScript(s, kzl_Script_SetUnitBehavior, Value::Int64(unit::kRest), 6, Value::Int64(unit::kMove), 14,
                    Value::Int64(unit::kRest), 8, Value::Int64(unit::kSleep), kzl::CallScript(s, kzl_Script_IR, 7, 9),
                    Value::Int64(unit::kMove), 8);
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 1.5, 1, 0.5, 40, 26, 1, Value::Int64(45));
    Record_PairedFrames(s, 8, 0.45);
    s.Self(var::_VoiceSound) = sounds::snd_56_voice_eagle;
    s.Self(var::_PlayerScoreFactor) = 0.4;
    const Value idMod3 = kzl::CallScript(s, kzl_Script_GetMod, s.Var(builtin_var::id), 3);
    s.Self(var::_IsNPCGrabberFlyAway) = idMod3 == 2 ? 1 : 0;
    s.Self(var::_ShadowOffsetMax) = kEagleRestingShadow;
    s.Self(var::_ShadowOffset) = s.Self(var::_ShadowOffsetMax);
    fn::ds_list_add(s, s.Self(var::_PreyList), objects::ObjPond, objects::ObjEgg, objects::ObjBirdFlying,
                    objects::ObjCompactPrey, objects::ObjSmallPrey, objects::ObjRabbit, objects::ObjFowl,
                    objects::ObjDeer, objects::ObjGoat, objects::ObjHog, objects::ObjRaccoon, objects::ObjSnake,
                    objects::ObjWeasel, objects::ObjCat, objects::ObjFox, objects::ObjBobcat);
    fn::ds_list_add(s, s.Self(var::_EnemyList), objects::ObjBovini, objects::ObjLargedeer, objects::ObjOwl,
                    objects::ObjWolf, objects::ObjDogWild, objects::ObjDogDomestic);
    fn::ds_list_add(s, s.Self(var::_SpecList), sprites::spr_163_eagle);
    Record_TakeListedSprite(s);
    if (Chance(s, coat::kUnitTintPercent) && Value(s.Global(var::LevelBiom)) != level_biome::kArctic) {
        s.Self(var::_ImageBlend) = fn::choose(s, coat::kSilver, coat::kSilver, fn::make_colour_rgb(s, 240, 240, 240));
    }
    s.Self(var::_NPCGrabOffsetX) = 0;
    s.Self(var::_NPCGrabOffsetY) = s.Var(builtin_var::bbox_bottom) - s.Var(builtin_var::bbox_top) - kEagleGrabLift;
    kzl::CallScript(s, kzl_Script_PostProcessUnit);
}

// The inherited end step has already placed the eagle on its layer: a change here shows from the next step on.
void kzl_Object_ObjEagle_Step_2(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjEagle_Step_2");
    fn::event_inherited(s);
    const Value state = s.Self(var::_UState);
    const bool grounded = state == unit::kSleep || state == unit::kInactive;
    s.Self(var::_LayerId) = grounded ? kEagleGroundLayer : kEagleSkyLayer;
    s.Self(var::_ShadowOffset) = grounded ? s.Global(var::LevelShadowScale) * s.Self(var::_ShadowOffsetMax) : Value(0);
}
