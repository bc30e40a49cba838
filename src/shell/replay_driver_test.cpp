// The replay driver on the game's built data file: a failing line says the frame and the rooms expected and found;
// the clock counts each read, the clock's seeds are the replay's, and a connected pad's button reaches gamepad 0; a
// caller that decides its input as the game runs reaches the game and can end the run before the script does. The
// game's own scripts are played by the tests beside them, under tests/.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/builtin_function.h"
#include "core/code_link.h"
#include "core/tagged_value.h"
#include "core/timing.h"
#include "game_asset_indices.h"
#include "input/gamepad.h"
#include "shell/testing/replay_driver.h"
#include "shell/testing/replay_script.h"

namespace replay_driver_test {

// A built-in called as game code calls it, with real arguments; answers its real result.
double CallBuiltin(const char* name, std::vector<double> arguments) {
    int32_t index = -1;
    EXPECT_TRUE(Function_Find(name, index)) << name;
    std::vector<TaggedValue> values(arguments.size());
    std::vector<TaggedValue*> pointers;
    for (size_t i = 0; i < arguments.size(); ++i) {
        Value_InitReal(&values[i], arguments[i]);
        pointers.push_back(&values[i]);
    }
    TaggedValue result;
    Value_InitUndefined(&result);
    Builtin_CallByIndex(nullptr, nullptr, result, static_cast<int>(pointers.size()), index, pointers.data());
    const double answer = Value_GetReal(&result);
    Value_Release(&result);
    return answer;
}

class ReplayDriverRun : public testing::Test {
protected:
    // Plays the text on the game's data file; the driver stays for the test to look at its save area and log.
    int Play(ReplayDriver& driver, const std::string& text) {
        return driver.Play(Replay_ParseScript(text), Code_GetCompiledLink);
    }
    static ReplayOptions Options(const std::string& shots = "") {
        ReplayOptions options;
        options.dataFile = GAME_DATA_FILE;
        options.shotsFolder = shots;
        return options;
    }
    std::ostringstream log;
};

TEST_F(ReplayDriverRun, AFailingLineSaysTheFrameAndTheRoomsExpectedAndFound) {
    const std::string start = std::to_string(rooms::RoomStart);
    const struct {
        const char* script;
        std::string last;
    } cases[] = {
        {"0 expect room 225\n1 end\n", "replay: frame 0 expected room 225, actual room " + start},
        {"0 wait room 225 max 5\n+1 end\n", "replay: frame 5 expected room 225, actual room " + start},
        {"5 key down 65\n2 end\n", "replay: frame 5 line 2: frame 2 has already run"},
        {"0 pad down 32769\n1 end\n", "replay: frame 0 line 1: no pad is connected"},
        {"0 mouse wheel up\n", "replay: frame 0 script line 1: the script has no end line"},
    };
    for (const auto& [script, last] : cases) {
        ReplayDriver driver(Options(), log);
        EXPECT_EQ(Play(driver, script), 1) << script;
        ASSERT_FALSE(driver.Lines().empty());
        EXPECT_EQ(driver.Lines().back(), last) << script;
    }
    // A shot that cannot be saved ends the run on its own line (the frame it was asked for has run).
    ReplayDriver driver(Options("/dev/null/shots"), log);
    EXPECT_EQ(Play(driver, "0 shot menu\n+0 end\n"), 1);
    EXPECT_EQ(driver.Lines(), (std::vector<std::string>{"replay: frame 0 room " + start,
                                                        "replay: frame 1 shot menu: /dev/null/shots/menu.png could "
                                                        "not be written"}));
}

TEST_F(ReplayDriverRun, TheClockCountsReadsSeedsAreTheReplaysAndThePadReachesSlotZero) {
    ReplayOptions options = Options();
    options.seed = 7;
    ReplayDriver driver(options, log);
    std::vector<int64_t> readSteps;
    std::vector<double> seeds;
    std::vector<double> faceDown;
    driver.afterFrame = [&](int64_t frames) {
        const int64_t first = Timing_GameMillis();
        readSteps.push_back(Timing_GameMillis() - first);
        seeds.push_back(CallBuiltin("randomize", {}));
        faceDown.push_back(frames >= 3 ? CallBuiltin("gamepad_button_check", {0, gp_face1}) : 0.0);
    };
    ASSERT_EQ(Play(driver, "0 pad connect\n+2 pad down 32769\n+2 end\n"), 0) << driver.ConsoleLog();
    EXPECT_EQ(readSteps, (std::vector<int64_t>{1, 1, 1, 1}));
    EXPECT_EQ(seeds, (std::vector<double>{7, 7, 7, 7}));
    EXPECT_EQ(faceDown, (std::vector<double>{0, 0, 1, 1}));
}

// Input sent from afterFrame enters before the next frame's step, as a script line at that frame would; a stop ends
// the run after the frame that asked for it, with the answer of a script that reached its end.
TEST_F(ReplayDriverRun, ACallerInjectsInputAsTheGameRunsAndStopsTheRunEarly) {
    ReplayDriver driver(Options(), log);
    std::vector<double> faceDown;
    int64_t lastFrame = 0;
    driver.afterFrame = [&](int64_t frames) {
        lastFrame = frames;
        faceDown.push_back(frames >= 2 ? CallBuiltin("gamepad_button_check", {0, gp_face1}) : 0.0);
        if (frames == 2) {
            ReplayLine press;
            press.action = ReplayAction::kPadDown;
            press.first = gp_face1;
            driver.Inject(press);
        }
        if (frames == 4) driver.Stop();
    };
    ASSERT_EQ(Play(driver, "0 pad connect\n+1000 end\n"), 0) << driver.ConsoleLog();
    EXPECT_EQ(lastFrame, 4);
    EXPECT_EQ(faceDown, (std::vector<double>{0, 0, 1, 1}));
}

}  // namespace replay_driver_test
