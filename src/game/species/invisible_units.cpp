#include "game/species/invisible_units.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/units/behaviour_programme.h"
#include "game/units/board_view.h"
#include "game/units/player_animal.h"
#include "game/units/species_record.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_creation.h"
#include "game/utility/logic_helpers.h"
#include "game/utility/random_helpers.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

// Behind everything, and in front of everything.
constexpr int kInvisibleBackLayer = 1000000;
constexpr int kInvisibleFrontLayer = -10000;

constexpr int kInvisibleBlockSprite = sprites::spr_237_invisible_block_species_spri;
// The pond's species sprite names its kind; the invisible one keeps a look of its own.
constexpr int kInvisiblePondSpecies = sprites::spr_186_pond;
constexpr int kInvisiblePondLook = sprites::spr_187_invisible_pond_look;
constexpr int64_t kInvisiblePondFamily = 8;
constexpr int64_t kInvisiblePondCategory = 96;

// Whole-number scales make a placed rectangle cover whole multiples of its sprite.
void RoundInvisibleScales(kzl::Scope& s) {
    s.SetVar(builtin_var::image_xscale, fn::round(s, s.Var(builtin_var::image_xscale)));
    s.SetVar(builtin_var::image_yscale, fn::round(s, s.Var(builtin_var::image_yscale)));
}

// The pond's record: it never moves, so its behaviour and counters only keep the unit model whole.
void SetInvisiblePondRecord(kzl::Scope& s) {
    kzl::CallScript(s, kzl_Script_SetUnitId, "Pond", kInvisiblePondSpecies, Value::Int64(kInvisiblePondFamily),
                    Value::Int64(kInvisiblePondCategory));
    kzl::CallScript(s, kzl_Script_SetUnitIntel, 0, s.Global(var::SPEED_ZERO), 100, 100, 0, 0, 2147000000);
    kzl::CallScript(s, kzl_Script_SetUnitCounters, 10, 1.1, kzl::CallScript(s, kzl_Script_IR, 35, 45));
    kzl::CallScript(s, kzl_Script_SetUnitBehavior, Value::Int64(unit::kRest), 1, Value::Int64(unit::kMove), 120,
                    Value::Int64(unit::kSleep), 20);
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 0, 0, 0, 1, 1, 0.001, 0);
    kzl::CallScript(s, kzl_Script_SetUnitImageStyle, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

}  // namespace

void kzl_Object_ObjInvisibleBlock_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInvisibleBlock_Create_0");
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_SetUnitId, "InvsBlock", kInvisibleBlockSprite, Value::Int64(0), Value::Int64(0));
    s.Self(var::_LayerId) = kInvisibleBackLayer;
    s.Self(var::_ShadowScale) = 0;
    fn::ds_list_add(s, s.Self(var::_SpecList), kInvisibleBlockSprite);
    s.SetVar(builtin_var::visible, kzl::CallScript(s, kzl_Script_Iff, s.Global(var::Debug), 1, 0));
    RoundInvisibleScales(s);
}

void kzl_Object_ObjInvisibleCorral_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInvisibleCorral_Create_0");
    fn::event_inherited(s);
    s.Self(var::_LayerId) = kInvisibleFrontLayer;
    s.Self(var::_Tag) = "Corral";
    s.Self(var::_ShadowScale) = 0;
    s.SetVar(builtin_var::visible, Value(s.Global(var::Debug)));
    s.SetVar(builtin_var::speed, 0);
    s.SetVar(builtin_var::image_speed, 0);
    RoundInvisibleScales(s);
}

void kzl_Object_ObjInvisibleCorral_Step_2(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInvisibleCorral_Step_2");
    if (s.Var(builtin_var::visible)) kzl::CallScript(s, kzl_Script_SetDepthZSorted);
}

// Whatever look the creator wished for, the pond shows its own: the preset is not read and the sprite stays the
// object's.
void kzl_Object_ObjInvisiblePond_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInvisiblePond_Create_0");
    fn::event_inherited(s);
    SetInvisiblePondRecord(s);
    s.Self(var::_LayerId) = kInvisibleBackLayer;
    fn::ds_list_add(s, s.Self(var::_SpecList), kInvisiblePondLook);
    s.Self(var::_Spec) = kInvisiblePondLook;
    s.SetVar(builtin_var::visible, Value(s.Global(var::Debug)));
    RoundInvisibleScales(s);
    s.Self(var::_PostInit) = 0;
    kzl::CallScript(s, kzl_Script_PostProcessUnit);
}

// Without a player's animal at its first begin step, the pond never becomes its prey.
void kzl_Object_ObjInvisiblePond_Step_1(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInvisiblePond_Step_1");
    if (Value(s.Self(var::_PostInit)) == 0) {
        s.Self(var::_PostInit) = 1;
        kzl::CallScript(s, kzl_Script_SetPlayerExtraPrey);
    }
}
