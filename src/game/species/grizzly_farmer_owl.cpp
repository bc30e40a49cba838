/*
 * Creates the grizzly, the farmer and the owl or hawk, each as a run of record calls on the
 * instance being made, and gives the first two one further handler each. A Create starts with the
 * parent's event, fills in identity, numbers and programme, lists prey, enemies and possible
 * looks, settles the look with what depends on it, and ends with PostProcessUnit. Later calls
 * overwrite earlier ones, so base values go in first and a variant's replace them. Steps hand
 * results on through the instance's variables, such as _Spec and the lists, while game mode, biome
 * and level percentage come from globals.
 */
#include "game/species/grizzly_farmer_owl.h"

#include <cstdint>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/hud/diagnostics.h"
#include "game/levels/food_web_structure.h"
#include "game/species/level_biomes.h"
#include "game/species/record_steps.h"
#include "game/units/behaviour_programme.h"
#include "game/units/player_animal.h"
#include "game/units/behaviour_programme.h"
#include "game/units/species_record.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_creation.h"
#include "game/units/unit_stats.h"
#include "game/utility/logic_helpers.h"
#include "game/utility/random_helpers.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

// Per game mode: the owls a section takes while the board holds at most so many of them.
constexpr SectionLimitOfMode kOwlModeLimits[] = {{0, 6, 2}, {1, 10, 3}, {2, 14, 4}};
// The owl's vertical offset of its shadow while it sits, before the level's shadow scale.
constexpr int kOwlRestingShadow = -12;
// The grabbed unit hangs this many pixels above the bottom of the bird's box.
constexpr int kOwlGrabLift = 18;

// Each frame range in pairs of start and end, walking up and down as it moves in the variants.
void FarmerFrames(kzl::Scope& s, int attackEnd, int upStart, int upEnd, int downStart, int downEnd) {
    // Only the ranges that differ between the looks are parameters. The attack range starts at 11
    // for each of them, so an attackEnd of 13 gives 11 to 13 and one of 14 gives 11 to 14.
    kzl::CallScript(s, kzl_Script_SetUnitImageStyle, 0, 0, 1, 2, 9, 10, 10, 11, attackEnd, upStart, upEnd, downStart,
                    downEnd, 15, 0.25);
}

// Only the farm lists the farmer's looks; elsewhere the generic look the empty list gives is reported and replaced.
void TakeFarmerLook(kzl::Scope& s) {
    if (Value(s.Global(var::LevelBiom)) == level_biome::kFarm) {
        fn::ds_list_add(s, s.Self(var::_SpecList), sprites::spr_104_farmer, sprites::spr_106_farmer_variant,
                        sprites::spr_105_farmer_variant);
    }
    // The list has to be filled before this call, which picks the look from it.
    s.Self(var::_Spec) = kzl::CallScript(s, kzl_Script_GetStandardSpec);
    const Value spec = s.Self(var::_Spec);
    // The two variants replace the frames the Create has already set, using 2 to 9 for both up and
    // down. The first look has no branch of its own because the Create's frames are already its
    // own.
    if (spec == sprites::spr_105_farmer_variant) {
        FarmerFrames(s, 13, 2, 9, 2, 9);
    } else if (spec == sprites::spr_106_farmer_variant) {
        FarmerFrames(s, 14, 2, 9, 2, 9);
    } else if (spec != sprites::spr_104_farmer) {
        kzl::CallScript(s, kzl_Script_LogSpecError);
        // Falling back to the first look needs no new frames, and the caller can then use _Spec as
        // a sprite without checking it.
        s.Self(var::_Spec) = sprites::spr_104_farmer;
    }
}

// Reads only the level's percentage, never _Spec, so all farmers of a level show the same picture.
// The bounds are exclusive: 32 gives the first look, 33 and 65 the second, 66 the third.
Value FarmerFoodWebSprite(kzl::Scope& s) {
    const Value percent = s.Global(var::LevelRandomPercent);
    if (percent < 33) return sprites::spr_104_farmer;
    if (percent < 66) return sprites::spr_105_farmer_variant;
    return sprites::spr_106_farmer_variant;
}

// The farmer hunts only the player's rabbit or deer.
bool PlayerIsFarmersGame(kzl::Scope& s) {
    const Value player = s.Global(var::PlayerInst);
    // There may be no player animal at this moment, so its existence is checked before its
    // object_index is read.
    if (!fn::instance_exists(s, player)) return false;
    const Value kind = kzl::TargetVar(player, builtin_var::object_index);
    return kind == objects::ObjRabbit || kind == objects::ObjDeer;
}

// The bird's voice and where its catch hangs; outside the arctic 35 % wear one of the colours.
template <typename... Colours>
void FinishBirdOfPrey(kzl::Scope& s, int voice, const Colours&... colours) {
    // The biome is tested first, so in the arctic the chance is not drawn at all. Elsewhere each
    // colour passed is equally likely: two colours get 17.5 % each of the 35 %, three a little
    // under 12 % each.
    if (Value(s.Global(var::LevelBiom)) != level_biome::kArctic && Chance(s, coat::kUnitTintPercent)) {
        s.Self(var::_ImageBlend) = fn::choose(s, colours...);
    }
    s.Self(var::_VoiceSound) = voice;
    s.Self(var::_NPCGrabOffsetX) = 0;
    // y grows downwards, so bottom minus top is the box's height: a box 60 high gives an offset of
    // 42. The box belongs to the sprite worn now, so this must run after the look is taken.
    s.Self(var::_NPCGrabOffsetY) = s.Var(builtin_var::bbox_bottom) - s.Var(builtin_var::bbox_top) - kOwlGrabLift;
}

}  // namespace

void kzl_Object_ObjGrizzly_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjGrizzly_Create_0");
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_SetUnitId, "Grizzly", sprites::spr_179_grizzly, Value::Int64(22),
                    Value::Int64(0x10008));
    kzl::CallScript(s, kzl_Script_SetUnitIntel, 448, s.Global(var::SPEED_RUN), 2, 12, 1, 10, 100);
    // Any mode other than 0 gives 3, even one outside the usual set.
    const Value perSection = Value(s.Global(var::CfgMode)) == 0 ? 2 : 3;
    kzl::CallScript(s, kzl_Script_SetUnitCounters, perSection, 1.3, 0.9);
    kzl::CallScript(s, kzl_Script_SetUnitBehavior, Value::Int64(unit::kRest), 3, Value::Int64(unit::kMove), 12,
                    Value::Int64(unit::kRest), 5, Value::Int64(unit::kMove), 10);
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 2, 1, 1, 90, 86, 1, Value::Int64(100));
    Record_PairedFrames(s, 30, 0.48);
    s.Self(var::_VoiceSound) = sounds::snd_40_voice_grizzly;
    fn::ds_list_add(s, s.Self(var::_PreyList), objects::ObjRabbit, objects::ObjDeer, objects::ObjLargedeer,
                    objects::ObjSnake, objects::ObjOwl, objects::ObjRaccoon, objects::ObjFox, objects::ObjBobcat,
                    objects::ObjDogWild, objects::ObjDogDomestic, objects::ObjWolf, objects::ObjEagle,
                    objects::ObjPuma, objects::ObjBear);
    fn::ds_list_add(s, s.Self(var::_EnemyList), objects::ObjBovini, objects::ObjGoat, objects::ObjHog);
    fn::ds_list_add(s, s.Self(var::_SpecList), sprites::spr_179_grizzly);
    s.Self(var::_Spec) = kzl::CallScript(s, kzl_Script_GetStandardSpec);
    s.Self(var::_FoodWebSprite) = s.Self(var::_Spec);
    // User Event 0 is the Other event numbered 10, so this runs the grizzly's own handler below
    // and clears whatever tint has been set so far.
    fn::event_user(s, 0);
    kzl::CallScript(s, kzl_Script_PostProcessUnit);
}

void kzl_Object_ObjGrizzly_Other_10(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjGrizzly_Other_10");
    // White multiplies the sprite's colours by one, which leaves them unchanged. The parent's
    // handler is not called from here, so this assignment is all the event does for a grizzly.
    s.Self(var::_ImageBlend) = kWhite;
}

// The farmer adds his enemies before his prey.
void kzl_Object_ObjHuman_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjHuman_Create_0");
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_SetUnitId, "Farmer", sprites::spr_104_farmer, Value::Int64(22),
                    Value::Int64(0x30200));
    kzl::CallScript(s, kzl_Script_SetUnitIntel, 448, s.Global(var::SPEED_WALK), 10, 30, 1, 10, 60);
    kzl::CallScript(s, kzl_Script_SetUnitCounters, kzl::CallScript(s, kzl_Script_IR, 4, 5), 1.3, 0.5);
    kzl::CallScript(s, kzl_Script_SetUnitBehavior, Value::Int64(unit::kRest), 2, Value::Int64(unit::kMove), 12,
                    Value::Int64(unit::kRest), 1, Value::Int64(unit::kMove), 8);
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 1, 0.1, 0.1, 65, 74, 1, Value::Int64(100));
    // These are the first look's frames, with separate ranges for up and down. They must be set
    // before TakeFarmerLook, which overwrites them for the variants only.
    FarmerFrames(s, 14, 15, 17, 18, 20);
    fn::ds_list_add(s, s.Self(var::_EnemyList), objects::ObjWeasel, objects::ObjPuma, objects::ObjBear);
    fn::ds_list_add(s, s.Self(var::_PreyList), objects::ObjLargedeer, objects::ObjSnake, objects::ObjRaccoon,
                    objects::ObjFox, objects::ObjBobcat, objects::ObjOwl, objects::ObjEagle, objects::ObjDogWild,
                    objects::ObjWolf);
    TakeFarmerLook(s);
    // SetUnitId was given the first look's sprite, so the look settled just above has to be copied
    // to the instance here.
    s.SetVar(builtin_var::sprite_index, s.Self(var::_Spec));
    s.Self(var::_FoodWebSprite) = FarmerFoodWebSprite(s);
    kzl::CallScript(s, kzl_Script_PostProcessUnit);
}

void kzl_Object_ObjHuman_Step_1(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjHuman_Step_1");
    fn::event_inherited(s);
    // The parent's step runs on every begin step, the rest only while the flag is still 0.
    if (Value(s.Self(var::_BeginInit)) != 0) return;
    if (PlayerIsFarmersGame(s)) {
        // The player's predators are extended before the food web is gathered, otherwise the new
        // web would not show the farmer.
        kzl::CallScript(s, kzl_Script_SetPlayerExtraPred);
        kzl::CallScript(s, kzl_Script_CreateFoodWebStructure, 0);
    }
    // Set whether or not the player qualified, so a rabbit or deer that becomes the player's
    // animal later is not picked up by this farmer.
    s.Self(var::_BeginInit) = 1;
}

// The count n includes the owl being made. The programme's three drawn lengths come in the order of its steps.
void kzl_Object_ObjOwl_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjOwl_Create_0");
    fn::event_inherited(s);
    const Value n = fn::instance_number(s, s.Var(builtin_var::object_index));
    // A mode's figure holds up to and including its limit; beyond it, or for a mode outside the
    // table, the result is 1. In mode 1, 10 owls give 3 and 11 give 1. Mode 0 loses one more
    // below, after SetUnitCounters has stored the number: 6 owls give 1, 7 give 0.
    const Value perSection = Record_SectionLimitOfMode(s, kOwlModeLimits, n);
    kzl::CallScript(s, kzl_Script_SetUnitId, "Owl", sprites::spr_185_owl, Value::Int64(16), Value::Int64(0x10005));
    kzl::CallScript(s, kzl_Script_SetUnitIntel, 576, s.Global(var::SPEED_RUN), 10, 20, 1, 10, 20);
    kzl::CallScript(s, kzl_Script_SetUnitCounters, perSection, 1.3, 0.9);
    // Drawn one by one ahead of the call because C++ does not fix the order in which arguments are
    // evaluated; drawn inside it, the random numbers could land on different steps.
    const Value firstMove = kzl::CallScript(s, kzl_Script_IR, 4, 6);
    const Value sleep = kzl::CallScript(s, kzl_Script_IR, 8, 10);
    const Value lastMove = kzl::CallScript(s, kzl_Script_IR, 6, 8);
    kzl::CallScript(s, kzl_Script_SetUnitBehavior, Value::Int64(unit::kRest), 5, Value::Int64(unit::kMove), firstMove,
                    Value::Int64(unit::kRest), 8, Value::Int64(unit::kSleep), sleep, Value::Int64(unit::kMove),
                    lastMove);
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 1.5, 1, 0.4, 36, 20, 1, Value::Int64(45));
    Record_PairedFrames(s, 10, 0.4);
    // The easiest mode has one owl fewer per section, none once the board holds many.
    if (Value(s.Global(var::CfgMode)) == 0) s.Self(var::_UnitPerSectionMax) = s.Self(var::_UnitPerSectionMax) - 1;
    s.Self(var::_PlayerScoreFactor) = 0.3;
    // The parity of the instance id decides, with no random draw: an id of 100005 gives 1, 100006
    // gives 0.
    s.Self(var::_IsNPCGrabberFlyAway) = kzl::CallScript(s, kzl_Script_GetMod, s.Var(builtin_var::id), 2) == 1 ? 1 : 0;
    s.Self(var::_ShadowOffsetMax) = kOwlRestingShadow;
    s.Self(var::_ShadowOffset) = s.Self(var::_ShadowOffsetMax);
    fn::ds_list_add(s, s.Self(var::_PreyList), objects::ObjPond, objects::ObjEgg, objects::ObjMiniPrey,
                    objects::ObjCompactPrey, objects::ObjSmallPrey, objects::ObjBirdFlying, objects::ObjRabbit,
                    objects::ObjFowl, objects::ObjRaccoon, objects::ObjSnake, objects::ObjWeasel, objects::ObjCat);
    fn::ds_list_add(s, s.Self(var::_EnemyList), objects::ObjDeer, objects::ObjFox, objects::ObjGoat, objects::ObjHog,
                    objects::ObjBovini, objects::ObjLargedeer, objects::ObjEagle, objects::ObjWolf,
                    objects::ObjBobcat);
    // While the player's animal is being made the hawk is left off the list, so a wish for one
    // still ends in an owl.
    if (Value(s.Global(var::PlayerCreationFlag))) {
        fn::ds_list_add(s, s.Self(var::_SpecList), sprites::spr_185_owl);
    } else {
        fn::ds_list_add(s, s.Self(var::_SpecList), sprites::spr_185_owl, sprites::spr_180_hawk);
    }
    Record_TakeListedSprite(s);
    const Value spec = s.Self(var::_Spec);
    if (spec == sprites::spr_185_owl) {
        FinishBirdOfPrey(s, sounds::snd_67_voice_owl, coat::kSilver, Record_SandyCoat(s));
    } else if (spec == sprites::spr_180_hawk) {
        // The owl's identity and vitals are already in place, so the hawk overwrites them, attack
        // 36 with 38 and defence 20 with 22. Counters, programme, frames, prey and enemies stay
        // the owl's.
        kzl::CallScript(s, kzl_Script_SetUnitId, "Hawk", sprites::spr_180_hawk, Value::Int64(16),
                        Value::Int64(0x10005));
        kzl::CallScript(s, kzl_Script_SetUnitVitals, 1.5, 1, 0.4, 38, 22, 1, Value::Int64(45));
        // Colours are stored with blue in the high byte and red in the low one, so 0x40A0FF is an
        // orange and 0x00FFFF a yellow.
        FinishBirdOfPrey(s, sounds::snd_61_voice_hawk, 0x40A0FF, Record_SandyCoat(s), 0x00FFFF);
    } else {
        kzl::CallScript(s, kzl_Script_LogSpecError);
    }
    kzl::CallScript(s, kzl_Script_PostProcessUnit);
}
