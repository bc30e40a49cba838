#include "game/units/random_move_targets.h"

#include <cstdint>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/hud/state_names.h"
#include "game/legacy/legacy_views.h"
#include "game/levels/board_grid.h"
#include "game/pathfinding/path_finder_grid.h"
#include "game/shell/game_log.h"
#include "game/units/move_weights.h"
#include "game/units/player_control.h"
#include "game/units/unit_codes.h"
#include "game/utility/random_helpers.h"
#include "game/utility/text_helpers.h"
#include "game/utility/view_geometry.h"

using kzl::Return;
using kzl::Value;

namespace {

constexpr int kWanderAttempts = 3;
// A unit this close to a side of the view only draws the patterns that lead away from it.
constexpr int kWanderEdgeMargin = 64;
constexpr int kLastPattern = 13;
constexpr int kFleePattern = 12;
constexpr int kPreyPattern = 13;
// Percent chances: of turning to a predator or prey in sight, of turning about on the spot, of the pull home.
constexpr int kSensedPatternChance = 50;
constexpr int kTurnAboutChance = 35;
constexpr int kStartColumnPullChance = 90;
// _NPCRadius that switches the pull to the start column off.
constexpr double kRoamsFreely = 2147000000;
// The player's drift sides.
constexpr int kWanderDriftRight = 1;
constexpr int kWanderDriftLeft = 2;
// Property code of the view's width in the legacy view reader.
constexpr int kWanderViewWidth = 2;

// One attempt's box and reaches: the box reaches the vision every way, one cell inside the view across and within
// the stage's rows below the view's top; rx and ry are whole cells.
struct WanderBox {
    Value rx, ry;
    Value x1, x2, y1, y2;
    Value cx, cy;
};

Value WholeHalf(const Value& n) { return Value::Int64(n.Int64() / 2); }

WanderBox DrawWanderBox(kzl::Scope& s) {
    WanderBox b;
    b.rx = fn::choose(s, 1, 2, 3) * unit::kCell;
    b.ry = fn::choose(s, 1, 2) * unit::kCell;
    const Value x = s.Var(builtin_var::x);
    const Value y = s.Var(builtin_var::y);
    const Value vision = s.Self(var::_Vision);
    const Value left = kzl::CallScript(s, kzl_Script_VX, unit::kCell);
    const Value right = kzl::CallScript(s, kzl_Script_VXW, -unit::kCell);
    const Value top = kzl::CallScript(s, kzl_Script_VY, Value(s.Global(var::StageTop)) + unit::kCell);
    const Value bottom = kzl::CallScript(s, kzl_Script_VY, Value(s.Global(var::StageBottom)) - unit::kCell);
    b.x1 = fn::clamp(s, x - vision, left, right);
    b.x2 = fn::clamp(s, x + vision, left, right);
    b.y1 = fn::clamp(s, y - vision, top, bottom);
    b.y2 = fn::clamp(s, y + vision, top, bottom);
    b.cx = WholeHalf(b.x1 + b.x2);
    b.cy = WholeHalf(b.y1 + b.y2);
    return b;
}

// The pattern of this attempt: any of the fourteen, biased toward the player's drift side, away from a view edge
// the unit is near, or, half of the time, to flee a predator or chase a prey in sight.
Value DrawPattern(kzl::Scope& s) {
    Value pattern = kzl::CallScript(s, kzl_Script_IR, 0, kLastPattern);
    const Value x = s.Var(builtin_var::x);
    if (s.Self(var::_UnitType) == unit::kPlayerKind) {
        const Value drift = kzl::CallScript(s, kzl_Script_GetPlayerDrift);
        if (drift == kWanderDriftRight) {
            pattern = fn::choose(s, 0, 4, 2);
        } else if (drift == kWanderDriftLeft) {
            pattern = fn::choose(s, 1, 5, 3);
        }
    } else if (x <= kzl::CallScript(s, kzl_Script_VX, kWanderEdgeMargin)) {
        pattern = fn::choose(s, 0, 4, 2, 6);
    } else if (x >= kzl::CallScript(s, kzl_Script_VXW, -kWanderEdgeMargin)) {
        pattern = fn::choose(s, 1, 5, 3, 6);
    } else if (kzl::CallScript(s, kzl_Script_Chance, kSensedPatternChance)) {
        if (fn::instance_exists(s, s.Self(var::_SignalNearPredInst))) {
            pattern = kFleePattern;
        } else if (fn::instance_exists(s, s.Self(var::_SignalNearPreyInst))) {
            pattern = kPreyPattern;
        }
    }
    return pattern;
}

void SetWanderTarget(kzl::Scope& s, const Value& x, const Value& y) {
    s.Self(var::_SignalTargX) = x;
    s.Self(var::_SignalTargY) = y;
}

// The unit's text for its error lines: tag and id, state, position.
Value WanderDiagnosis(kzl::Scope& s) {
    return Value("@MoveRandom() ") + kzl::CallScript(s, kzl_Script_IdToStr, s.Var(builtin_var::id)) + "State:" +
           kzl::CallScript(s, kzl_Script_UStateToStr, s.Self(var::_UState)) + "," +
           kzl::CallScript(s, kzl_Script_VectToStr, s.Var(builtin_var::x), s.Var(builtin_var::y)) + " ";
}

// Sets the pattern's target; patterns 12 and 13 set none without a predator or a prey in sight.
void PatternTarget(kzl::Scope& s, const WanderBox& b, const Value& pattern) {
    const Value x = s.Var(builtin_var::x);
    const Value y = s.Var(builtin_var::y);
    switch (pattern.Int64()) {
        case 0: SetWanderTarget(s, b.x2 - b.rx, b.y1 + b.ry); break;
        case 1: SetWanderTarget(s, b.x1 + b.rx, b.y1 + b.ry); break;
        case 2: SetWanderTarget(s, b.x2 - b.rx, b.y2 - b.ry); break;
        case 3: SetWanderTarget(s, b.x1 + b.rx, b.y2 - b.ry); break;
        case 4: SetWanderTarget(s, b.x2 - b.rx, b.cy - b.ry); break;
        case 5: SetWanderTarget(s, b.x1 + b.rx, b.cy + b.ry); break;
        case 6: {
            const Value tx = b.cx + fn::choose(s, -2, -1, 0, 1, 2);
            SetWanderTarget(s, tx, b.cy + fn::choose(s, -2, -1, 0, 1, 2));
            break;
        }
        case 7: {
            const Value tx = x > b.cx ? x + fn::choose(s, -6, -7, -8, -9) * unit::kCell
                                      : x + fn::choose(s, 6, 7, 8, 9) * unit::kCell;
            const Value ty = y > b.cy ? y + fn::choose(s, 0, 0, -1) * unit::kCell
                                      : y + fn::choose(s, 0, 0, 1) * unit::kCell;
            SetWanderTarget(s, tx, ty);
            break;
        }
        case 8: SetWanderTarget(s, x, fn::choose(s, b.y1 + b.ry, b.y2 - b.ry)); break;
        case 9:
        case 10: {
            // The stage's top is added twice, as the game has it; the box clamp below holds the result.
            const Value width = kzl::CallScript(s, kzl_Script___view_get, kWanderViewWidth, 0);
            const Value tx =
                kzl::CallScript(s, kzl_Script_VX, 0) + kzl::CallScript(s, kzl_Script_IR, unit::kCell, width);
            const Value top = s.Global(var::StageTop);
            SetWanderTarget(s, tx,
                            kzl::CallScript(s, kzl_Script_VY, 0) + top +
                                kzl::CallScript(s, kzl_Script_IR, top, b.y2 - b.y1));
            break;
        }
        case 11:
            SetWanderTarget(s, x, y);
            if (kzl::CallScript(s, kzl_Script_Chance, kTurnAboutChance)) {
                s.Self(var::_ImageXFlip) = Value(0) - s.Self(var::_ImageXFlip);
            }
            break;
        case 12: {
            const Value predator = s.Self(var::_SignalNearPredInst);
            if (!fn::instance_exists(s, predator)) break;
            const Value tx = kzl::TargetVar(predator, builtin_var::x) < b.cx ? b.x2 - b.rx : b.x1 + b.rx;
            const Value middle = b.cy + b.ry * fn::choose(s, -1, 0, 1);
            SetWanderTarget(s, tx, fn::choose(s, b.y1 + b.ry, middle, b.y2 - b.ry));
            break;
        }
        case 13: {
            const Value prey = s.Self(var::_SignalNearPreyInst);
            if (!fn::instance_exists(s, prey)) break;
            SetWanderTarget(s, kzl::TargetVar(prey, builtin_var::x), kzl::TargetVar(prey, builtin_var::y));
            break;
        }
        default:
            kzl::CallScript(s, kzl_Script_ELog, WanderDiagnosis(s) + "DIAGN: Invalid Random case RND:", pattern);
            break;
    }
}

// A roaming unit farther from its start column than its radius is, nine times in ten, sent back there (held 0 to 2
// cells inside the view) on its own row; never while threatened or chasing, and never the player's animal.
void PullToStartColumn(kzl::Scope& s) {
    const Value radius = s.Self(var::_NPCRadius);
    if (Value(s.Self(var::_SignalThreatRecently)) || Value(s.Self(var::_SignalChaseRecently)) ||
        s.Self(var::_UnitType) == unit::kPlayerKind || radius == kRoamsFreely ||
        !(fn::abs(s, s.Var(builtin_var::x) - s.Var(builtin_var::xstart)) > radius) ||
        !kzl::CallScript(s, kzl_Script_Chance, kStartColumnPullChance)) {
        return;
    }
    const Value k = fn::choose(s, 0, 1, 2) * unit::kCell;
    SetWanderTarget(s,
                    fn::clamp(s, s.Var(builtin_var::xstart), kzl::CallScript(s, kzl_Script_VX, k),
                              kzl::CallScript(s, kzl_Script_VXW, Value(0) - k)),
                    s.Var(builtin_var::y));
}

// The target held in the box and snapped; taken when its cell of the block grid is on the board and free.
bool SettleWanderTarget(kzl::Scope& s, const WanderBox& b) {
    const Value tx = fn::clamp(s, s.Self(var::_SignalTargX), b.x1, b.x2);
    const Value ty = fn::clamp(s, s.Self(var::_SignalTargY), b.y1, b.y2);
    SetWanderTarget(s, kzl::CallScript(s, kzl_Script_SnapTileViewX, tx),
                    kzl::CallScript(s, kzl_Script_SnapTileViewY, ty));
    const Value gx = kzl::CallScript(s, kzl_Script_GetGridXY, 0, s.Self(var::_SignalTargX));
    const Value gy = kzl::CallScript(s, kzl_Script_GetGridXY, 0, s.Self(var::_SignalTargY));
    const Value board = s.Global(var::BlockGrid);
    return static_cast<bool>(kzl::CallScript(s, kzl_Script_path_finder_grid_in_bounds, board, gx, gy)) &&
           fn::ds_grid_get(s, board, gx, gy) == move_weights::kBlockFree;
}

}  // namespace

TaggedValue& kzl_Script_UnitStepNPCMoveRandom(CInstance* self, CInstance* other, TaggedValue& result, int,
                                              TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_UnitStepNPCMoveRandom");
    for (int attempt = 0; attempt < kWanderAttempts; ++attempt) {
        SetWanderTarget(s, unit::kNotSet, unit::kNotSet);
        const WanderBox box = DrawWanderBox(s);
        PatternTarget(s, box, DrawPattern(s));
        if (Value(s.Self(var::_SignalTargX)) == unit::kNotSet || Value(s.Self(var::_SignalTargY)) == unit::kNotSet) {
            continue;
        }
        PullToStartColumn(s);
        if (SettleWanderTarget(s, box)) return Return(result, 0);
    }
    SetWanderTarget(s, s.Var(builtin_var::x), s.Var(builtin_var::y));
    return Return(result, 0);
}
