// The game's own data file run headless with the game's code: after the shell's start-up the level-build globals
// hold their start values, and the level scripts answer through the code records the data file names them by.
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "core/code_link.h"
#include "core/game_code.h"
#include "core/testing/builtin_calls.h"
#include "game/game_variables.h"
#include "game/testing/game_data_file.h"
#include "game/testing/room_instances.h"
#include "game/testing/scoped_data_home.h"
#include "game_asset_indices.h"
#include "shell/testing/runner_harness.h"

namespace level_build_state_run_test {

using core_testing::Arg;
using kzl::Value;

Value Global(var::Slot slot) { return Value(ZARaziduRira_GetSlot(GlobalObject, slot)); }

// Starts the game anew for each test and keeps its single ObjMain instance, which RunScript passes
// along as the calling instance.
class LevelBuildStateRun : public testing::Test {
protected:
    void SetUp() override {
        harness.emplace(game_testing::GameDataFile(), Code_GetCompiledLink);
        ASSERT_TRUE(harness->Started()) << harness->ConsoleLog();
        harness->RunFrames(5);
        const std::vector<CInstance*> controllers = game_testing::InstancesOf(objects::ObjMain);
        // Exactly one is required, since the line below takes the first without looking further.
        ASSERT_EQ(controllers.size(), 1u);
        controller = controllers[0];
    }
    void TearDown() override {
        // TearDown also runs after a failed SetUp, so the harness may not have been made.
        if (harness) {
            EXPECT_EQ(harness->End(), 0);
        }
    }
    // A game script run by its name, as script_execute runs it for game code.
    core_testing::Result RunScript(const char* name, std::initializer_list<Arg> args = {}) {
        // The script's index, looked up by name, goes first and its own arguments follow:
        // SetLevelBiom receives 4, 6 and 0xFFFFFF after it.
        const double index = core_testing::Call("asset_get_index", {name}, controller).v.real;
        std::vector<Arg> values{Arg(index)};
        for (const Arg& a : args) values.push_back(a);
        return core_testing::CallValues("script_execute", core_testing::ValuesOf(values), controller);
    }

    // Declared before the harness and therefore destroyed after it, so the data home outlasts the
    // run that uses it.
    game_testing::ScopedDataHome home;
    std::optional<RunnerHarness> harness;
    CInstance* controller = nullptr;
};

TEST_F(LevelBuildStateRun, TheShellsStartUpLeavesTheStartValues) {
    EXPECT_EQ(Global(var::LevelChunkCount).Real(), 999999999);
    EXPECT_EQ(Global(var::PlayerInst).Real(), -4);
    EXPECT_EQ(Global(var::LevelMaxSections).Real(), 16);
    EXPECT_EQ(Global(var::IsGameTrainMode).Real(), 0);
    EXPECT_EQ(Global(var::MaxLevels).Real(), 50);
    // The globals can hold the right values although something else failed on the way, so the
    // console is searched as well.
    EXPECT_EQ(harness->ConsoleLog().find("ERROR"), std::string::npos) << harness->ConsoleLog();
}

TEST_F(LevelBuildStateRun, TheLevelScriptsAnswerThroughTheirRecords) {
    // Taken as the start-up left it. The script's answer equals it only while it lies within 0 to
    // MaxLevels - 1, as the script clamps.
    const double level = Global(var::CfgLevel).Real();
    EXPECT_EQ(RunScript("GetGameLevel").v.real, level);
    const core_testing::Result shown = RunScript("LevelToStr");
    // The cast to int matters: to_string on a double would give "1.000000" where the script
    // answers "1".
    EXPECT_EQ(std::string(Value_GetStringText(&shown.v)), std::to_string(static_cast<int>(level) + 1));

    RunScript("SetLevelBiom", {4, 6, 0xFFFFFF});
    EXPECT_EQ(Global(var::LevelThemeColor).Real(), 15790320);
    EXPECT_EQ(Global(var::LevelShadowAlpha).Real(), 0.6);
    EXPECT_EQ(Global(var::LevelShadowBlend).Real(), 2113568);
    EXPECT_EQ(Global(var::LevelShadowReflecting).Real(), 1);
    EXPECT_EQ(std::string(Global(var::LevelBiomPrefix).Text()), "RoomFarm_");
    EXPECT_EQ(Global(var::LevelMaxSections).Real(), 16);
    // The third argument of the call, handed through as the blend.
    EXPECT_EQ(Global(var::LevelBlend).Real(), 0xFFFFFF);
    // The theme colour must also be in the per-level array, at the index of the current level.
    EXPECT_EQ(kzl::Element(Global(var::LevelThemeColorArr), static_cast<int32_t>(level)).Real(), 15790320);
    EXPECT_EQ(harness->ConsoleLog().find("ERROR"), std::string::npos) << harness->ConsoleLog();
}

}  // namespace level_build_state_run_test
