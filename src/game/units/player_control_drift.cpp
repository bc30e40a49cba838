#include "core/game_code.h"
#include "game/game_variables.h"
#include "game/units/player_control.h"
#include "game/units/unit_member.h"
#include "game/units/unit_predicates.h"
#include "game/units/unit_processes.h"
#include "game/utility/random_helpers.h"

using kzl::Return;
using kzl::Value;

namespace {

constexpr int kDriftNone = 0;
constexpr int kDriftRight = 1;
constexpr int kDriftLeft = 2;
// Within this many pixels of the stage's side a drift towards it turns round.
constexpr int kDriftMargin = 96;
// Once the exit is open, the share of calls that drift straight at it.
constexpr int kExitPull = 85;

// The drift holds for this many whole seconds, chosen at random.
void HoldDrift(kzl::Scope& s, int fewest, int most) {
    const Value now = s.Var(builtin_var::current_time);
    s.Self(var::_PlayerExitCountDown) = now + Value(1000) * kzl::CallScript(s, kzl_Script_IR, fewest, most);
}

}  // namespace

// The time gate reads the player's countdown while the holds below set the running unit's own: for the player's
// animal a drift holds 1 to 3 seconds, 5 to 7 after turning at a side, and other units follow the player's gate.
TaggedValue& kzl_Script_GetPlayerDrift(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_GetPlayerDrift");
    if (s.Global(var::LevelMaxSections) == 1) {
        s.Self(var::_PlayerExitDir) = kDriftNone;
        return Return(result, kDriftNone);
    }
    const Value player = s.Global(var::PlayerInst);
    const Value x = s.Var(builtin_var::x);
    const int dir = x - kzl::Member(player, var::_PlayerExitX) > 0 ? kDriftLeft : kDriftRight;
    if (s.Self(var::_PlayerExitDir) == kDriftNone) s.Self(var::_PlayerExitDir) = dir;
    if (kzl::CallScript(s, kzl_Script_IsPortalOpen) &&
        s.Global(var::LevelExitKeysCount) >= s.Global(var::LevelExitKeysRequired) &&
        kzl::CallScript(s, kzl_Script_Chance, kExitPull)) {
        kzl::CallScript(s, kzl_Script_SetChaseProcess, 0);
        s.Self(var::_PlayerExitDir) = dir;
        return Return(result, dir);
    }
    if (!(s.Var(builtin_var::current_time) > kzl::Member(player, var::_PlayerExitCountDown))) return Return(result, s.Self(var::_PlayerExitDir));
    const Value drift = s.Self(var::_PlayerExitDir);
    if (drift == kDriftLeft && !(x > Value(s.Global(var::StageLeft)) + kDriftMargin)) {
        HoldDrift(s, 5, 7);
        s.Self(var::_PlayerExitDir) = kDriftRight;
        return Return(result, kDriftRight);
    }
    if (drift == kDriftRight && !(x < Value(s.Global(var::StageRight)) - kDriftMargin)) {
        HoldDrift(s, 5, 7);
        s.Self(var::_PlayerExitDir) = kDriftLeft;
        return Return(result, kDriftLeft);
    }
    HoldDrift(s, 1, 3);
    return Return(result, drift);
}
