/*
 * Spends an inventory token on behalf of the player's animal when its vitals or the units around
 * it call for one. The entry script visits the inventory tokens and asks Needed about each, with
 * the token as self and the animal read from the global player instance. The first token that
 * qualifies is consumed, and a flag shared by the visits holds back the rest.
 */
#include "game/units/powerup_triggers.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/hud/inventory_tokens.h"
#include "game/units/unit_member.h"
#include "game/units/unit_predicates.h"
#include "game/utility/random_helpers.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr int kInventoryToken = objects::ObjInvToken;
// Vitals at or below this make every kind that watches them useful.
constexpr int kLowVitals = 12;

// A vital token's rule: the vital at or below 12 times IR(1, 1.2), a whole draw between the bounds, so always 1.
bool VitalLow(kzl::Scope& s, const Value& player, var::Slot vital) {
    return kzl::Member(player, vital) <= Value(kLowVitals) * kzl::CallScript(s, kzl_Script_IR, 1, 1.2);
}

// The rule of the token's kind, run as the token.
bool Needed(kzl::Scope& token, bool enabled) {
    const Value player = token.Global(var::PlayerInst);
    const Value kind = token.Self(var::_TokenIndex);
    // Asked before the kind is looked at, so this script also runs for kinds 0 to 2, whose rules
    // ignore its answer.
    const bool low = static_cast<bool>(kzl::CallScript(token, kzl_Script_IsLowVitals, player, kLowVitals));
    if (kind == 0) return VitalLow(token, player, var::_VitalHealth);
    if (kind == 1) return VitalLow(token, player, var::_VitalFood);
    if (kind == 2) return VitalLow(token, player, var::_VitalHydration);
    // The range test must come before the array read, because the kind itself is the index. With
    // counts {0, 0, 0, 2} a token of kind 3 is refused while one of kind 4 goes on to its rule.
    if (!enabled || kind < 3 || kind > 7 ||
        kzl::Element(kzl::Member(player, var::_PlayerPowerupCountArr), Value_GetInt32(kind.Raw())) != 0) {
        return false;
    }
    const Value health = kzl::Member(player, var::_VitalHealth);
    const Value predators = kzl::Member(player, var::_PlayerPredCount);
    // Health bounds include their value and predator bounds do not: kind 3 qualifies at health 20
    // or among 4 predators, but not at health 21 among 3.
    if (kind == 3) return health <= 20 || predators > 3;
    if (kind == 4) return health <= 30 || predators > 3;
    if (kind == 5) return low || predators > 4 || kzl::Member(player, var::_PlayerPreyCount) > 7;
    if (kind == 6) return low || predators > 4;
    return low || predators > 3;
}

}  // namespace

TaggedValue& kzl_Script_UnitStepPlayerPowerupTrig(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                  TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_UnitStepPlayerPowerupTrig");
    const bool enabled = static_cast<bool>(fn::clamp(s, Argument(argc, args, 0), 0, 1));
    bool used = false;
    WithEach(s, kInventoryToken, "kzl_Script_UnitStepPlayerPowerupTrig", [&](kzl::Scope& token) {
        // Returning ends only this token's visit, so the flag has to stop later tokens; tested
        // first, it also spares them the rule scripts.
        if (used || !Needed(token, enabled)) return;
        used = true;
        kzl::CallScript(token, kzl_Script_InventoryConsumeToken, Value(token.Self(var::_TokenIndex)));
    });
    return Return(result, 0);
}
