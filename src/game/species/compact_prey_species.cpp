#include "game/species/compact_prey_species.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/hud/diagnostics.h"
#include "game/units/behaviour_programme.h"
#include "game/units/species_record.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_creation.h"
#include "game/units/unit_stats.h"
#include "game/utility/random_helpers.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

constexpr int kCompactPreyArcticBiome = 2;
constexpr int kPorcupine = sprites::spr_155_porcupine;
constexpr int kTortoise = sprites::spr_156_tortoise;
// The presets of no look in particular: the first draws one, the second takes it from the step counter.
constexpr int kCompactPreyAnyLook = 242;
constexpr int kCompactPreyStepLook = 225;
constexpr int64_t kCompactPreyCategoryBit = 0x800;
constexpr int kCompactPreySilver = 12632256;

// The rows of the record that tell the two looks apart.
struct CompactPreyRecord {
    const char* tag;
    int sprite;
    var::Slot speedClass;
    int endurance;
    int mostPerSection;
    int firstRest, move, secondRest, sleep;  // the behaviour programme, in seconds
    int attack, defence;
    int attackEnd, upStart, upEnd, downStart, downEnd;  // the frames past the shared rest, move and sleep ones
};

constexpr CompactPreyRecord kPorcupineRecord = {"Porcupine", kPorcupine, var::SPEED_SLOW, 6, 4, 6, 15, 2, 10,
                                                10, 16, 10, 11, 12, 13, 14};
constexpr CompactPreyRecord kTortoiseRecord = {"Tortoise", kTortoise, var::SPEED_SLUG, 4, 3, 10, 5, 6, 8,
                                               2, 20, 8, 9, 10, 11, 12};

// Some units of either look carry the extra category bit, and some a pale, sandy or grey tint.
void BecomeCompactPrey(kzl::Scope& s, const CompactPreyRecord& r) {
    kzl::CallScript(s, kzl_Script_SetUnitId, r.tag, r.sprite, 15, 0x10);
    if (Chance(s, 25)) s.Self(var::_Cat) = Value::Int64(Value(s.Self(var::_Cat)).Int64() | kCompactPreyCategoryBit);
    kzl::CallScript(s, kzl_Script_SetUnitIntel, 256, s.Global(r.speedClass), 2, r.endurance, 0, 5, 15);
    kzl::CallScript(s, kzl_Script_SetUnitCounters, kzl::CallScript(s, kzl_Script_IR, 2, r.mostPerSection), 1.1, 1);
    kzl::CallScript(s, kzl_Script_SetUnitBehavior, unit::kRest, r.firstRest, unit::kMove, r.move, unit::kRest,
                    r.secondRest, unit::kSleep, r.sleep);
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 1, 0, 0, r.attack, r.defence, 1, 0);
    kzl::CallScript(s, kzl_Script_SetUnitImageStyle, 0, 0, 1, 2, 3, 4, 5, 6, r.attackEnd, r.upStart, r.upEnd,
                    r.downStart, r.downEnd, 35, 0.28);
    if (Chance(s, 35)) {
        s.Self(var::_ImageBlend) = fn::choose(s, fn::make_colour_rgb(s, 240, 240, 240),
                                              fn::make_colour_rgb(s, 220, 190, 165), kCompactPreySilver);
    }
}

}  // namespace

void kzl_Object_ObjCompactPrey_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjCompactPrey_Create_0");
    fn::event_inherited(s);
    s.Self(var::_ReserveSpace) = 0;
    fn::ds_list_add(s, s.Self(var::_EnemyList), objects::ObjSmallPrey, objects::ObjRabbit, objects::ObjFowl,
                    objects::ObjDeer, objects::ObjLargedeer, objects::ObjGoat, objects::ObjHog);
    if (Value(s.Global(var::LevelBiom)) == kCompactPreyArcticBiome) {
        fn::ds_list_add(s, s.Self(var::_SpecList), kPorcupine);
    } else {
        fn::ds_list_add(s, s.Self(var::_SpecList), kTortoise, kPorcupine);
    }
    // Most units asking for no look in particular take the step counter's, so that units made in one step look
    // alike; the changed preset stays until the next unit is made.
    if (Value(s.Global(var::PreseteSpec)) == kCompactPreyAnyLook && Chance(s, 75)) {
        s.Global(var::PreseteSpec) = kCompactPreyStepLook;
    }
    s.Self(var::_Spec) = kzl::CallScript(s, kzl_Script_GetStandardSpec);
    if (Value(s.Self(var::_Spec)) == kPorcupine) {
        BecomeCompactPrey(s, kPorcupineRecord);
    } else {
        if (Value(s.Self(var::_Spec)) != kTortoise) {
            kzl::CallScript(s, kzl_Script_LogSpecError);
            s.Self(var::_Spec) = kTortoise;
        }
        BecomeCompactPrey(s, kTortoiseRecord);
    }
    s.SetVar(builtin_var::sprite_index, s.Self(var::_Spec));
    s.Self(var::_FoodWebSprite) = s.Self(var::_Spec);
    // div drops the width's fraction before it divides.
    s.Self(var::_NPCRadius) = kzl::Div(s.Global(var::ViewWidth), 3);
    s.Self(var::_NPCGrabOffsetX) = 0;
    s.Self(var::_NPCGrabOffsetY) =
        kzl::Div(s.Var(builtin_var::bbox_bottom) - s.Var(builtin_var::bbox_top), 2);
    kzl::CallScript(s, kzl_Script_PostProcessUnit);
}
