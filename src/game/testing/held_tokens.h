// For tests of the code that chooses which inventory token to use: tokens made ready for a use (two uses left, no
// timer of their own, out of their cool-down) and the kinds of those that a use attempt has since reached (their
// cool-down started), in room order. A use makes a sparkle, so the object table must reach object 129; with sound
// off (CfgSound 0) it plays nothing.
#pragma once

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/game_code.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/hud/inventory_tokens.h"
#include "game/legacy/object_depths.h"
#include "game_asset_indices.h"
#include "world/room.h"

namespace game_testing {

inline void MakeUsableToken(CInstance* token, double kind) {
    const std::pair<var::Slot, double> values[] = {
        {var::_TokenIndex, kind},         {var::_TokenSpec, 42 + kind}, {var::_TokenCount, 2},
        {var::_TokenDuration, 0},         {var::_TokenColor, -4},       {var::_TokenConsumeEnable, 1},
        {var::_TokenTimeout, 10},
    };
    for (const auto& [slot, value] : values) kzl::Slot(token, slot) = value;
}

inline std::vector<double> UsedTokenKinds() {
    std::vector<double> kinds;
    for (CInstance* i = CurrentRoom->activeInstances.first; i != nullptr; i = i->next) {
        if (i->objectIndex != objects::ObjInvToken || !Instance_IsActive(i)) continue;
        if (kzl::Value(kzl::Slot(i, var::_TokenConsumeEnable)) == 0) {
            kinds.push_back(kzl::Value(kzl::Slot(i, var::_TokenIndex)).Real());
        }
    }
    return kinds;
}

// Every token out of its cool-down again.
inline void ReadyAllTokens() {
    for (CInstance* i = CurrentRoom->activeInstances.first; i != nullptr; i = i->next) {
        if (i->objectIndex == objects::ObjInvToken) kzl::Slot(i, var::_TokenConsumeEnable) = 1;
    }
}

// A power-up as the species give it: spec (its icon sprite), kind, run length, colour.
struct TakenPowerup {
    double spec, kind, duration, colour;
};

// A power-up unit made on the board and collected at once, as the units' shared pick-up event collects it; answers
// whether the unit is gone.
inline bool TakePowerup(CInstance* controller, const TakenPowerup& p) {
    kzl::Scope s(controller, controller, "test");
    const kzl::Value id = kzl::CallScript(s, kzl_Script_instance_create, 320, 320, objects::ObjPowerup);
    CInstance* unit = Instance_FindById(Value_GetInt32(id.Raw()));
    EXPECT_NE(unit, nullptr);
    if (unit == nullptr) return false;
    kzl::Scope u(unit, unit, "test");
    kzl::CallScript(u, kzl_Script_InventoryAddToken, p.spec, p.kind, p.duration, p.colour);
    return !fn::instance_exists(s, id);
}

}  // namespace game_testing
