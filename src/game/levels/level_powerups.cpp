#include "game/levels/level_powerups.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/units/food_web.h"
#include "game/units/unit_member.h"
#include "game/utility/random_helpers.h"
#include "game_asset_indices.h"

using kzl::Return;
using kzl::Value;

namespace {

// The families whose animals get more power-ups: the rabbit's, fowl's and small prey's; the compact prey's; the
// cat's, owl's, snake's and weasel's.
constexpr int kSmallPreyFamily = 14;
constexpr int kCompactPreyFamily = 15;
constexpr int kSmallHunterFamily = 16;
constexpr int kBeforeLastThreeLevels = 46;
constexpr int kHealthPowerupChance = 70;

// The order the maxima are reset and drawn in.
constexpr var::Slot kPowerupMaxima[] = {
    var::LevelPowerupMaxHealth, var::LevelPowerupMaxFood,  var::LevelPowerupMaxHydration,
    var::LevelPowerupMaxAttack, var::LevelPowerupMaxDefense, var::LevelPowerupMaxSpeed,
    var::LevelPowerupMaxVenom,  var::LevelPowerupMaxSupreme,
};

// The order an over-draw is taken back in; health only once all of these are 0.
constexpr var::Slot kPowerupCutOrder[] = {
    var::LevelPowerupMaxHydration, var::LevelPowerupMaxFood,  var::LevelPowerupMaxAttack,
    var::LevelPowerupMaxDefense,   var::LevelPowerupMaxSpeed, var::LevelPowerupMaxVenom,
    var::LevelPowerupMaxSupreme,
};

// The total by difficulty, one fewer on the last three levels; the player's family adds to it later.
Value LevelPowerupTotal(kzl::Scope& s) {
    const Value mode = s.Global(var::CfgMode);
    Value total = mode == 1 ? fn::choose(s, 4, 5, 6) : mode == 2 ? fn::choose(s, 3, 4, 4, 5) : fn::choose(s, 5, 5, 6);
    if (Value(s.Global(var::CfgLevel)) > kBeforeLastThreeLevels) total -= 1;
    return total;
}

// The first draw of each maximum, in the order of kPowerupMaxima; answers their sum.
Value DrawPowerupMaxima(kzl::Scope& s, const Value& player, const Value& family) {
    const bool carnivore = static_cast<bool>(kzl::CallScript(s, kzl_Script_IsCarnivore, player));
    const Value object = kzl::TargetVar(player, builtin_var::object_index);
    Value health = fn::choose(s, 1, 2);
    if (family == kSmallPreyFamily || family == kCompactPreyFamily) health += 1;
    s.Global(var::LevelPowerupMaxHealth) = health;
    s.Global(var::LevelPowerupMaxFood) = carnivore ? fn::choose(s, 1, 1, 2) : fn::choose(s, 0, 1);
    s.Global(var::LevelPowerupMaxHydration) = carnivore ? fn::choose(s, 1, 1, 1, 2) : fn::choose(s, 0, 1);
    s.Global(var::LevelPowerupMaxAttack) = fn::choose(s, 0, 1);
    s.Global(var::LevelPowerupMaxDefense) = fn::choose(s, 0, 1);
    if (object != objects::ObjEagle) s.Global(var::LevelPowerupMaxSpeed) = fn::choose(s, 0, 1);
    if (object != objects::ObjSnake) s.Global(var::LevelPowerupMaxVenom) = fn::choose(s, 0, 1);
    s.Global(var::LevelPowerupMaxSupreme) = fn::choose(s, 0, 1);
    Value sum = 0;
    for (var::Slot maximum : kPowerupMaxima) sum += s.Global(maximum);
    return sum;
}

void CutOnePowerup(kzl::Scope& s) {
    for (var::Slot maximum : kPowerupCutOrder) {
        if (Value(s.Global(maximum)) > 0) {
            s.Global(maximum) = Value(s.Global(maximum)) - 1;
            return;
        }
    }
    s.Global(var::LevelPowerupMaxHealth) = Value(s.Global(var::LevelPowerupMaxHealth)) - 1;
}

}  // namespace

TaggedValue& kzl_Script_ResetLevelPowerups(CInstance* self, CInstance* other, TaggedValue& result, int,
                                           TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_ResetLevelPowerups");
    for (var::Slot maximum : kPowerupMaxima) s.Global(maximum) = 0;
    return Return(result, 0);
}

TaggedValue& kzl_Script_AssignLevelPowerups(CInstance* self, CInstance* other, TaggedValue& result, int,
                                            TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_AssignLevelPowerups");
    Return(result, 0);
    // The total is drawn even without a player, so that a seeded run makes the same draws either way.
    Value total = LevelPowerupTotal(s);
    const Value player = s.Global(var::PlayerInst);
    if (!fn::instance_exists(s, player)) return result;
    const Value family = kzl::Member(player, var::_Fam);
    if (family == kSmallPreyFamily) total += 2;
    if (family == kCompactPreyFamily || family == kSmallHunterFamily) total += 1;
    Value sum = DrawPowerupMaxima(s, player, family);
    for (; sum > total; sum -= 1) CutOnePowerup(s);
    for (; sum < total; sum += 1) {
        const var::Slot raised = Chance(s, kHealthPowerupChance) ? var::LevelPowerupMaxHealth : var::LevelPowerupMaxFood;
        s.Global(raised) = Value(s.Global(raised)) + 1;
    }
    return Return(result, 0);
}
