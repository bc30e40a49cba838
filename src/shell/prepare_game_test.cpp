/*
 * Builds small games that each make one prepare step fail, starts them headless, and checks that
 * the cause and the step's failure text are shown and that the game never enters the running
 * state.
 */
#include "shell/prepare_game.h"

#include <gtest/gtest.h>

#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/run_state.h"

namespace prepare_game_test {

// Does nothing; it only gives the games a code record 0 to link.
void Nothing(CInstance*, CInstance*) {}

constexpr CompiledFunction kFunctions[] = {{"kzl_Object_ObjIdle_Create_0", Nothing, nullptr}};

TestGame GameWithConstant(const std::string& name) {
    TestGame game;
    game.options.emplace();
    // A name that starts with a digit is refused, which makes the constants step fail.
    game.options->constants = {{name, "1"}};
    return game;
}

// Code record 0 is an event handler, not a script: the script has nothing to run.
TestGame GameWithUnboundScript() {
    TestGame game;
    game.scripts = {datafile::ScriptDefinition{"scr_unbound", 0}};
    return game;
}

TEST(PrepareGame, AFailingStepShowsItsTextAndTheGameDoesNotStart) {
    struct Case {
        TestGame game;
        const char* cause;
        const char* failure;
    };
    const Case cases[] = {
        {GameWithConstant("1bad"), "Constant name 1bad  is not valid.", "Failed to define the constants."},
        {GameWithUnboundScript(), "COMPILATION ERROR in Script: scr_unbound", "Failed to compile the scripts."},
    };
    TestGameFunctions = kFunctions;
    for (const Case& c : cases) {
        // Headless, boxes go to standard error and error reports to standard output.
        testing::internal::CaptureStdout();
        // The game starts inside the harness's constructor, so both captures must be running
        // before it. Each is ended in the same round, since gtest allows one capture per stream at
        // a time.
        testing::internal::CaptureStderr();
        RunnerHarness harness(c.game.Build(), TestGame_Link, {"-headless"});
        const std::string boxes = testing::internal::GetCapturedStderr();
        // The cause may arrive on either stream, so they are searched together; the failure text
        // must be in the box output alone.
        const std::string shown = testing::internal::GetCapturedStdout() + boxes;
        EXPECT_FALSE(harness.Started()) << c.failure;
        EXPECT_FALSE(run::gameRunning) << c.failure;
        EXPECT_NE(shown.find(c.cause), std::string::npos) << shown;
        EXPECT_NE(boxes.find(c.failure), std::string::npos) << boxes;
        // PrepareGame writes this marker after the last step succeeds, so its absence shows that
        // the start stopped earlier.
        EXPECT_EQ(harness.ConsoleLog().find("Run_Start"), std::string::npos) << c.failure;
    }
}

}  // namespace prepare_game_test
