/*
 * Turns points into a rounded gain and carries it through the player's level score, the shown
 * total and the stored records. The work runs inside the instance held in PlayerInst, so self
 * there is that instance and not the caller. The new level score is stored before the calls that
 * pass it on, since they read it back from the instance. A won level then hands that score to the
 * second script, which keeps the lifetime sum in range.
 */
#include "game/units/player_score.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/shell/level_access.h"
#include "game/utility/with_each.h"
#include "game/units/unit_creation.h"
#include "game/utility/sound_channels.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Value;

namespace {

constexpr double kMostScore = 99999999;
constexpr double kMostTotalShown = 2147000000;
// Heard when the level score reaches the required score.
constexpr int kRequiredScoreSound = sounds::snd_31_exit_score_requirement_r;

}  // namespace

// The points scale by 1000 over the required score while the crossing compares with the requirement itself: both
// read the same global. A requirement of 0 leaves everything as it is.
TaggedValue& kzl_Script_UpdatePlayerScore(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args) {
    constexpr const char* kName = "kzl_Script_UpdatePlayerScore";
    kzl::Scope s(self, other, kName);
    const Value points = Argument(argc, args, 0);
    const Value levelWon = Argument(argc, args, 1);
    WithEach(s, s.Global(var::PlayerInst), kName, [&](kzl::Scope& p) {
        const Value required = p.Global(var::LevelExitScoreRequired);
        if (required == 0) return;
        // With 400 required, 1 point gives 2.5 and a gain of 2, while 3 points give 7.5 and a gain
        // of 8: halves go to the even number.
        const Value gain = fn::round(p, points * 1000 / required);
        if (gain != 0) kzl::CallScript(p, kzl_Script_SpawnBonus, 0, 0, 0, gain);
        const Value score = p.Self(var::_PlayerScore);
        const Value next = fn::clamp(p, score + gain, 0, kMostScore);
        if (score < required && next >= required) kzl::CallScript(p, kzl_Script_PlaySoundHi, kRequiredScoreSound, 0, 1);
        p.Self(var::_PlayerScore) = next;
        // Adds the full gain even where the level score was cut off at its limit.
        p.Global(var::TotPointsTemp) = fn::clamp(p, Value(p.Global(var::TotPointsTemp)) + gain, 0, kMostTotalShown);
        // Passes the whole level score, not this call's gain, so each call with levelWon set adds
        // it again.
        if (levelWon) kzl::CallScript(p, kzl_Script_UpdatePlayerTotalPoints, p.Self(var::_PlayerScore));
        kzl::CallScript(p, kzl_Script_MainSetGameLevelAccess, p.Global(var::CfgDoruzuIndex), p.Global(var::CfgLevel),
                        p.Self(var::_PlayerScore));
        if (levelWon) kzl::CallScript(p, kzl_Script_MainSetHighScore, p.Global(var::CfgDoruzuIndex));
    });
    return result;
}

TaggedValue& kzl_Script_UpdatePlayerTotalPoints(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_UpdatePlayerTotalPoints");
    s.Global(var::CfgTotPoints) = Value(s.Global(var::CfgTotPoints)) + Argument(argc, args, 0);
    s.Global(var::CfgTotPoints) = fn::clamp(s, s.Global(var::CfgTotPoints), 0, kMostScore);
    return result;
}
