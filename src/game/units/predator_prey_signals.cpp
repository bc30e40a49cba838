#include "game/units/predator_prey_signals.h"

#include <array>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/units/board_queries.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_member.h"
#include "game/units/unit_predicates.h"
#include "game/units/unit_stats.h"
#include "game/utility/logic_helpers.h"
#include "game/utility/random_helpers.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Return;
using kzl::Value;

namespace {

// The relations GetNearestUnitInstance searches by: units the caller would prey on, units that would prey on it.
constexpr int kSearchPrey = 2;
constexpr int kSearchPredators = 4;

// How an ordinary unit singles out the player's animal in a game mode: only while fewer units than the limit
// threaten the player (units of even id always may), with the chance in percent, within the range of its vision
// times the factor.
struct PlayerTargeting {
    int threatLimit;
    int chance;
    double rangeFactor;
    bool rangeRounded;
};
constexpr std::array<PlayerTargeting, 3> kPlayerTargetingByMode = {{
    {5, 50, 1, false},
    {6, 75, 1.5, true},
    {8, 90, 2, false},
}};
// An ordinary unit sees twice as far now and then; a flyer looks for predators no further than this and mostly
// leaves the player's animal to the others.
constexpr int kNormalVisionChance = 85;
constexpr int kFlyerPredatorRange = 256;
constexpr int kFlyerIgnoresPlayerChance = 75;

// The player's needs: the preferred prey objects, and the level of water or food at which it is thirsty or hungry.
constexpr int kExitPortKind = 12;
constexpr int kPondKind = 23;
constexpr int kPowerupKind = objects::ObjPowerup;
constexpr int kNeedLevel = 15;
// The relation of a unit that has the player's animal as its predator and nothing else.
constexpr int kPlayerIsOnlyPredator = 4;
constexpr int kSignalCell = 32;

Value NearestUnit(kzl::Scope& s, const Value& scanned, int relation, const Value& preferred, const Value& range) {
    return kzl::CallScript(s, kzl_Script_GetNearestUnitInstance, scanned, relation, preferred, range);
}

// The object of the first unit, in instance order, that has the player's animal as its only predator; none when
// no unit has.
Value FirstPreyOfPlayer(kzl::Scope& s) {
    Value kind = unit::kNoone;
    WithEach(s, objects::ObjParentUnit, "kzl_Script_GetSignalPlayerPredPrey", [&](kzl::Scope& u) {
        if (kind == unit::kNoone && u.Self(var::_ThePlayerIsMy) == kPlayerIsOnlyPredator) {
            kind = u.Var(builtin_var::object_index);
        }
    });
    return kind;
}

// Whether the predator stands close on both axes, each axis with a bound of its own drawn.
bool PredatorClose(kzl::Scope& s, const Value& predator) {
    const Value dx = fn::abs(s, kzl::TargetVar(predator, builtin_var::x) - s.Var(builtin_var::x));
    if (!(dx <= Value(kSignalCell) * fn::choose(s, 3, 4))) return false;
    const Value dy = fn::abs(s, kzl::TargetVar(predator, builtin_var::y) - s.Var(builtin_var::y));
    return dy <= Value(kSignalCell) * fn::choose(s, 3, 4);
}

}  // namespace

// A unit that singles out the player's animal looks among the player's kind first, within the player range, and
// takes the player's animal at once wherever the wider searches meet it. A predator found leaves the prey signal
// as the caller set it. A flyer looks for prey with its full vision.
TaggedValue& kzl_Script_GetSignalNPCPredPrey(CInstance* self, CInstance* other, TaggedValue& result, int,
                                             TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_GetSignalNPCPredPrey");
    const Value scanned = objects::ObjParentUnit;
    Value playerKind = unit::kNoone;
    Value playerRange = 0;
    const Value player = s.Global(var::PlayerInst);
    const Value threat = kzl::Member(player, var::_PlayerPredCount) +
                         Value::Int64(kzl::Member(player, var::_PlayerEnemyCount).Int64() / 2);
    const Value vision = s.Self(var::_Vision);
    const int64_t mode = Value(s.Global(var::CfgMode)).Int64();
    if (mode >= 0 && mode < static_cast<int64_t>(kPlayerTargetingByMode.size())) {
        const PlayerTargeting& targeting = kPlayerTargetingByMode[static_cast<size_t>(mode)];
        if (threat < targeting.threatLimit || kzl::CallScript(s, kzl_Script_IsEven, s.Var(builtin_var::id))) {
            playerKind = kzl::CallScript(s, kzl_Script_Iff, kzl::CallScript(s, kzl_Script_Chance, targeting.chance),
                                         kzl::TargetVar(player, builtin_var::object_index), unit::kNoone);
            playerRange = vision * targeting.rangeFactor;
            if (targeting.rangeRounded) playerRange = fn::round(s, playerRange);
        }
    }
    Value ownRange = kzl::CallScript(s, kzl_Script_Iff, kzl::CallScript(s, kzl_Script_Chance, kNormalVisionChance),
                                     vision, vision * 2);
    const Value preyRange = ownRange;
    if (unit::HasBit(s.Self(var::_Cat), unit::kFlyer)) {
        ownRange = fn::clamp(s, vision, 0, kFlyerPredatorRange);
        if (kzl::CallScript(s, kzl_Script_Chance, kFlyerIgnoresPlayerChance)) {
            playerKind = unit::kNoone;
            playerRange = 0;
        }
    }
    if (playerKind != unit::kNoone) {
        s.Self(var::_SignalNearPredInst) = NearestUnit(s, playerKind, kSearchPredators, playerKind, playerRange);
    }
    if (s.Self(var::_SignalNearPredInst) == unit::kNoone) {
        s.Self(var::_SignalNearPredInst) = NearestUnit(s, scanned, kSearchPredators, playerKind, ownRange);
    }
    if (s.Self(var::_SignalNearPredInst) == unit::kNoone) {
        if (playerKind != unit::kNoone) {
            s.Self(var::_SignalNearPreyInst) = NearestUnit(s, playerKind, kSearchPrey, playerKind, playerRange);
        }
        if (s.Self(var::_SignalNearPreyInst) == unit::kNoone) {
            s.Self(var::_SignalNearPreyInst) = NearestUnit(s, scanned, kSearchPrey, playerKind, preyRange);
        }
        const Value prey = s.Self(var::_SignalNearPreyInst);
        if (prey != unit::kNoone && kzl::CallScript(s, kzl_Script_GetTooWeakToFight, prey)) {
            s.Self(var::_SignalNearPreyInst) = unit::kNoone;
        }
    }
    return Return(result, 1);
}

// A predator close by on both axes keeps the player's animal from looking for ordinary prey; a preferred prey is
// still looked for, and one found wins over any predator.
TaggedValue& kzl_Script_GetSignalPlayerPredPrey(CInstance* self, CInstance* other, TaggedValue& result, int,
                                                TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_GetSignalPlayerPredPrey");
    const Value scanned = objects::ObjParentUnit;
    const Value predatorRange = Value(kSignalCell) * fn::choose(s, 4, 5);
    s.Self(var::_SignalNearPredInst) = NearestUnit(s, scanned, kSearchPredators, unit::kNoone, predatorRange);
    Value preferred = unit::kNoone;
    Value preyRange = s.Self(var::_Vision);
    const Value viewWidth = s.Global(var::RoomViewWidth);
    if (kzl::CallScript(s, kzl_Script_IsPortalOpen) &&
        fn::abs(s, s.Var(builtin_var::x) - s.Self(var::_PlayerExitX)) < viewWidth) {
        preferred = kExitPortKind;
        preyRange = viewWidth;
    } else if (s.Self(var::_VitalHydration) <= kNeedLevel) {
        preferred = kPondKind;
        preyRange = viewWidth;
    } else if (s.Self(var::_VitalFood) <= kNeedLevel) {
        const Value kind = FirstPreyOfPlayer(s);
        if (kind != unit::kNoone) {
            preferred = kind;
            preyRange = viewWidth;
        }
    } else if (fn::instance_exists(s, kPowerupKind)) {
        preferred = kPowerupKind;
        preyRange = viewWidth;
    }
    const Value predator = s.Self(var::_SignalNearPredInst);
    if (!(predator != unit::kNoone && preferred == unit::kNoone && PredatorClose(s, predator))) {
        s.Self(var::_SignalNearPreyInst) = NearestUnit(s, scanned, kSearchPrey, preferred, preyRange);
        if (s.Self(var::_SignalNearPreyInst) != unit::kNoone) s.Self(var::_SignalNearPredInst) = unit::kNoone;
    }
    if (s.Self(var::_SignalNearPredInst) != unit::kNoone) s.Self(var::_SignalNearPreyInst) = unit::kNoone;
    const bool signalled =
        s.Self(var::_SignalNearPredInst) != unit::kNoone || s.Self(var::_SignalNearPreyInst) != unit::kNoone;
    return Return(result, signalled ? 1 : 0);
}

TaggedValue& kzl_Script_script513(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_script513");
    return Return(result, 0);
}

TaggedValue& kzl_Script_script517(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_script517");
    return Return(result, 0);
}
