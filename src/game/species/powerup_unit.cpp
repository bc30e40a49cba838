/*
 * Creates a pick-up of one of eight kinds and draws it in two layers. Creation sets the shared
 * unit figures, lists the kinds the level offers, and turns the chosen _Spec into a table record
 * whose tag, index, duration and colour are copied to the instance. The first begin step then
 * calls SetPlayerExtraPrey once, guarded by _PostInit. Drawing uses the instance's own frame
 * fields and _PowerupColor, so creation must have filled them before the first draw.
 */
#include "game/species/powerup_unit.h"

#include <cstdint>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/hud/diagnostics.h"
#include "game/shell/cursor_quality_colours.h"
#include "game/shell/player_settings.h"
#include "game/species/food_source_codes.h"
#include "game/units/behaviour_programme.h"
#include "game/units/board_queries.h"
#include "game/units/player_animal.h"
#include "game/units/species_record.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_creation.h"
#include "game/units/unit_stats.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

constexpr int kPowerupFamily = 3;
constexpr int kPowerupScore = 50;
// The player's animal counts as the power-up's predator.
constexpr int64_t kPowerupPlayerIsPredator = 4;
// The colour of a kind that acts at once: none, which the base draws almost white.
constexpr double kPowerupNoColour = -4;
constexpr double kPowerupShadowScale = 0.35;
// Every frame range of the image style.
constexpr int kPowerupFirstFrame = 0;
constexpr int kPowerupLastFrame = 1;
// The farm's sub-biome that offers no water, as the arctic offers none.
constexpr int kPowerupNoWaterSubBiome = 6;

// One row ties a sprite to the values copied to the instance when that sprite is chosen. Colours
// hold red in the low byte, then green, then blue: 255 is red, 65280 green, 65535 yellow and
// 16776960 cyan.
struct PowerupKind {
    int sprite;
    const char* tag;
    int64_t index;
    double duration;
    double colour;
};

// The kinds in the order they are told apart; any other sprite is Health.
constexpr PowerupKind kPowerupKinds[] = {
    {sprites::spr_044_power_up_kind_food, "Food", 1, 0, kPowerupNoColour},
    {sprites::spr_047_power_up_kind_water, "Water", 2, 0, kPowerupNoColour},
    {sprites::spr_042_power_up_kind_attack, "Attack", 3, 20, 255},
    {sprites::spr_043_power_up_kind_defense, "Defense", 4, 20, 65280},
    {sprites::spr_048_power_up_kind_speed, "Speed", 5, 20, 16776960},
    {sprites::spr_050_power_up_kind_venom, "Venom", 6, 20, 65535},
    {sprites::spr_049_power_up_kind_supreme, "Supreme", 7, 20, 135 + 206 * 256 + 250 * 65536},
};
// Kept out of the table because it is the fallback of the lookup; its index 0 comes before the
// table's 1 to 7.
constexpr PowerupKind kPowerupHealth = {sprites::spr_046_power_up_kind_health, "Health", 0, 0, kPowerupNoColour};

// The kinds the level offers; water nowhere in the arctic or in sub-biome 6.
void AddPowerupKinds(kzl::Scope& s) {
    const Value list = s.Self(var::_SpecList);
    for (int kind : {sprites::spr_046_power_up_kind_health, sprites::spr_044_power_up_kind_food,
                     sprites::spr_042_power_up_kind_attack, sprites::spr_043_power_up_kind_defense}) {
        fn::ds_list_add(s, list, kind);
    }
    // Both conditions must hold for water to be listed. Elsewhere the list ends up with seven
    // kinds instead of eight, each entered once.
    if (Value(s.Global(var::LevelBiom)) != level_biome::kArctic && Value(s.Global(var::LevelSubBiom)) != kPowerupNoWaterSubBiome) {
        fn::ds_list_add(s, list, sprites::spr_047_power_up_kind_water);
    }
    for (int kind : {sprites::spr_048_power_up_kind_speed, sprites::spr_050_power_up_kind_venom,
                     sprites::spr_049_power_up_kind_supreme}) {
        fn::ds_list_add(s, list, kind);
    }
}

// The kind of `_Spec`; a sprite of no kind is reported and becomes Health.
const PowerupKind& ChoosePowerupKind(kzl::Scope& s) {
    // The lookup ignores _SpecList: water would be recognised even in a level that does not list
    // it.
    const Value spec = s.Self(var::_Spec);
    for (const PowerupKind& kind : kPowerupKinds) {
        if (spec == kind.sprite) return kind;
    }
    // Health itself also falls through the loop, so this test keeps it from being reported. For a
    // foreign sprite _Spec is overwritten, and the caller's later reads of it then agree with the
    // Health record returned.
    if (spec != kPowerupHealth.sprite) {
        kzl::CallScript(s, kzl_Script_LogSpecError);
        s.Self(var::_Spec) = kPowerupHealth.sprite;
    }
    return kPowerupHealth;
}

}  // namespace

void kzl_Object_ObjPowerup_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjPowerup_Create_0");
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_SetLayerId, food_source::kUnitLayer);
    // The tag given here is provisional: the chosen kind's tag replaces it further down.
    kzl::CallScript(s, kzl_Script_SetUnitId, "Powerup", sprites::spr_048_power_up_kind_speed,
                    Value::Int64(kPowerupFamily), Value::Int64(unit::kImmobileFood));
    kzl::CallScript(s, kzl_Script_SetUnitIntel, 0, s.Global(var::SPEED_ZERO), 100, 100, 1, kPowerupScore,
                    kPowerupScore);
    kzl::CallScript(s, kzl_Script_SetUnitCounters, 2, 1, 100);
    kzl::CallScript(s, kzl_Script_SetUnitBehavior, Value::Int64(unit::kRest), 1, Value::Int64(unit::kMove), 30,
                    Value::Int64(unit::kRest), 1, Value::Int64(unit::kSleep), 1);
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 0, 0, 0, 0, 1, 0.1, 0);
    const int first = kPowerupFirstFrame;
    const int last = kPowerupLastFrame;
    // After the leading 0 come six pairs of first and last frame, then half the room speed, 25 at
    // a room speed of 50, and the shadow scale.
    kzl::CallScript(s, kzl_Script_SetUnitImageStyle, 0, first, last, first, last, first, last, first, last, first,
                    last, first, last, kzl::Div(s.Var(builtin_var::room_speed), 2), kPowerupShadowScale);
    AddPowerupKinds(s);
    s.Self(var::_Spec) = kzl::CallScript(s, kzl_Script_GetStandardSpec);
    // Has to come before the sprite and the food web sprite are set, since it may change _Spec.
    const PowerupKind& kind = ChoosePowerupKind(s);
    s.Self(var::_Tag) = kind.tag;
    s.Self(var::_PowerupIndex) = Value::Int64(kind.index);
    s.Self(var::_PowerupDuration) = kind.duration;
    s.Self(var::_PowerupColor) = kind.colour;
    s.SetVar(builtin_var::sprite_index, s.Self(var::_Spec));
    s.Self(var::_FoodWebSprite) = s.Self(var::_Spec);
    s.Self(var::_ThePlayerIsMy) = Value::Int64(kPowerupPlayerIsPredator);
    // The draw event takes its frames from these two fields, not from image_index, so the frame
    // ranges given above do not choose what it shows.
    s.Self(var::_IMAGE_INDEX_POWERUP) = 0;
    s.Self(var::_IMAGE_INDEX_BASE) = 0;
    s.SetVar(builtin_var::image_alpha, 1);
    s.SetVar(builtin_var::image_speed, 0);
    s.Self(var::_PostInit) = 0;
    kzl::CallScript(s, kzl_Script_PostProcessUnit);
}

void kzl_Object_ObjPowerup_Step_1(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjPowerup_Step_1");
    fn::event_inherited(s);
    // The flag is raised before the call and is not lowered again in the step, so later begin
    // steps only run the inherited part.
    if (Value(s.Self(var::_PostInit)) == 0) {
        s.Self(var::_PostInit) = 1;
        kzl::CallScript(s, kzl_Script_SetPlayerExtraPrey);
    }
}

// Does not call the inherited draw event; both layers share the instance's position, scale and
// angle, and are drawn at a fixed alpha of 1, whatever image_alpha holds.
void kzl_Object_ObjPowerup_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjPowerup_Draw_0");
    const Value x = s.Var(builtin_var::x);
    const Value y = s.Var(builtin_var::y);
    const Value xscale = s.Var(builtin_var::image_xscale);
    const Value yscale = s.Var(builtin_var::image_yscale);
    const Value angle = s.Var(builtin_var::image_angle);
    fn::draw_sprite_ext(s, kzl::CallScript(s, kzl_Script_GetPowerupSprite, s.Var(builtin_var::sprite_index)),
                        s.Self(var::_IMAGE_INDEX_POWERUP), x, y, xscale, yscale, angle,
                        kzl::CallScript(s, kzl_Script_MainGetBlendedColor, s.Self(var::_ImageBlend)), 1);
    // Drawn second, so the base lies over the kind's sprite where they overlap. The colour is
    // stored as a real and converted to an integer here: -4 has the low three bytes 252, 255 and
    // 255, hence the near white of kinds without a colour. Unlike the kind's sprite, the base does
    // not take _ImageBlend.
    fn::draw_sprite_ext(s, sprites::spr_041_power_up_base, s.Self(var::_IMAGE_INDEX_BASE), x, y, xscale, yscale,
                        angle, Value::Int64(Value(s.Self(var::_PowerupColor)).Int64()), 1);
}
