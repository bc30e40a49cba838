/*
 * Sets up the level's exit as a unit and keeps its picture in step with whether the exit is open.
 * Create fills the record on top of the inherited one, then lets the biome choose the sprite that
 * becomes the unit's look. The _PostInit flag carries over from there to the first begin step,
 * which does the one-time registration with the player's animal. The end step asks for the open
 * state afresh and stores only the resulting frame.
 */
#include "game/species/exit_port.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/shell/player_settings.h"
#include "game/species/food_source_codes.h"
#include "game/units/behaviour_programme.h"
#include "game/units/player_animal.h"
#include "game/units/species_record.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_creation.h"
#include "game/units/unit_predicates.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

constexpr int kExitFamily = 1;
// The exit, an immobile food source.
constexpr int64_t kExitCategory = 0x4040;
constexpr int kExitScore = 50;
// The player's animal counts as the port's predator.
constexpr int64_t kExitPlayerIsPredator = 4;
constexpr int kClosedFrame = 0;
constexpr int kOpenFrame = 1;

// The biome's picture, and the tint of the swamp's and the volcano's.
void SetExitLook(kzl::Scope& s) {
    const Value biome = s.Global(var::LevelBiom);
    // Stays the picture for any biome not named below, such as the cave, whose tint is left as it
    // was.
    int look = sprites::spr_168_exit_port_green_forest_and_c;
    if (biome == level_biome::kSwamp) {
        look = sprites::spr_281_exit_port_swamp;
        s.Self(var::_ImageBlend) = fn::make_colour_rgb(s, 230, 250, 230);
    } else if (biome == level_biome::kVolcano) {
        look = sprites::spr_302_exit_port_volcano;
        s.Self(var::_ImageBlend) = fn::make_colour_rgb(s, 248, 200, 200);
    } else if (biome == level_biome::kFarm) {
        look = sprites::spr_094_exit_port_farm;
    } else if (biome == level_biome::kArctic) {
        look = sprites::spr_006_exit_port_arctic;
    } else if (biome == level_biome::kDesert) {
        look = sprites::spr_068_exit_port_desert;
    }
    s.SetVar(builtin_var::sprite_index, look);
}

}  // namespace

void kzl_Object_ObjExitPort_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjExitPort_Create_0");
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_SetLayerId, food_source::kUnitLayer);
    kzl::CallScript(s, kzl_Script_SetUnitId, "Exit", sprites::spr_168_exit_port_green_forest_and_c,
                    Value::Int64(kExitFamily), Value::Int64(kExitCategory));
    kzl::CallScript(s, kzl_Script_SetUnitIntel, 0, s.Global(var::SPEED_ZERO), 100, 100, 1, kExitScore, kExitScore);
    kzl::CallScript(s, kzl_Script_SetUnitCounters, 1, 1.1, 0.9);
    // State and duration pairs: after the first rest the move step lasts kNever, which keeps the
    // port from reaching its sleep, and SPEED_ZERO above keeps it still meanwhile.
    kzl::CallScript(s, kzl_Script_SetUnitBehavior, Value::Int64(unit::kRest), 1, Value::Int64(unit::kMove),
                    food_source::kNever, Value::Int64(unit::kRest), 1, Value::Int64(unit::kSleep), 10);
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 0, 0, 0, 0, 1, 0.1, Value::Int64(0));
    kzl::CallScript(s, kzl_Script_SetUnitImageStyle, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.3);
    // Must come before the next two lines, which read the sprite back as the look and replace the
    // forest one given to SetUnitId.
    SetExitLook(s);
    s.Self(var::_Spec) = s.Var(builtin_var::sprite_index);
    fn::ds_list_add(s, s.Self(var::_SpecList), s.Self(var::_Spec));
    s.Self(var::_ThePlayerIsMy) = Value::Int64(kExitPlayerIsPredator);
    s.Self(var::_PostInit) = 0;
    kzl::CallScript(s, kzl_Script_PostProcessUnit);
}

void kzl_Object_ObjExitPort_Step_1(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjExitPort_Step_1");
    fn::event_inherited(s);
    if (Value(s.Self(var::_PostInit)) == 0) {
        kzl::CallScript(s, kzl_Script_SetPlayerExtraPrey);
        // Set even when there was no player's animal to register with, so there is no second try.
        s.Self(var::_PostInit) = 1;
    }
}

void kzl_Object_ObjExitPort_Step_2(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjExitPort_Step_2");
    fn::event_inherited(s);
    // Both ends of the rest range get the same frame, so the picture holds still. With 100 points
    // and 2 keys required, 100 and 1 give frame 0, 100 and 2 give frame 1, and a drop to 99 points
    // closes it again.
    const int frame = kzl::CallScript(s, kzl_Script_IsPortalOpen) ? kOpenFrame : kClosedFrame;
    s.Self(var::_ImageRestStart) = frame;
    s.Self(var::_ImageRestEnd) = frame;
    s.SetVar(builtin_var::image_index, s.Self(var::_ImageIndexStart));
    s.Self(var::_ImageXFlip) = 1;
}
