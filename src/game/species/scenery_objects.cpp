/*
 * Sets the starting state of placed rocks, farm goods and trees when their Create event runs. Two
 * constant tables, keyed by object index, hold what differs between similar objects. A shared
 * lookup finds the running instance's row, and the handler passes that row's values to a unit
 * creation script. The remaining objects have no row: their handlers run the inherited Create
 * first and then overwrite some of its values, an order that must stay.
 */
#include "game/species/scenery_objects.h"

#include <cstddef>
#include <cstdint>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/units/unit_creation.h"
#include "game/utility/random_helpers.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

// Pairs an object index with the tag its instances receive. The tags are string literals, so the
// pointer stays valid for the whole run and nothing has to free it.
struct SceneryBlock {
    int object;
    const char* tag;
};

// Give each object one row at most, since the lookup stops at the first match. Tags may repeat:
// the four hay sizes all give "Hay". Row order is otherwise free.
constexpr SceneryBlock kSceneryBlocks[] = {
    {objects::ObjBlockArctic32X32, "Rock"},   {objects::ObjBlockArctic64X32, "Rock"},
    {objects::ObjBlockArctic64X64, "Rock"},   {objects::ObjBlockArctic96X64, "Rock"},
    {objects::ObjBlockFarm32X32, "Rock"},     {objects::ObjBlockFarm32X32Box, "Box"},
    {objects::ObjBlockFarm64X32, "Container"}, {objects::ObjBlockFarm64X64, "Barrel"},
    {objects::ObjBlockFarm96X64, "Wood"},     {objects::ObjBlockFarmCart64X64, "Cart"},
    {objects::ObjBlockFarmHay32X32, "Hay"},   {objects::ObjBlockFarmHay64X32, "Hay"},
    {objects::ObjBlockFarmHay64X64, "Hay"},   {objects::ObjBlockFarmHay96X64, "Hay"},
    {objects::ObjBlock32X32, "Rock"},         {objects::ObjBlock64X32, "Rock"},
    {objects::ObjBlock64X32Dark, "Rock"},     {objects::ObjBlock64X32Light, "Rock"},
    {objects::ObjBlock64X64, "Rock"},         {objects::ObjBlock64X64Dark, "Rock"},
    {objects::ObjBlock64X64Light, "Rock"},    {objects::ObjBlock96X64, "Rock"},
    {objects::ObjBlock96X64Dark, "Rock"},     {objects::ObjBlock96X64Light, "Rock"},
};

// Tree families: the top, drawn in front of everything; the bottom; the trunk.
constexpr int64_t kSceneryTreeTop = 5;
// In a cave the run test expects a bottom placed at y 256 to stand at 224 with alpha 0 and no
// shadow.
constexpr int64_t kSceneryTreeBottom = 6;
constexpr int64_t kSceneryTreeTrunk = 7;

// The sprite must equal the one the object already carries; the run test compares the two, so
// change them together.
struct SceneryTree {
    int object;
    int sprite;
    int64_t family;
};

// Both farm tops of 64 x 96 share one sprite.
constexpr SceneryTree kSceneryTrees[] = {
    {objects::ObjTreeBotArctic32X32, sprites::spr_011_arctic_tree_bottom_own_sprit, kSceneryTreeBottom},
    {objects::ObjTreeTop128X128Arctic, sprites::spr_014_arctic_tree_top_own_sprite_o, kSceneryTreeTop},
    {objects::ObjTreeTop64X96Arctic, sprites::spr_015_arctic_tree_top_own_sprite_o, kSceneryTreeTop},
    {objects::ObjTreeTop96X128Arctic, sprites::spr_016_arctic_tree_top_own_sprite_o, kSceneryTreeTop},
    {objects::ObjTreeTop96X96Arctic, sprites::spr_017_arctic_tree_top_own_sprite_o, kSceneryTreeTop},
    {objects::ObjTreeTrunk32X32Arctic, sprites::spr_012_arctic_trunk_own_sprite_of_o, kSceneryTreeTrunk},
    {objects::ObjTreeTrunk32X64Arctic, sprites::spr_013_arctic_trunk_own_sprite_of_o, kSceneryTreeTrunk},
    {objects::ObjTreeBot32X32Farm, sprites::spr_139_farm_tree_bottom_own_sprite, kSceneryTreeBottom},
    {objects::ObjTreeTop128X128Farm, sprites::spr_083_farm_tree_top_own_sprite_of, kSceneryTreeTop},
    {objects::ObjTreeTop64X96Farm, sprites::spr_084_farm_tree_top_own_sprite_of, kSceneryTreeTop},
    {objects::ObjTreeTop64X96Farm2, sprites::spr_084_farm_tree_top_own_sprite_of, kSceneryTreeTop},
    {objects::ObjTreeTop96X128Farm, sprites::spr_085_farm_tree_top_own_sprite_of, kSceneryTreeTop},
    {objects::ObjTreeTop96X96Farm, sprites::spr_086_farm_tree_top_own_sprite_of, kSceneryTreeTop},
    {objects::ObjTreeBot32X32, sprites::spr_082_green_tree_bottom_own_sprite, kSceneryTreeBottom},
    {objects::ObjTreeTop128X128, sprites::spr_142_green_tree_top_own_sprite_of, kSceneryTreeTop},
    {objects::ObjTreeTop64X96, sprites::spr_143_green_tree_top_own_sprite_of, kSceneryTreeTop},
    {objects::ObjTreeTop96X128, sprites::spr_144_green_tree_top_own_sprite_of, kSceneryTreeTop},
    {objects::ObjTreeTop96X96, sprites::spr_145_green_tree_top_own_sprite_of, kSceneryTreeTop},
    {objects::ObjTreeTrunk32X32, sprites::spr_140_green_trunk_own_sprite_of_ob, kSceneryTreeTrunk},
    {objects::ObjTreeTrunk64X32, sprites::spr_141_green_trunk_own_sprite_of_ob, kSceneryTreeTrunk},
};

// The row of the object the instance is made of, or null.
template <typename Row, size_t N>
const Row* SceneryRowOf(kzl::Scope& s, const Row (&rows)[N]) {
    // This is the instance's own object, not an ancestor, so a child object without a row does not
    // pick up its parent's row.
    const int64_t object = s.Var(builtin_var::object_index).Int64();
    for (const Row& row : rows) {
        // The pointer leads into a constant table taken by reference, so it outlives this call and
        // the caller must not free it.
        if (row.object == object) return &row;
    }
    return nullptr;
}

}  // namespace

// An object with no row of its own still gets its parent's defaults.
void Scenery_BlockCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "Scenery_BlockCreate");
    const SceneryBlock* block = SceneryRowOf(s, kSceneryBlocks);
    if (block == nullptr) {
        fn::event_inherited(s);
        return;
    }
    // The rock script runs the parent's Create itself, so an inherited call on this path would run
    // it twice.
    kzl::CallScript(s, kzl_Script_UnitCreateRock, block->tag);
}

void Scenery_TreeCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "Scenery_TreeCreate");
    // Unlike the rock path, the inherited Create is called here, before the lookup, so a tree
    // object without a row still has its defaults when the handler returns early.
    fn::event_inherited(s);
    const SceneryTree* tree = SceneryRowOf(s, kSceneryTrees);
    if (tree == nullptr) return;
    // For example, ObjTreeTop64X96Farm2 passes sprite spr_084 and family 5.
    kzl::CallScript(s, kzl_Script_UnitCreateTree, tree->sprite, Value::Int64(tree->family));
}

// The object tree's defaults keep its tag, species sprite and empty look list. Every draw pulls the frame back
// into the current frame range, which the object tree leaves at 0 .. 0: the range holds the drawn frame alone, or
// the frame would fall back to 0 at the first draw.
void Scenery_StillFrameCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "Scenery_StillFrameCreate");
    fn::event_inherited(s);
    s.Self(var::_LayerId) = 0;
    s.Self(var::_ShadowScale) = -0.35;
    s.Self(var::_ImageAnimated) = 0;
    // Frames count from 0, so the last one is image_number - 1: a three-frame sprite draws from 0
    // to 2, and a single frame gives 0. The draw is made once and kept, because separate draws for
    // the shown frame and the range's two ends could disagree.
    const Value frame = kzl::CallScript(s, kzl_Script_IR, 0, s.Var(builtin_var::image_number) - 1);
    s.SetVar(builtin_var::image_index, frame);
    s.Self(var::_ImageIndexStart) = frame;
    s.Self(var::_ImageIndexEnd) = frame;
}

// No frame is drawn or held here, so the tower keeps the inherited frame handling as well as the
// inherited tag.
void kzl_Object_ObjBlockFarmTower_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBlockFarmTower_Create_0");
    fn::event_inherited(s);
    s.Self(var::_LayerId) = 0;
    s.Self(var::_ShadowScale) = 0;
}
