#include "game/effects/decoration_nests.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/hud/diagnostics.h"
#include "game/species/level_biomes.h"
#include "game/units/species_record.h"
#include "game/units/unit_nests.h"
#include "game/units/unit_stats.h"
#include "game/utility/random_helpers.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

constexpr int64_t kNestCategory = 0x8000;
constexpr int kNestLayer = 1000000;

// The nest's look: listed, taken as the standard spec and shown.
void TakeNestLook(kzl::Scope& s, int look) {
    fn::ds_list_add(s, s.Self(var::_SpecList), look);
    s.Self(var::_Spec) = kzl::CallScript(s, kzl_Script_GetStandardSpec);
    s.SetVar(builtin_var::sprite_index, s.Self(var::_Spec));
}

// The frames the nest step cycles through: all of the sprite shown now.
void SetNestFrames(kzl::Scope& s) {
    s.Self(var::_ImageIndexStart) = 0;
    s.Self(var::_ImageIndexEnd) = s.Var(builtin_var::image_number) - 1;
}

void SetNestLayer(kzl::Scope& s) { s.Self(var::_LayerId) = kNestLayer; }

// The breeding values, drawn in this order: offspring object and look, stock, chance per second, live limit.
void SetNestBreeding(kzl::Scope& s, int offspring, const Value& look, const Value& stock, const Value& frequency,
                     int concurrent) {
    s.Self(var::_SpecialNestSiblingObj) = offspring;
    s.Self(var::_SpecialNestSiblingSpec) = look;
    s.Self(var::_SpecialNestSiblingsCount) = stock;
    s.Self(var::_SpecialNestFreq) = frequency;
    s.Self(var::_SpecialNestMinConcurrentSiblings) = concurrent;
    s.Self(var::_SpecialNestConcurrentSiblings) = s.Self(var::_SpecialNestMinConcurrentSiblings);
}

Value NestDraw(kzl::Scope& s, int low, int high) { return kzl::CallScript(s, kzl_Script_IR, low, high); }

bool NestOnArctic(kzl::Scope& s) { return Value(s.Global(var::LevelBiom)) == level_biome::kArctic; }

void BeginNest(kzl::Scope& s, const char* tag, int look) {
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_SetUnitId, tag, look, Value::Int64(0), Value::Int64(kNestCategory));
}

// Whether the look taken is the nest's own; a look it could not take is reported.
bool KeptNestLook(kzl::Scope& s, int look) {
    if (Value(s.Self(var::_Spec)) == look) return true;
    kzl::CallScript(s, kzl_Script_LogSpecError);
    return false;
}

}  // namespace

// Its frame range comes from the object's own sprite, before the look is taken.
void kzl_Object_ObjDecoNestMiniPrey_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjDecoNestMiniPrey_Create_0");
    constexpr int look = sprites::spr_134_insect_nest;
    BeginNest(s, "Insect nest", look);
    s.Self(var::_ShadowScale) = 0;
    SetNestFrames(s);
    SetNestLayer(s);
    SetNestBreeding(s, objects::ObjMiniPrey, sprites::spr_184_insect, NestDraw(s, 50, 65), 15, 3);
    TakeNestLook(s, look);
    if (KeptNestLook(s, look)) s.SetVar(builtin_var::sprite_index, look);
}

void kzl_Object_ObjDecoNestRabbit_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjDecoNestRabbit_Create_0");
    constexpr int look = sprites::spr_135_rabbit_burrow;
    BeginNest(s, "Rabbit burrow", look);
    s.Self(var::_ShadowScale) = 0;
    SetNestLayer(s);
    TakeNestLook(s, look);
    SetNestFrames(s);
    const Value young = fn::choose(s, sprites::spr_189_rabbit, sprites::spr_190_rabbit_second_look);
    SetNestBreeding(s, objects::ObjRabbit, young, NestDraw(s, 35, 45), 4, 2);
}

// Its frame range comes from the object's own sprite; all young of one nest share the look drawn here.
void kzl_Object_ObjDecoNestSmallPrey_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjDecoNestSmallPrey_Create_0");
    constexpr int look = sprites::spr_136_small_animal_nest;
    BeginNest(s, "Nest of small animal", look);
    SetNestFrames(s);
    s.Self(var::_ShadowScale) = 0;
    SetNestLayer(s);
    const Value young = NestOnArctic(s) ? Value(sprites::spr_200_arctic_rodent)
                                    : fn::choose(s, sprites::spr_202_rat, sprites::spr_198_mouse, sprites::spr_199_mouse);
    SetNestBreeding(s, objects::ObjSmallPrey, young, NestDraw(s, 30, 45), NestDraw(s, 7, 9), 2);
    TakeNestLook(s, look);
    KeptNestLook(s, look);
}

void kzl_Object_ObjDecoNestSnake_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjDecoNestSnake_Create_0");
    constexpr int look = sprites::spr_137_reptile_nest;
    BeginNest(s, "Nest of reptiles", look);
    s.Self(var::_ShadowScale) = 0;
    SetNestLayer(s);
    TakeNestLook(s, look);
    SetNestFrames(s);
    const Value young = NestOnArctic(s) ? Value(sprites::spr_010_arctic_snake) : Value(sprites::spr_204_snake);
    SetNestBreeding(s, objects::ObjSnake, young, NestDraw(s, 20, 35), 4, 2);
}

void kzl_Object_ObjDecoNestMiniPrey_Step_1(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjDecoNestMiniPrey_Step_1");
    kzl::CallScript(s, kzl_Script_UnitStepNest);
}
