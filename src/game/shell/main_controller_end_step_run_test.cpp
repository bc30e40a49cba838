// The game's own data file run headless with the game's code: a deer in the game room is the player's animal, and
// the main controller's end-of-step check takes the level to its end. A vital running out starts the dying
// sequence, a completed level the closing one; five seconds later the outcome books, saves and changes room.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/code_link.h"
#include "core/game_code.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/object_base.h"
#include "game/game_variables.h"
#include "game/legacy/object_depths.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/game_data_file.h"
#include "game/testing/game_room.h"
#include "game/testing/room_instances.h"
#include "game/testing/scoped_data_home.h"
#include "game/units/board_view.h"
#include "game/units/unit_codes.h"
#include "game_asset_indices.h"
#include "shell/testing/runner_harness.h"
#include "world/game_builtins.h"
#include "world/room.h"
#include "world/run_state.h"

namespace main_controller_end_step_run_test {

using game_testing::GameDataFile;
using game_testing::InstancesOf;
using kzl::Value;

constexpr int kSequenceSteps = 250;  // five seconds at the game room's 50 steps a second

Value Global(var::Slot slot) { return Value(ZARaziduRira_GetSlot(GlobalObject, slot)); }
double Number(var::Slot slot) { return Global(slot).Real(); }
void SetGlobal(var::Slot slot, const Value& v) { Value_Assign(ZARaziduRira_GetSlot(GlobalObject, slot), v.Raw()); }

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

class LevelOutcomeRun : public testing::Test {
protected:
    // The game started and in its game room, where a deer at full vitals is the player's animal with a level
    // score of 500, moving 4 pixels a step to the right.
    void SetUp() override {
        harness.emplace(GameDataFile(), Code_GetCompiledLink);
        ASSERT_TRUE(harness->Started()) << harness->ConsoleLog();
        CInstance* controller = game_testing::EnterGameRoom(*harness);
        ASSERT_NE(controller, nullptr);
        kzl::Scope s(controller, controller, "test");
        const Value id = kzl::CallScript(s, kzl_Script_instance_create, 512, 300, objects::ObjDeer);
        player = Instance_FindById(Value_GetInt32(id.Raw()));
        ASSERT_NE(player, nullptr);
        game_testing::BuildGameRoomBoard(s);
        game_testing::GiveSenses(player);
        game_testing::MakePlayersAnimal(player);
        Var(var::_PlayerScore) = 500;
        Var(var::_ImageSpeed) = 1;
        Var(var::_UState) = unit::kMove;
        player->depth = 100;
        kzl::Scope p(player, player, "test");
        p.SetVar(builtin_var::hspeed, 4);
        SetGlobal(var::CfgStatTotalGameTime, 100);
        SetGlobal(var::CfgStatTimeSeconds, 7);
        SetGlobal(var::CfgTotPoints, 1000);
        SetGlobal(var::TotPointsTemp, 0);
        SetGlobal(var::CfgStatFullSessionCount, 3);
        SetGlobal(var::LevelExitScoreRequired, 1000);
        configWrites = Count(harness->ConsoleLog(), "@MainCfgWriteHdr() Start");
    }
    void TearDown() override {
        if (harness) {
            EXPECT_EQ(harness->End(), 0);
        }
    }

    kzl::Slot Var(var::Slot slot) { return kzl::Slot(player, slot); }
    double Get(var::Slot slot) { return Value(Var(slot)).Real(); }
    // The configuration writes logged since the set-up.
    size_t ConfigWrites() const { return Count(harness->ConsoleLog(), "@MainCfgWriteHdr() Start") - configWrites; }

    // The configuration file as it stands in the save area.
    std::string ConfigFile() const {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home.Folder())) {
            if (entry.path().filename() != "Thicket_Saga.cfg") continue;
            std::ifstream file(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << file.rdbuf();
            return text.str();
        }
        ADD_FAILURE() << "no configuration file";
        return "";
    }
    static std::string IniLine(const char* key, double value) {
        std::ostringstream line;
        line << key << "=\"" << value << "\"";
        return line.str();
    }

    // The sound calls made while the frames run: recorded, not made. The channels are left without sounds, as
    // the recorder gave them none.
    std::vector<std::string> SoundCalls(const std::function<void()>& frames) {
        std::vector<std::string> calls;
        {
            game_testing::BuiltinRecorder recorder{"audio_stop_all", "audio_play_sound", "audio_sound_gain"};
            frames();
            calls = recorder.Take();
        }
        for (var::Slot channel : {var::LastMusicInst, var::LastHiSoundInst, var::LastLoSoundInst,
                                  var::LastAmbientSoundInst}) {
            SetGlobal(channel, -4);
        }
        return calls;
    }

    // Runs frames one by one until the room changes (at most the frames given); answers the frames run.
    int RunUntilTheRoomChanges(int most) {
        for (int frame = 1; frame <= most; ++frame) {
            harness->RunFrames(1);
            if (run::currentRoomIndex != rooms::RoomGame) return frame;
        }
        return most;
    }

    game_testing::ScopedDataHome home;
    std::optional<RunnerHarness> harness;
    CInstance* player = nullptr;
    size_t configWrites = 0;
};

TEST_F(LevelOutcomeRun, WhileEveryVitalIsAboveTheMarkTheAnimalPlaysOn) {
    Var(var::_VitalHealth) = 1;
    Var(var::_VitalFood) = 0.9995;
    Var(var::_VitalHydration) = 1;
    SetGlobal(var::Diagn, 1);
    const size_t logged = harness->ConsoleLog().size();
    const float x = player->x;
    harness->RunFrames(3);
    EXPECT_EQ(Get(var::_PlayerTransition), 0);
    EXPECT_EQ(Get(var::_PlayerIsDoomed), 0);
    // Its own state machine steers it; it is not held where it stood.
    EXPECT_GT(player->x, x);
    EXPECT_EQ(player->alarms[11], -1);
    EXPECT_EQ(Number(var::GState), 1);
    EXPECT_EQ(harness->ConsoleLog().find("Diagnostics: PLayer Transition", logged), std::string::npos);
}

// A vital at 0.999 starts the dying sequence and freezes the animal in that step; the game plays on (READY) for the
// five seconds, and the lost outcome then books the play time, writes the configuration and goes to the lost
// screen, once, without booking a score or counting the level.
TEST_F(LevelOutcomeRun, AnAnimalWhoseVitalRunsOutDiesAndTheLevelIsLost) {
    {
        kzl::Scope p(player, player, "test");
        kzl::CallScript(p, kzl_Script_SetAnimatedTrackTarget, 1, 600, 300);
        const Value deer = kzl::CallScript(p, kzl_Script_instance_create, 640, 320, objects::ObjDeer);
        game_testing::GiveSenses(Instance_FindById(Value_GetInt32(deer.Raw())));
        kzl::CallScript(p, kzl_Script_SetAnimatedUnitTarget, 1, deer);
    }
    harness->RunFrames(1);
    ASSERT_EQ(InstancesOf(objects::ObjAnimatedTrackTarget).size(), 1u);
    ASSERT_EQ(InstancesOf(objects::ObjAnimatedUnitTarget).size(), 1u);
    Var(var::_VitalHydration) = 0.999;
    const float x = player->x;
    const float y = player->y;
    const std::vector<std::string> sounds = SoundCalls([&] { harness->RunFrames(1); });
    ASSERT_GE(sounds.size(), 2u);
    EXPECT_EQ(sounds[0], "audio_stop_all()");
    EXPECT_EQ(sounds[1], "audio_play_sound(11, 2, 0)");
    EXPECT_EQ(Number(var::LastHiSoundObj), 11);
    EXPECT_EQ(Get(var::_PlayerIsDoomed), 1);
    EXPECT_EQ(Get(var::_PlayerTransition), 1);
    // Sorted by its foot in its own end step, the animal is then pushed back 32 by the check.
    const double sorted = Get(var::_LayerId) - kzl::Scope(player, player, "test").Var(builtin_var::bbox_bottom).Real();
    EXPECT_EQ(player->depth, sorted + 32);
    EXPECT_EQ(player->alarms[11], kSequenceSteps);
    EXPECT_TRUE(InstancesOf(objects::ObjAnimatedTrackTarget).empty());
    EXPECT_TRUE(InstancesOf(objects::ObjAnimatedUnitTarget).empty());
    EXPECT_EQ(player->x, x);
    EXPECT_EQ(player->y, y);
    EXPECT_EQ(Get(var::_UState), 2);
    EXPECT_EQ(Get(var::_VitalHealth), 0);
    EXPECT_EQ(Get(var::_VitalStamina), 0);
    EXPECT_EQ(Get(var::_ImageSpeed), 0);
    EXPECT_EQ(Number(var::GState), 1);

    harness->RunFrames(kSequenceSteps - 1);
    ASSERT_EQ(run::currentRoomIndex, rooms::RoomGame);
    EXPECT_EQ(Get(var::_PlayerTransition), 1);
    EXPECT_EQ(Number(var::GState), 1);
    EXPECT_EQ(ConfigWrites(), 0u);
    const double seconds = Number(var::CfgStatTimeSeconds);
    EXPECT_GE(seconds, 7 + 4);

    harness->RunFrames(1);
    EXPECT_EQ(run::currentRoomIndex, rooms::RoomLost);
    EXPECT_EQ(Number(var::GState), 4);
    EXPECT_EQ(Number(var::CfgStatTimeSeconds), 0);
    EXPECT_EQ(Number(var::CfgStatTotalGameTime), 100 + seconds);
    EXPECT_EQ(ConfigWrites(), 1u);
    EXPECT_NE(ConfigFile().find(IniLine("CfgStatTotalGameTime", 100 + seconds)), std::string::npos) << ConfigFile();
    EXPECT_EQ(Number(var::CfgTotPoints), 1000);
    EXPECT_EQ(Number(var::CfgStatFullSessionCount), 3);
    harness->RunFrames(2);
    EXPECT_EQ(ConfigWrites(), 1u);
}

// The dying sound keeps its hold-off: heard within two seconds of itself it is not played again.
TEST_F(LevelOutcomeRun, TheDyingSoundIsNotRepeatedWithinTwoSeconds) {
    SetGlobal(var::LastHiSoundObj, 11);
    kzl::Scope p(player, player, "test");
    SetGlobal(var::LastHiTimeStamp, p.Var(builtin_var::current_time));
    Var(var::_VitalHealth) = 0;
    const std::vector<std::string> sounds = SoundCalls([&] { harness->RunFrames(1); });
    EXPECT_EQ(Get(var::_PlayerTransition), 1);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "audio_play_sound(11, 2, 0)"), 0);
}

// A completed level closes over five seconds (its sound heard once, the game DONE from the start), then scores,
// counts the level, saves, advances it and shows the next-level screen, or the all-levels-complete screen from the
// level numbered 48 on.
struct Completion {
    double level, next;
    int room;
};

class CompletedLevelRun : public LevelOutcomeRun, public testing::WithParamInterface<Completion> {};

TEST_P(CompletedLevelRun, TheLevelClosesAndGoesToTheNextLevelOrTheWonScreen) {
    const Completion& c = GetParam();
    SetGlobal(var::CfgLevel, c.level);
    Var(var::_PlayerTransition) = 2;
    int frames = 0;
    const std::vector<std::string> sounds = SoundCalls([&] {
        harness->RunFrames(1);
        EXPECT_EQ(Number(var::GState), 4);
        EXPECT_EQ(player->alarms[11], kSequenceSteps);
        frames = 1 + RunUntilTheRoomChanges(kSequenceSteps + 5);
    });
    EXPECT_EQ(frames, 1 + kSequenceSteps);
    ASSERT_GE(sounds.size(), 2u);
    EXPECT_EQ(sounds[0], "audio_stop_all()");
    EXPECT_EQ(sounds[1], "audio_play_sound(25, 2, 0)");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "audio_play_sound(25, 2, 0)"), 1);
    EXPECT_EQ(run::currentRoomIndex, c.room);
    EXPECT_EQ(Number(var::CfgLevel), c.next);
    EXPECT_EQ(Number(var::CfgStatFullSessionCount), 4);
    EXPECT_EQ(Number(var::CfgTotPoints), 1500);
    EXPECT_EQ(Number(var::CfgStatTimeSeconds), 0);
    EXPECT_EQ(ConfigWrites(), 1u);
    // The configuration is written before the level advances.
    const std::string file = ConfigFile();
    EXPECT_NE(file.find(IniLine("CfgLevel", c.level)), std::string::npos) << file;
    EXPECT_NE(file.find(IniLine("CfgTotPoints", 1500)), std::string::npos) << file;
    EXPECT_NE(file.find(IniLine("CfgStatTotalGameTime", Number(var::CfgStatTotalGameTime))), std::string::npos)
        << file;
}

INSTANTIATE_TEST_SUITE_P(Levels, CompletedLevelRun,
                         testing::Values(Completion{47, 48, rooms::RoomNextLevel},
                                         Completion{48, 49, rooms::RoomWon},
                                         Completion{49, 49, rooms::RoomWon}));

// The QA run's timer completes the running level every so many steps, and the controller's alarm 1 then logs the
// start of the next one.
TEST_F(LevelOutcomeRun, TheQATimerCompletesTheLevel) {
    SetGlobal(var::TestQATimeout, 3);
    harness->RunFrames(1);
    EXPECT_EQ(Get(var::_PlayerTransition), 2);
    EXPECT_EQ(Get(var::_VitalHealth), 0);
    EXPECT_EQ(player->alarms[11], kSequenceSteps);
    EXPECT_EQ(Number(var::GState), 4);
    EXPECT_EQ(InstancesOf(objects::ObjMain)[0]->alarms[1], 3);
    EXPECT_EQ(harness->ConsoleLog().find("Test QA: Starting new session..."), std::string::npos);
    harness->RunFrames(3);
    EXPECT_NE(harness->ConsoleLog().find("Test QA: Starting new session..."), std::string::npos);
}

// A value outside the passage's table is reported with Diagn on and ignored without it.
TEST_F(LevelOutcomeRun, AnUnknownPassageIsReportedOnlyUnderDiagnostics) {
    Var(var::_PlayerTransition) = 3;
    SetGlobal(var::Diagn, 0);
    harness->RunFrames(2);
    EXPECT_EQ(Count(harness->ConsoleLog(), "Diagnostics: PLayer Transition not found"), 0u);
    SetGlobal(var::Diagn, 1);
    harness->RunFrames(2);
    EXPECT_EQ(Count(harness->ConsoleLog(), "Diagnostics: PLayer Transition not found"), 2u);
    EXPECT_EQ(Get(var::_PlayerTransition), 3);
    EXPECT_EQ(run::currentRoomIndex, rooms::RoomGame);
}

}  // namespace main_controller_end_step_run_test
