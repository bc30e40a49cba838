/*
 * Sets up a food plant when it is created and moves it between layers as it sleeps and wakes.
 * Creation gives each plant the fruit tree's defaults, fills _SpecList with the sprites of the
 * level's biome, takes a look as _Spec and then derives tag, shadow, food-web sprite and, for
 * nuts, score and layer from it. The order matters: the kind overwrites the defaults, and
 * sprite_index is copied only after the kind has had its chance to replace _Spec. From then on the
 * begin step rewrites _LayerId each time it runs.
 */
#include "game/species/fruit_species.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/hud/diagnostics.h"
#include "game/shell/player_settings.h"
#include "game/species/food_source_codes.h"
#include "game/units/behaviour_programme.h"
#include "game/units/species_record.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_creation.h"
#include "game/units/unit_stats.h"
#include "game/utility/random_helpers.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

constexpr int kFruitFamily = 11;
constexpr int kFruitScorePart = 20;
constexpr int kNutScorePart = 15;
// A nut lies on a layer of its own until its first begin step.
constexpr int kNutLayer = 32;
constexpr int kFruitFirstLayer = 2;
// Below these level percentages a farm grows fruit trees, then berries; above them mushrooms.
constexpr int kFarmFruitTreeBelow = 40;
constexpr int kFarmBerriesBelow = 80;

// The senses of a fruit plant, whose score part is that of its kind: still and blind, its score maximum drawn
// once per plant.
void SetFruitIntel(kzl::Scope& s, int scorePart) {
    // With a part of 20 and a draw of 30 the maximum is 600; a fruit plant ends between 500 and
    // 700, a nut between 375 and 525.
    const Value scoreMax = Value(scorePart) * kzl::CallScript(s, kzl_Script_IR, 25, 35);
    kzl::CallScript(s, kzl_Script_SetUnitIntel, 0, s.Global(var::SPEED_ZERO), 100, 100, 1, scorePart, scoreMax);
}

// The food-web sprite is passed apart from _Spec since several looks share one picture: the berry
// bush shows the fruit tree's, and all five mushrooms show spr_173_mushroom.
void SetFruitKind(kzl::Scope& s, const char* tag, double shadowScale, int foodWebSprite) {
    s.Self(var::_Tag) = tag;
    s.Self(var::_ShadowScale) = shadowScale;
    s.Self(var::_FoodWebSprite) = foodWebSprite;
}

// The sprites the level's biome grows; on a farm one sprite for the whole level.
void AddFruitLooks(kzl::Scope& s) {
    const Value list = s.Self(var::_SpecList);
    const Value biome = s.Global(var::LevelBiom);
    if (biome == level_biome::kVolcano) {
        for (int look : {sprites::spr_175_nuts, sprites::spr_173_mushroom, sprites::spr_174_mushroom}) {
            fn::ds_list_add(s, list, look);
        }
    } else if (biome == level_biome::kSwamp || biome == level_biome::kCave) {
        // Swamp and cave share three mushrooms and differ only in the first entry, so a swamp
        // grows no nuts.
        const int first = biome == level_biome::kSwamp ? sprites::spr_173_mushroom : sprites::spr_175_nuts;
        for (int look : {first, sprites::spr_018_cave_swamp_mushroom, sprites::spr_019_cave_swamp_mushroom,
                         sprites::spr_020_cave_swamp_mushroom}) {
            fn::ds_list_add(s, list, look);
        }
    } else if (biome == level_biome::kArctic) {
        fn::ds_list_add(s, list, sprites::spr_007_arctic_berries);
    } else if (biome == level_biome::kFarm) {
        // The mushroom is drawn whatever the percentage, so the random sequence does not depend on it.
        Value look = fn::choose(s, sprites::spr_173_mushroom, sprites::spr_174_mushroom);
        // 39 gives the fruit tree, 40 and 79 the berries; from 80 on each plant keeps its own
        // mushroom draw, so both mushrooms can stand in one level.
        const Value percent = s.Global(var::LevelRandomPercent);
        if (percent < kFarmFruitTreeBelow) {
            look = sprites::spr_176_fruit_tree_berries;
        } else if (percent < kFarmBerriesBelow) {
            look = sprites::spr_172_berries;
        }
        fn::ds_list_add(s, list, look);
    } else {
        for (int look : {sprites::spr_175_nuts, sprites::spr_173_mushroom, sprites::spr_174_mushroom,
                         sprites::spr_176_fruit_tree_berries, sprites::spr_172_berries}) {
            fn::ds_list_add(s, list, look);
        }
    }
}

// A mushroom sprite added to AddFruitLooks has to be listed here too, or ApplyFruitKind reports it
// and turns the plant into a fruit tree.
bool IsMushroom(const Value& spec) {
    for (int look : {sprites::spr_173_mushroom, sprites::spr_174_mushroom, sprites::spr_018_cave_swamp_mushroom,
                     sprites::spr_019_cave_swamp_mushroom, sprites::spr_020_cave_swamp_mushroom}) {
        if (spec == look) return true;
    }
    return false;
}

// The kind follows the chosen sprite; a sprite of no kind is reported and becomes the fruit tree.
void ApplyFruitKind(kzl::Scope& s) {
    const Value spec = s.Self(var::_Spec);
    if (spec == sprites::spr_172_berries) {
        SetFruitKind(s, "Berries", 0.3, sprites::spr_176_fruit_tree_berries);
    } else if (spec == sprites::spr_175_nuts) {
        // Replaces the score that creation set with a part of 20, so a nut makes two score draws
        // and the second one counts.
        SetFruitIntel(s, kNutScorePart);
        SetFruitKind(s, "Nuts", 0.15, sprites::spr_175_nuts);
        s.Self(var::_LayerId) = kNutLayer;
    } else if (IsMushroom(spec)) {
        SetFruitKind(s, "Mushroom", 0.25, sprites::spr_173_mushroom);
    } else if (spec == sprites::spr_007_arctic_berries) {
        SetFruitKind(s, "Berries", 0.25, sprites::spr_007_arctic_berries);
    } else {
        if (spec != sprites::spr_176_fruit_tree_berries) {
            kzl::CallScript(s, kzl_Script_LogSpecError);
            // _Spec itself is corrected, since creation copies it into sprite_index afterwards.
            s.Self(var::_Spec) = sprites::spr_176_fruit_tree_berries;
        }
        SetFruitKind(s, "Berries", 0.3, sprites::spr_176_fruit_tree_berries);
    }
}

}  // namespace

void kzl_Object_ObjFruit_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjFruit_Create_0");
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_SetLayerId, kFruitFirstLayer);
    kzl::CallScript(s, kzl_Script_SetUnitId, "Fruit tree", sprites::spr_176_fruit_tree_berries,
                    Value::Int64(kFruitFamily), Value::Int64(unit::kImmobileFood));
    // Has to run before ApplyFruitKind, whose nut score it would otherwise overwrite.
    SetFruitIntel(s, kFruitScorePart);
    const Value perSection = kzl::CallScript(s, kzl_Script_IR, 14, 18);
    const Value preyInactive = kzl::CallScript(s, kzl_Script_IR, 30, 40);
    kzl::CallScript(s, kzl_Script_SetUnitCounters, perSection, 1.1, preyInactive);
    kzl::CallScript(s, kzl_Script_SetUnitBehavior, Value::Int64(unit::kRest), 12, Value::Int64(unit::kMove), 10,
                    Value::Int64(unit::kRest), 5, Value::Int64(unit::kSleep), 20);
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 0, 0, 0, 0, 1, 1, Value::Int64(0));
    kzl::CallScript(s, kzl_Script_SetUnitImageStyle, 0, 0, 0, 1, 1, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0.3);
    AddFruitLooks(s);
    s.Self(var::_Spec) = kzl::CallScript(s, kzl_Script_GetStandardSpec);
    ApplyFruitKind(s);
    s.SetVar(builtin_var::sprite_index, s.Self(var::_Spec));
    kzl::CallScript(s, kzl_Script_PostProcessUnit);
}

void kzl_Object_ObjFruit_Step_1(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjFruit_Step_1");
    fn::event_inherited(s);
    // Read after the inherited event, so a state changed there already decides this step's layer.
    const bool asleep = Value(s.Self(var::_UState)) == unit::kSleep;
    // Written at every begin step, which is what ends the first layer, 2 or 32, given at creation.
    s.Self(var::_LayerId) = asleep ? food_source::kDeepestLayer : food_source::kUnitLayer;
}
