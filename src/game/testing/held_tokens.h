// For tests of the code that chooses which inventory token to use: tokens made ready for a use (two uses left, no
// timer of their own, out of their cool-down) and the kinds of those that a use attempt has since reached (their
// cool-down started), in room order. A use makes a sparkle, so the object table must reach object 129; with sound
// off (CfgSound 0) it plays nothing.
#pragma once

#include <utility>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_variables.h"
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

}  // namespace game_testing
