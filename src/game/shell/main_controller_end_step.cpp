#include "game/shell/main_controller_end_step.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/levels/level_cleanup.h"
#include "game/menus/room_navigation.h"
#include "game/shell/config_file.h"
#include "game/shell/game_log.h"
#include "game/shell/player_settings.h"
#include "game/units/board_view.h"
#include "game/units/player_score.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_member.h"
#include "game/units/unit_predicates.h"
#include "game/units/unit_state_machine.h"
#include "game/units/vitals.h"
#include "game/utility/sound_channels.h"
#include "game/utility/time_helpers.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Return;
using kzl::Value;

namespace {

constexpr const char* kEndCheck = "kzl_Script_MainStepEndCheckGame";

// The player's passage out of the level (_PlayerTransition).
constexpr int kPlaying = 0;
constexpr int kDying = 1;
constexpr int kComplete = 2;
constexpr int kLost = 4;
constexpr int kWon = 8;

constexpr int kGameDone = 4;           // GState DONE
constexpr double kLowVital = 0.999;    // a vital at or below this has run out
constexpr int kDepthBehind = 32;       // how much further back a dying animal is drawn
constexpr int kDyingStallMsec = 25;
constexpr int kDyingSound = sounds::snd_11_player_dying;
constexpr int kDyingSoundHoldOff = 2000;
constexpr int kClosingSound = sounds::snd_25_level_complete_closing_s;
constexpr int kSequenceSeconds = 5;    // the dying and closing sequences, on the player's alarm 11
constexpr int kSequenceAlarm = 11;
constexpr int kQAAlarm = 1;            // the controller's alarm of the QA run's automatic levels
constexpr int kLastLevel = 49;

Value SequenceSteps(kzl::Scope& s) { return s.Var(builtin_var::room_speed) * kSequenceSeconds; }

// The dying sequence, as the player: drawn further back, every sound cut for the dying sound, the alarm that ends
// the sequence armed and the pointer markers taken away.
void StartDying(kzl::Scope& p) {
    p.Self(var::_PlayerIsDoomed) = 1;
    p.SetVar(builtin_var::depth, p.Var(builtin_var::depth) + kDepthBehind);
    fn::audio_stop_all(p);
    kzl::CallScript(p, kzl_Script_TimeDelayMsec, kDyingStallMsec);
    kzl::CallScript(p, kzl_Script_PlaySoundHi, kDyingSound, kDyingSoundHoldOff, 1);
    p.SetVar(builtin_var::alarm, SequenceSteps(p), kSequenceAlarm);
    kzl::CallScript(p, kzl_Script_SetAnimatedTrackTarget, 0, 0, 0);
    kzl::CallScript(p, kzl_Script_SetAnimatedUnitTarget, 0, unit::kNoone);
    p.Self(var::_PlayerTransition) = kDying;
}

// A dying animal stays where it stood before this step, asleep and still.
void KeepDying(kzl::Scope& p) {
    p.SetVar(builtin_var::x, p.Var(builtin_var::xprevious));
    p.SetVar(builtin_var::y, p.Var(builtin_var::yprevious));
    kzl::CallScript(p, kzl_Script_SetUState, unit::kSleep);
    p.Self(var::_VitalHealth) = 0;
    p.Self(var::_VitalStamina) = 0;
    p.Self(var::_ImageSpeed) = 0;
}

// The closing sequence of a completed level starts once: while its alarm runs, nothing happens here.
void StartClosing(kzl::Scope& p) {
    if (p.Var(builtin_var::alarm, kSequenceAlarm) != -1) return;
    fn::audio_stop_all(p);
    kzl::CallScript(p, kzl_Script_PlaySoundHi, kClosingSound, 0, 1);
    p.SetVar(builtin_var::alarm, SequenceSteps(p), kSequenceAlarm);
    p.Global(var::GState) = kGameDone;
}

void LevelLost(kzl::Scope& s) {
    s.Global(var::GState) = kGameDone;
    kzl::CallScript(s, kzl_Script_MainSetStats);
    kzl::CallScript(s, kzl_Script_MainCfgUpdate, 1, 1);
    kzl::CallScript(s, kzl_Script_CleanupLevel);
    if (Value(s.Global(var::TestQAAllUnits))) {
        kzl::CallScript(s, kzl_Script_MainSetDoruzuIndex,
                        fn::irandom(s, Value(s.Global(var::MaxDoruzusSel)) - 1));
    }
    kzl::CallScript(s, kzl_Script_RoomGoto, rooms::RoomLost);
}

// The last level shows the all-levels-complete screen, and so does the one before it: the level is advanced (and
// clamped to the last) before the bound is tested.
void LevelWon(kzl::Scope& s) {
    kzl::CallScript(s, kzl_Script_MainSetStats);
    kzl::CallScript(s, kzl_Script_UpdatePlayerScore, 0, 1);
    s.Global(var::CfgStatFullSessionCount) = Value(s.Global(var::CfgStatFullSessionCount)) + 1;
    kzl::CallScript(s, kzl_Script_MainCfgUpdate, 1, 1);
    kzl::CallScript(s, kzl_Script_MainSetGameLevel, Value(s.Global(var::CfgLevel)) + 1);
    kzl::CallScript(s, kzl_Script_CleanupLevel);
    const int room = s.Global(var::CfgLevel) < kLastLevel ? rooms::RoomNextLevel : rooms::RoomWon;
    kzl::CallScript(s, kzl_Script_RoomGoto, room);
}

}  // namespace

TaggedValue& kzl_Script_MainSetStats(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_MainSetStats");
    s.Global(var::CfgStatTotalGameTime) = Value(s.Global(var::CfgStatTotalGameTime)) + s.Global(var::CfgStatTimeSeconds);
    s.Global(var::CfgStatTimeSeconds) = 0;
    return Return(result, 0);
}

// While the animal plays with every vital above the low mark, the check ends at the vitals test: nothing below it
// runs, the diagnostics included. A sequence started in this step is handled in the same step.
TaggedValue& kzl_Script_MainStepEndCheckGame(CInstance* self, CInstance* other, TaggedValue& result, int,
                                             TaggedValue**) {
    kzl::Scope s(self, other, kEndCheck);
    Return(result, 0);
    const Value player = s.Global(var::PlayerInst);
    if (!fn::instance_exists(s, player)) return result;
    if (s.Global(var::TestQATimeout) > 0 && kzl::CallScript(s, kzl_Script_AlarmExpired, kQAAlarm)) {
        WithEach(s, player, kEndCheck, [](kzl::Scope& p) {
            p.Self(var::_PlayerTransition) = kComplete;
            kzl::CallScript(p, kzl_Script_SetUnitHealth, 0);
        });
        s.SetVar(builtin_var::alarm, s.Global(var::TestQATimeout), kQAAlarm);
    }
    bool playing = false;
    WithEach(s, player, kEndCheck, [&](kzl::Scope& p) {
        if (Value(p.Self(var::_PlayerTransition)) != kPlaying) return;
        if (!kzl::CallScript(p, kzl_Script_IsLowVitals, p.Var(builtin_var::id), kLowVital)) {
            playing = true;
            return;
        }
        StartDying(p);
    });
    if (playing) return result;
    switch (kzl::Member(player, var::_PlayerTransition).Int64()) {
        case kDying:
            WithEach(s, player, kEndCheck, KeepDying);
            break;
        case kLost:
            LevelLost(s);
            break;
        case kComplete:
            WithEach(s, player, kEndCheck, StartClosing);
            break;
        case kWon:
            LevelWon(s);
            break;
        default:
            if (Value(s.Global(var::Diagn))) {
                kzl::CallScript(s, kzl_Script_ELog, "Diagnostics: PLayer Transition not found");
            }
    }
    return result;
}

void kzl_Object_ObjMain_Step_2(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjMain_Step_2");
    kzl::CallScript(s, kzl_Script_MainStepEndCheckGame);
}
