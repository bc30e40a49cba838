#include "game/shell/main_controller_begin_step.h"

#include <array>
#include <cstdint>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/levels/active_region.h"
#include "game/shell/canvas_window.h"
#include "game/shell/game_log.h"
#include "game/shell/universal_input.h"
#include "game/units/unit_member.h"
#include "game/utility/logic_helpers.h"
#include "game/utility/sound_channels.h"
#include "game/utility/time_helpers.h"
#include "game/widgets/virtual_joystick.h"
#include "game_asset_indices.h"

using kzl::Return;
using kzl::Value;

namespace {

constexpr int kOsWindows = 0;
constexpr int kOsWin8Native = 9;
constexpr int kAnyKey = 1;
constexpr int64_t kPlayingBit = 1;
constexpr int64_t kLevelOverState = 4;
constexpr int kNumLockSeconds = 5;
constexpr int kSecondsPerMinute = 60;
constexpr int kGroupLoaded = 100;  // load progress of a finished audio group
constexpr int kLoopMusic = 1;

// The audio groups to load, in loading order: the title's group first, the level music's third.
constexpr std::array kAudioGroups = {1, 3, 4, 2};
constexpr int kTitleGroupEntry = 0;
constexpr int kLevelGroupEntry = 2;

// A flag as the game keeps it: the real 1 or 0.
Value AsFlag(bool on) { return Value(on ? 1 : 0); }

Value StepMod(kzl::Scope& s, const Value& a, const Value& b) {
    return kzl::CallScript(s, kzl_Script_GetMod, a, b);
}

// While a keyboard is known, num lock is put off every five seconds on the systems that ask for it (the runner
// keeps the flag for the game; the user's keyboard is left alone); until then, a held key shows one is there.
void WatchKeyboard(kzl::Scope& s, const Value& roomSpeed) {
    if (Value(s.Global(var::MachineKeyboardPresent))) {
        const Value os = s.Var(builtin_var::os_type);
        if ((os == kOsWindows || os == kOsWin8Native) &&
            StepMod(s, s.Global(var::HeartBeat), roomSpeed * kNumLockSeconds) == 0 && fn::keyboard_get_numlock(s)) {
            fn::keyboard_set_numlock(s, 0);
        }
        return;
    }
    s.Global(var::MachineKeyboardPresent) = AsFlag(static_cast<bool>(fn::keyboard_check(s, kAnyKey)));
    if (Value(s.Global(var::MachineKeyboardPresent))) kzl::CallScript(s, kzl_Script_ILog, "Keyboard is Present");
}

// The step counter of play and the flags of its offsets in each second (0, a third, two thirds) and minute.
void CountPlayStep(kzl::Scope& s, const Value& roomSpeed) {
    s.Global(var::RoomHeartBeat) = s.Global(var::RoomHeartBeat) + 1;
    const Value m = StepMod(s, s.Global(var::RoomHeartBeat), roomSpeed);
    s.Global(var::OneSecondTask1) = AsFlag(m == 0);
    s.Global(var::OneSecondTask2) = AsFlag(m == Value(static_cast<double>(roomSpeed.Int64() / 3)));
    s.Global(var::OneSecondTask3) = AsFlag(m == Value(static_cast<double>((roomSpeed * 2).Int64() / 3)));
    const Value minute = StepMod(s, s.Global(var::RoomHeartBeat), roomSpeed * kSecondsPerMinute);
    s.Global(var::OneMinuteTask) = AsFlag(minute == 0);
    if (Value(s.Global(var::OneSecondTask1))) {
        s.Global(var::CfgStatTimeSeconds) = s.Global(var::CfgStatTimeSeconds) + 1;
    }
}

struct GroupsReady {
    bool title = false;
    bool level = false;
};

// Until every group is in, each group still at progress 0 is asked to load (again); loading is over when the last
// entry reports it is done.
GroupsReady LoadAudioGroups(kzl::Scope& s) {
    GroupsReady ready;
    if (Value(s.Global(var::AudioGroupsLoaded))) return {true, true};
    s.Global(var::MusIndex) = 0;
    for (size_t i = 0; i < kAudioGroups.size(); ++i) {
        s.Self(var::_AudioGArr).SetElement(static_cast<int32_t>(i), kAudioGroups[i]);
    }
    const Value groups = s.Self(var::_AudioGArr);
    const Value count = fn::array_length_1d(s, groups);
    for (int i = 0; Value(i) < count; ++i) {
        const Value group = kzl::Element(groups, i);
        const Value progress = fn::audio_group_load_progress(s, group);
        if (progress < kGroupLoaded) {
            if (progress == 0) {
                if (i == 0) {
                    kzl::CallScript(s, kzl_Script_ILog, Value("Audio Load: Started Loading Groups. Room: ") +
                                                            fn::room_get_name(s, s.Var(builtin_var::room)));
                }
                fn::audio_group_load(s, group);
            }
            continue;
        }
        if (i == kTitleGroupEntry) ready.title = true;
        if (i == kLevelGroupEntry) ready.level = true;
        if (Value(i) == count - 1) {
            kzl::CallScript(s, kzl_Script_ILog, Value("Audio Load: Finished Loading Groups. Room: ") +
                                                    fn::room_get_name(s, s.Var(builtin_var::room)));
            s.Global(var::AudioGroupsLoaded) = 1;
        }
    }
    return ready;
}

// The level's track plays while the level runs and the player's animal lives; the whole play-list is used.
bool LevelMusicWanted(kzl::Scope& s, bool levelGroupReady) {
    if (!levelGroupReady || Value(s.Global(var::GState)).Int64() == kLevelOverState) return false;
    const Value player = s.Global(var::PlayerInst);
    return static_cast<bool>(fn::instance_exists(s, player)) && kzl::Member(player, var::_VitalHealth) > 1 &&
           fn::array_length_1d(s, s.Global(var::MusPlayArr)) > s.Global(var::MusIndex);
}

// The music of the current room, when the room has one and it is not playing already.
void PlayRoomMusic(kzl::Scope& s, const GroupsReady& ready) {
    const Value room = s.Var(builtin_var::room);
    Value track;
    if (room == rooms::RoomGame) {
        if (!LevelMusicWanted(s, ready.level)) return;
        const Value index = s.Global(var::MusIndex);
        track = kzl::Element(s.Global(var::MusPlayArr), static_cast<int32_t>(index.Int64()));
    } else if (room == rooms::RoomNextLevel) {
        track = s.Global(var::MusPlayNextLevel);
    } else if (room == rooms::RoomLost) {
        track = s.Global(var::MusPlayLoss);
    } else if (room == rooms::RoomWon) {
        track = s.Global(var::MusPlayWin);
    } else if (room == rooms::RoomTitle) {
        if (!ready.title) return;
        track = s.Global(var::MusPlayTitle);
    } else if (room == rooms::RoomMainMenu) {
        track = s.Global(var::MusPlayMenu);
    } else {
        return;
    }
    if (!fn::audio_is_playing(s, track)) kzl::CallScript(s, kzl_Script_PlayMusic, track, kLoopMusic);
}

}  // namespace

// The pointer is left where the player put it: the universal pointer is in room coordinates, and handing it to
// the window as window coordinates would move it wherever the view is scrolled or scaled.
TaggedValue& kzl_Script_MainStepBegin(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_MainStepBegin");
    kzl::CallScript(s, kzl_Script_MainSetUnivInput);
    const bool inGameRoom = s.Var(builtin_var::room) == rooms::RoomGame;
    if (s.Global(var::TestMsecPerFrm) != 0 && inGameRoom) {
        kzl::CallScript(s, kzl_Script_TimeDelayMsec, s.Global(var::TestMsecPerFrm));
    }
    if (inGameRoom) kzl::CallScript(s, kzl_Script_MainSetRoomCoordinates);
    s.Global(var::HeartBeat) = s.Global(var::HeartBeat) + 1;
    const Value roomSpeed = s.Var(builtin_var::room_speed);
    if (StepMod(s, s.Global(var::HeartBeat), roomSpeed) == roomSpeed - 1) {
        kzl::CallScript(s, kzl_Script_MainScaleCanvas, 0);
    }
    WatchKeyboard(s, roomSpeed);
    if ((Value(s.Global(var::GState)).Int64() & kPlayingBit) != 0) CountPlayStep(s, roomSpeed);
    kzl::CallScript(s, kzl_Script_LevelRoomSpawn, 0);
    if (Value(s.Global(var::CfgVStickEnable))) kzl::CallScript(s, kzl_Script_vstick_step, 0);
    PlayRoomMusic(s, LoadAudioGroups(s));
    return Return(result, 0);
}

void kzl_Object_ObjMain_Step_1(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjMain_Step_1");
    kzl::CallScript(s, kzl_Script_MainStepBegin);
}
