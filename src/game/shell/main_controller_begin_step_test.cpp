#include "game/shell/main_controller_begin_step.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/testing/instance_world.h"
#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/game_sounds.h"
#include "game/testing/replaced_builtins.h"
#include "game/testing/room_builtin_variables.h"
#include "game/testing/tapped_builtin.h"
#include "game_asset_indices.h"
#include "platform/game_window.h"
#include "world/run_state.h"

namespace main_controller_begin_step_test {

using kzl::Value;

constexpr int kReady = 1, kPause = 2, kDone = 4;
// The music: the game room's play-list of six tracks, and one track per screen.
constexpr int kPlayList[] = {10, 11, 12, 13, 14, 15};
constexpr int kTitle = 20, kMenu = 21, kNextLevel = 22, kLoss = 23, kWin = 24;

// The load progress of each audio group (0 unless set), and whether a key is held.
std::map<int, double> Progress;
bool KeyHeld = false;

void LoadProgress(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const auto found = Progress.find(static_cast<int>(Value_GetReal(&args[0])));
    Value_InitReal(&result, found != Progress.end() ? found->second : 0);
}
// The sounds started through audio_play_sound.
int& Started() {
    static int started = 0;
    return started;
}

void KeyboardCheck(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, KeyHeld ? 1 : 0);
}

// The controller's begin step in a room of speed 50, with every audio group loaded, a player's animal in full
// health, and the refits, pointer warps and group loads written down instead of done.
class MainStepBegin : public game_testing::GameSoundTest {
protected:
    void SetUp() override {
        GameSoundTest::SetUp();
        machine.emplace(std::initializer_list<const char*>{"window_get_width", "window_mouse_set", "audio_group_load"});
        kzl::Scope s(Self(), Self(), "test");
        s.SetVar(builtin_var::room_speed, 50);
        run::currentRoomIndex = rooms::RoomGame;
        Progress = {{1, 100}, {2, 100}, {3, 100}, {4, 100}};
        KeyHeld = false;
        devices.Replace("audio_group_load_progress", LoadProgress);
        devices.Replace("keyboard_check", KeyboardCheck);
        for (var::Slot zero : {var::HeartBeat, var::RoomHeartBeat, var::OneSecondTask1, var::OneSecondTask2,
                               var::OneSecondTask3, var::OneMinuteTask, var::CfgStatTimeSeconds, var::TestMsecPerFrm,
                               var::CfgVStickEnable, var::AudioGroupsLoaded, var::MusIndex, var::ViewWidth,
                               var::ViewHeight, var::MachineGamepadPresent, var::MachineKeyboardPresent}) {
            Global(zero) = 0;
        }
        Global(var::UnivMouseType) = 1;
        Global(var::MusPlayArr) = game_testing::Array({std::begin(kPlayList), std::end(kPlayList)});
        Global(var::MusPlayTitle) = kTitle;
        Global(var::MusPlayMenu) = kMenu;
        Global(var::MusPlayNextLevel) = kNextLevel;
        Global(var::MusPlayLoss) = kLoss;
        Global(var::MusPlayWin) = kWin;
        player = world.Create(world.AddObject());
        kzl::Slot(player, var::_VitalHealth) = 100;
        Global(var::PlayerInst) = player->id;
    }
    void TearDown() override {
        machine.reset();
        run::currentRoomIndex = -1;
        GameSoundTest::TearDown();
    }

    void Step() { EXPECT_EQ(Run(kzl_Script_MainStepBegin).Real(), 0); }
    // Steps until the room heartbeat reaches the count.
    void PlayTo(double roomHeartBeat) {
        while (Number(var::RoomHeartBeat) < roomHeartBeat) Step();
    }
    std::vector<double> Flags() {
        return {Number(var::OneSecondTask1), Number(var::OneSecondTask2), Number(var::OneSecondTask3),
                Number(var::OneMinuteTask)};
    }
    // The log lines so far whose message starts with the text.
    static long LoggedStartingWith(const std::string& start) {
        const std::vector<std::string> logged = Logged();
        return std::count_if(logged.begin(), logged.end(),
                             [&](const std::string& m) { return m.starts_with("[" + start); });
    }
    // The one track playing (-1 for none, -2 for more than one).
    static int Track() {
        int track = -1;
        for (int sound = 0; sound < kSounds; ++sound) {
            if (Playing(sound) > 0) track = track == -1 && Playing(sound) == 1 ? sound : -2;
        }
        return track;
    }

    game_testing::RoomBuiltinVariables roomVariables;
    InstanceWorld world{var::kSlotCount};
    game_testing::ReplacedBuiltins devices;
    std::optional<game_testing::BuiltinRecorder> machine;
    CInstance* player = nullptr;
};

// Over the first minute of play: the refit in the last step of each second, the three second flags on their
// offsets, the play seconds counted with the first, the minute flag once, and never a pointer warp.
TEST_F(MainStepBegin, TheFlagsTickOnTheirOffsetsAtRoomSpeedFifty) {
    std::vector<double> refits;
    std::map<int, std::vector<double>> raised;  // the room heartbeats at which each flag was 1
    double firstSecondCounted = 0;
    std::vector<std::string> warps;
    for (int step = 1; step <= 3000; ++step) {
        Step();
        const double beat = Number(var::RoomHeartBeat);
        const std::vector<double> flags = Flags();
        for (int flag = 0; flag < 4; ++flag) {
            if (flags[flag] == 1) raised[flag].push_back(beat);
            EXPECT_TRUE(flags[flag] == 0 || flags[flag] == 1);
        }
        if (firstSecondCounted == 0 && Number(var::CfgStatTimeSeconds) == 1) firstSecondCounted = beat;
        for (const std::string& call : machine->Take()) {
            if (call == "window_get_width()") refits.push_back(Number(var::HeartBeat));
            if (call.starts_with("window_mouse_set")) warps.push_back(call);
        }
    }
    EXPECT_EQ(Number(var::HeartBeat), 3000);
    ASSERT_EQ(refits.size(), 60u);
    EXPECT_EQ(refits[0], 49);
    EXPECT_EQ(refits[1], 99);
    ASSERT_EQ(raised[0].size(), 60u);
    ASSERT_EQ(raised[1].size(), 60u);
    ASSERT_EQ(raised[2].size(), 60u);
    EXPECT_EQ((std::vector<double>{raised[0][0], raised[0][1]}), (std::vector<double>{50, 100}));
    EXPECT_EQ((std::vector<double>{raised[1][0], raised[1][1]}), (std::vector<double>{16, 66}));
    EXPECT_EQ((std::vector<double>{raised[2][0], raised[2][1]}), (std::vector<double>{33, 83}));
    EXPECT_EQ(raised[3], std::vector<double>{3000});
    EXPECT_EQ(firstSecondCounted, 50);
    EXPECT_EQ(Number(var::CfgStatTimeSeconds), 60);
    EXPECT_TRUE(warps.empty()) << warps[0];
}

TEST_F(MainStepBegin, OutsidePlayTheRoomHeartbeatAndFlagsStandStill) {
    for (int halted : {kPause, kDone}) {
        SCOPED_TRACE(halted);
        Global(var::GState) = kReady;
        Global(var::RoomHeartBeat) = 0;
        PlayTo(16);
        ASSERT_EQ(Flags(), (std::vector<double>{0, 1, 0, 0}));
        Global(var::GState) = halted;
        const double heartBeat = Number(var::HeartBeat);
        for (int step = 0; step < 60; ++step) Step();
        EXPECT_EQ(Number(var::HeartBeat), heartBeat + 60);
        EXPECT_EQ(Number(var::RoomHeartBeat), 16);
        EXPECT_EQ(Flags(), (std::vector<double>{0, 1, 0, 0}));
    }
}

// The developer's stall of every step, in the game room only.
TEST_F(MainStepBegin, TheTestStallHoldsOnlyTheGameRoom) {
    Global(var::TestMsecPerFrm) = 30;
    game_testing::ClockStep = 1;
    for (const auto& [room, stalls] : {std::pair{rooms::RoomGame, true}, std::pair{rooms::RoomMainMenu, false}}) {
        run::currentRoomIndex = room;
        const double before = game_testing::Clock;
        Step();
        EXPECT_EQ(game_testing::Clock - before >= 30, stalls) << room;
    }
}

// The groups load in the order 1, 3, 4, 2; a group still at 0 is asked again each step, one on its way is left
// alone; loading is over when the last entry reports done, and from then on nothing is asked.
TEST_F(MainStepBegin, AudioGroupsLoadInTheirOrderUntilTheLastIsIn) {
    Progress.clear();
    Global(var::MusIndex) = 3;
    Step();
    EXPECT_EQ(machine->Take(), (std::vector<std::string>{"audio_group_load(1)", "audio_group_load(3)",
                                                        "audio_group_load(4)", "audio_group_load(2)"}));
    EXPECT_EQ(Number(var::MusIndex), 0);
    EXPECT_EQ(game_testing::Numbers(Value(kzl::Slot(GlobalObject, var::_AudioGArr))),
              (std::vector<double>{1, 3, 4, 2}));
    Progress = {{1, 40}, {4, 100}};
    Step();
    EXPECT_EQ(machine->Take(), (std::vector<std::string>{"audio_group_load(3)", "audio_group_load(2)"}));
    EXPECT_EQ(Number(var::AudioGroupsLoaded), 0);
    Progress = {{1, 40}, {4, 100}, {2, 100}};
    Step();
    EXPECT_EQ(machine->Take(), std::vector<std::string>{"audio_group_load(3)"});
    EXPECT_EQ(Number(var::AudioGroupsLoaded), 1);
    Progress.clear();
    Global(var::MusIndex) = 3;
    Step();
    EXPECT_TRUE(machine->Take().empty());
    EXPECT_EQ(Number(var::MusIndex), 3);
    EXPECT_EQ(LoggedStartingWith("Audio Load: Started Loading Groups. Room: "), 1);
    EXPECT_EQ(LoggedStartingWith("Audio Load: Finished Loading Groups. Room: "), 1);
}

TEST_F(MainStepBegin, EachScreenStartsItsOwnMusicOnce) {
    const struct {
        int room;
        int track;
    } cases[] = {{rooms::RoomGame, kPlayList[0]}, {rooms::RoomNextLevel, kNextLevel}, {rooms::RoomLost, kLoss},
                 {rooms::RoomWon, kWin},          {rooms::RoomTitle, kTitle},         {rooms::RoomMainMenu, kMenu}};
    game_testing::TappedBuiltin plays("audio_play_sound", [](CInstance*, int, TaggedValue*) { ++Started(); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        run::currentRoomIndex = c.room;
        Started() = 0;
        Step();
        Step();
        EXPECT_EQ(Track(), c.track);
        EXPECT_EQ(Started(), 1);
    }
    // A room of no case starts nothing and leaves what plays.
    run::currentRoomIndex = rooms::RoomHelp;
    Started() = 0;
    Step();
    EXPECT_EQ(Track(), kMenu);
    EXPECT_EQ(Started(), 0);
}

// Until its group is in, the title screen and the game room stay silent; the other screens do not wait.
TEST_F(MainStepBegin, TitleAndLevelMusicWaitForTheirGroups) {
    // The last entry not in either: loading counts as done once it is, whatever the others report.
    Progress = {{1, 50}, {3, 100}, {4, 50}, {2, 50}};
    run::currentRoomIndex = rooms::RoomTitle;
    Step();
    EXPECT_EQ(Track(), -1);
    run::currentRoomIndex = rooms::RoomGame;
    Step();
    EXPECT_EQ(Track(), -1);
    Progress[4] = 100;
    Step();
    EXPECT_EQ(Track(), kPlayList[0]);
    Progress[1] = 100;
    run::currentRoomIndex = rooms::RoomTitle;
    Step();
    EXPECT_EQ(Track(), kTitle);
}

TEST_F(MainStepBegin, TheWholePlayListPlaysWhileTheLevelRunsAndThePlayerLives) {
    Global(var::AudioGroupsLoaded) = 1;
    Global(var::MusIndex) = 5;
    Step();
    EXPECT_EQ(Track(), kPlayList[5]);
    const struct {
        double gState, health;
        bool exists;
    } silent[] = {{kDone, 100, true}, {kReady, 1, true}, {kReady, 0, true}, {kReady, 100, false}};
    for (const auto& c : silent) {
        SCOPED_TRACE(testing::Message() << c.gState << " " << c.health << " " << c.exists);
        core_testing::Call("audio_stop_all");
        Global(var::GState) = c.gState;
        kzl::Slot(player, var::_VitalHealth) = c.health;
        Global(var::PlayerInst) = c.exists ? player->id : -4;
        Step();
        EXPECT_EQ(Track(), -1);
    }
    Global(var::MusIndex) = 6;  // beyond the list
    Global(var::GState) = kReady;
    Global(var::PlayerInst) = player->id;
    kzl::Slot(player, var::_VitalHealth) = 1.5;
    Step();
    EXPECT_EQ(Track(), -1);
}

// A key seen held once makes the keyboard known for good; from then on, every five seconds, num lock is put off
// on the systems that ask for it, in the runner's own flag only.
TEST_F(MainStepBegin, AKeyboardIsFoundOnceAndNumLockIsPutOffEveryFiveSeconds) {
    static int numLockCalls = 0;
    numLockCalls = 0;
    game_testing::TappedBuiltin tap("keyboard_set_numlock", [](CInstance*, int, TaggedValue* args) {
        EXPECT_EQ(Value_GetReal(&args[0]), 0);
        ++numLockCalls;
    });
    Window_SetNumLock(true);
    Step();
    EXPECT_EQ(Number(var::MachineKeyboardPresent), 0);
    KeyHeld = true;
    Step();
    EXPECT_EQ(Number(var::MachineKeyboardPresent), 1);
    KeyHeld = false;
    while (Number(var::HeartBeat) < 249) Step();
    EXPECT_EQ(numLockCalls, 0);
    EXPECT_EQ(Number(var::MachineKeyboardPresent), 1);
    Step();
    EXPECT_EQ(numLockCalls, 1);
    EXPECT_FALSE(Window_NumLockOn());
    while (Number(var::HeartBeat) < 500) Step();
    EXPECT_EQ(numLockCalls, 1);  // already off
    EXPECT_EQ(LoggedStartingWith("Keyboard is Present"), 1);

    game_testing::OsType = 3;
    Window_SetNumLock(true);
    while (Number(var::HeartBeat) < 750) Step();
    EXPECT_EQ(numLockCalls, 1);
    EXPECT_TRUE(Window_NumLockOn());
    Window_SetNumLock(false);
}

}  // namespace main_controller_begin_step_test
