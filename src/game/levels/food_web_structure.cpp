#include "game/levels/food_web_structure.h"

#include <cstdint>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_member.h"
#include "game/utility/ds_helpers.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr const char* kFoodWebScript = "kzl_Script_CreateFoodWebStructure";

// Kinds that never show among the prey: the ponds (a family) and the exits (a category bit).
constexpr int kFoodWebPondFamily = 8;
constexpr int64_t kFoodWebExit = 0x4000;
// Units of family 0 take no part in the food web.
constexpr int kFoodWebNoFamily = 0;

struct FoodWebGroup {
    var::Slot images;
    var::Slot tags;
};
constexpr FoodWebGroup kPredatorGroup{var::FoodWebPredSprArr, var::FoodWebPredTagArr};
constexpr FoodWebGroup kEnemyGroup{var::FoodWebEnemySprArr, var::FoodWebEnemyTagArr};
constexpr FoodWebGroup kPreyGroup{var::FoodWebPreySprArr, var::FoodWebPreyTagArr};
constexpr FoodWebGroup kPowerupGroup{var::FoodWebPowerupSprArr, var::FoodWebPowerupTagArr};

// The entry goes at the group's end unless the group holds its image already; the first addition turns the
// number 0 into an array.
void AddEntry(kzl::Scope& s, const FoodWebGroup& group, const Value& image, const Value& tag) {
    const Value images = s.Global(group.images);
    if (kzl::CallScript(s, kzl_Script_IsInArray, images, image)) return;
    const auto end = static_cast<int32_t>(fn::array_length_1d(s, images).Int64());
    s.Global(group.images).SetElement(end, image);
    s.Global(group.tags).SetElement(end, tag);
}

// One pass over the units for the group of one of the player's lists: each unit with an image whose own object
// stands in the list. The prey leave out the ponds and the exits.
void CollectUnits(kzl::Scope& s, const Value& player, var::Slot list, const FoodWebGroup& group, bool asPrey) {
    const Value kinds = kzl::Member(player, list);
    WithEach(s, objects::ObjParentUnit, kFoodWebScript, [&](kzl::Scope& u) {
        if (u.Var(builtin_var::id) == player || fn::ds_list_empty(u, kinds)) return;
        const Value family = u.Self(var::_Fam);
        const Value image = u.Self(var::_FoodWebSprite);
        if (family == kFoodWebNoFamily || image == kNoone) return;
        if (asPrey && (family == kFoodWebPondFamily || unit::HasBit(u.Self(var::_Cat), kFoodWebExit))) return;
        if (!kzl::CallScript(u, kzl_Script_IsInList, kinds, u.Var(builtin_var::object_index))) return;
        AddEntry(u, group, image, u.Self(var::_Tag));
    });
}

}  // namespace

TaggedValue& kzl_Script_CreateFoodWebStructure(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args) {
    kzl::Scope s(self, other, kFoodWebScript);
    Return(result, 0);
    if (static_cast<bool>(Argument(argc, args, 0))) {
        for (const FoodWebGroup& group : {kPredatorGroup, kEnemyGroup, kPreyGroup}) {
            s.Global(group.images) = 0;
            s.Global(group.tags) = 0;
        }
    }
    const Value player = s.Global(var::PlayerInst);
    if (!fn::instance_exists(s, player)) return result;
    CollectUnits(s, player, var::_PredList, kPredatorGroup, false);
    CollectUnits(s, player, var::_EnemyList, kEnemyGroup, false);
    CollectUnits(s, player, var::_PreyList, kPreyGroup, true);
    // A power-up without an image enters like any other.
    WithEach(s, objects::ObjPowerup, kFoodWebScript, [&](kzl::Scope& p) {
        AddEntry(p, kPowerupGroup, p.Self(var::_FoodWebSprite), p.Self(var::_Tag));
    });
    return result;
}
