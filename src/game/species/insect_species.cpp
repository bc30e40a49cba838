#include "game/species/insect_species.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/shell/player_settings.h"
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

constexpr int kArcticInsect = sprites::spr_008_arctic_insect;
constexpr int kInsect = sprites::spr_184_insect;
constexpr int64_t kInsectCategory = 0x18;
// An insect with this bit hides from a predator it senses.
constexpr int64_t kHidingInsectBit = 0x800;
// The shadow of an insect away from its nest (on it, none).
constexpr double kInsectNestShadow = 0.2;

}  // namespace

// The still frame is drawn from the frames of the object's own sprite, before the insect takes its look; the
// arctic's insect shows one of its first two. All twelve ranges are that frame, and the insect still counts as
// animated.
void kzl_Object_ObjMiniPrey_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjMiniPrey_Create_0");
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_SetLayerId, 1);
    kzl::CallScript(s, kzl_Script_SetUnitId, "Insect", kInsect, Value::Int64(12), Value::Int64(kInsectCategory));
    kzl::CallScript(s, kzl_Script_SetUnitIntel, 256, s.Global(var::SPEED_MOLASS), 4, 6, 0, 5, 5);
    kzl::CallScript(s, kzl_Script_SetUnitCounters, kzl::CallScript(s, kzl_Script_IR, 10, 14), 1.1, 0.5);
    Record_RestMoveRestSleep(s, 2, 15, 4, 8);
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 1, 0, 0, 4, 1, 0.1, 0);
    // div drops the width's fraction before it divides.
    s.Self(var::_NPCRadius) = kzl::Div(s.Global(var::ViewWidth), 4);
    s.Self(var::_ShadowScale) = 0;
    s.Self(var::_ReserveSpace) = 0;
    s.Self(var::_SynchCountMax) = 12;
    Value frame = kzl::CallScript(s, kzl_Script_IR, 0, s.Var(builtin_var::image_number) - 1);
    if (Value(s.Global(var::LevelBiom)) == level_biome::kArctic) {
        frame = fn::choose(s, 0, 1);
        fn::ds_list_add(s, s.Self(var::_SpecList), kArcticInsect);
    } else {
        fn::ds_list_add(s, s.Self(var::_SpecList), kInsect);
    }
    Record_TakeListedSprite(s);
    kzl::CallScript(s, kzl_Script_SetUnitImageStyle, 0, frame, frame, frame, frame, frame, frame, frame, frame, frame,
                    frame, frame, frame, 10, 0);
    s.Self(var::_ImageAnimated) = 1;
    if (Chance(s, 20)) s.Self(var::_Cat) = Value::Int64(Value(s.Self(var::_Cat)).Int64() | kHidingInsectBit);
    if (Chance(s, 35)) s.Self(var::_ImageBlend) = fn::choose(s, coat::kSilver, fn::make_colour_rgb(s, 240, 240, 240));
    s.Self(var::_NestObjectType) = objects::ObjDecoNestMiniPrey;
    s.Self(var::_NPCGrabOffsetX) = 0;
    s.Self(var::_NPCGrabOffsetY) =
        fn::round(s, kzl::Div(s.Var(builtin_var::bbox_bottom) - s.Var(builtin_var::bbox_top), 3));
    s.Self(var::_PostInit) = 0;
    kzl::CallScript(s, kzl_Script_PostProcessUnit);
}

void kzl_Object_ObjMiniPrey_Step_1(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjMiniPrey_Step_1");
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_UnitBeginStepNested, kInsectNestShadow);
}
