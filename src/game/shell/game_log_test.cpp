/*
 * Runs the log scripts against fixed inputs and checks the exact text they write, which levels
 * pass, when a line also goes to a file and what happens when that file can't be opened. The
 * fixture sets the heartbeat, start time and clock that the line prefix is made from, so the
 * expected lines can be written out in full. Most checks compare the console lines from Lines()
 * with the file content read back from the sandbox. The last test instead starts a small game and
 * looks for the warning in the runner's own console log.
 */
#include "game/shell/game_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/variable_names.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/object.h"

namespace game_log_test {

using game_testing::Clock;
using game_testing::Text;

class GameLog : public game_testing::GameCodeTest {
protected:
    // The prefix follows from these values: F is the heartbeat's remainder by 10000, so 12345
    // shows as 2345, and T is the clock less the start time, 6230 - 1000 = 5230. Changing one of
    // them changes the expected lines of the tests below.
    void SetUp() override {
        GameCodeTest::SetUp();
        Global(var::RoomHeartBeat) = 12345;
        Global(var::CfgStatStartTime) = 1000;
        Global(var::CfgLogFile) = "Thicket_Saga.log";
        Clock = 6230;
    }
};

TEST_F(GameLog, ALineIsTheTagThePrefixAndTheBracketedValues) {
    Run(kzl_Script_ILog, "CfgSound", 50);
    Run(kzl_Script_ILog, "Deleting previous Cfg File", "Thicket_Saga.cfg");
    // Level 1 lets debug lines through; at level 2 they would be dropped and the two DLog calls
    // would leave no line.
    Global(var::MsgLog) = 1;
    // A value holding "=" leaves its bracket open for the next one; a last one leaves it open for good.
    Run(kzl_Script_DLog, "a=", 1, "b=", 2);
    Run(kzl_Script_DLog, "x", "y=");
    // Edge values of the prefix: a heartbeat of 10000 wraps to F:0, and 1000.5 - 1000 gives a
    // fraction, which is printed with two decimals as 0.50 while whole times have none. ELog
    // without arguments ends right after the dash.
    Global(var::RoomHeartBeat) = 10000;
    Clock = 1000.5;
    Run(kzl_Script_ELog);
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "<INF> F:2345 T:5230 - [CfgSound] [50] \n",
                           "<INF> F:2345 T:5230 - [Deleting previous Cfg File] [Thicket_Saga.cfg] \n",
                           "@DBG@ F:2345 T:5230 - [a=1] [b=2] \n",
                           "@DBG@ F:2345 T:5230 - [x] [y=\n",
                           "*ERR* F:0 T:0.50 - \n",
                       }));
}

TEST_F(GameLog, MsgLogIsTheLowestLevelWritten) {
    // Ordered from the lowest level to the highest, so what each case expects is the tail end of
    // this list.
    const CompiledScript levels[] = {kzl_Script_TLog, kzl_Script_DLog, kzl_Script_ILog, kzl_Script_WLog,
                                     kzl_Script_ELog};
    // MsgLog 2.000001 must still pass the <INF> lines: the level comparison treats a tiny
    // difference as equal. A value of 5 lies above the error level and silences all five scripts.
    const struct {
        double msgLog;
        std::vector<std::string> tags;
    } cases[] = {
        {0, {"TRACE", "@DBG@", "<INF>", "!WRN!", "*ERR*"}},
        {2, {"<INF>", "!WRN!", "*ERR*"}},
        {2.000001, {"<INF>", "!WRN!", "*ERR*"}},
        {4, {"*ERR*"}},
        {5, {}},
    };
    Global(var::LogOnFile) = 1;
    int n = 0;
    for (const auto& c : cases) {
        Lines().clear();
        Global(var::MsgLog) = c.msgLog;
        // A new file for each case, since lines are appended and a shared file would still hold
        // those of the case before.
        const std::string file = "level" + std::to_string(++n) + ".log";
        Global(var::CfgLogFile) = file.c_str();
        for (CompiledScript level : levels) {
            // The answer is 0 whether the line was written or filtered out.
            EXPECT_EQ(Run(level, "v").Real(), 0.0);
        }
        std::vector<std::string> tags;
        std::string expectedFile;
        for (const std::string& line : Lines()) {
            // Each of the five tags is five characters long, so the first five characters of a
            // line identify its level.
            tags.push_back(line.substr(0, 5));
            // The file's line break is the runtime's text-mode one.
            expectedFile += line.substr(0, line.size() - 1) + "\r\n";
        }
        EXPECT_EQ(tags, c.tags) << c.msgLog;
        // When no line passes the level, the file isn't even created, and Read answers
        // "<missing>".
        EXPECT_EQ(TempSandbox::Read(sandbox.SaveFolder() + file), c.tags.empty() ? "<missing>" : expectedFile)
            << c.msgLog;
    }
}

TEST_F(GameLog, OnlyLogOnFileOneAppendsToTheLogFile) {
    const std::string path = sandbox.SaveFolder() + "Thicket_Saga.log";
    // 0.5 does not count as on: "first" reaches the console but no file appears.
    Global(var::LogOnFile) = 0.5;
    Run(kzl_Script_ILog, "first");
    EXPECT_EQ(TempSandbox::Read(path), "<missing>");
    Global(var::LogOnFile) = 1;
    Run(kzl_Script_ILog, "second");
    Run(kzl_Script_WLog, "third");
    // Both later lines are there in order, so the second write appended and did not replace the
    // first.
    EXPECT_EQ(TempSandbox::Read(path), "<INF> F:2345 T:5230 - [second] \r\n!WRN! F:2345 T:5230 - [third] \r\n");
    // The console got all three, including the one kept out of the file.
    EXPECT_EQ(Lines().size(), 3u);
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(GameLog, ALogFileThatCannotBeOpenedStillLeavesTheLineOnTheConsole) {
    // A place outside the game folder and the save area: the sandbox refuses it.
    const std::string file = sandbox.Root() + "/elsewhere/game.log";
    Global(var::CfgLogFile) = file.c_str();
    Global(var::LogOnFile) = 1;
    Run(kzl_Script_WLog, "kept");
    Run(kzl_Script_WLog, "again");
    int lines = 0;
    // Counts only lines that begin with the full warning prefix, so other text on the console
    // would not upset the result.
    for (const std::string& line : Lines()) lines += line.rfind("!WRN! F:2345 T:5230 - [", 0) == 0 ? 1 : 0;
    EXPECT_EQ(lines, 2);
    EXPECT_TRUE(errors.All().empty());
    EXPECT_EQ(TempSandbox::Read(file), "<missing>");
}

// A test game whose object's Create event logs a warning, run headless.
void LoggerCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjLogger_Create_0");
    s.Global(var::MsgLog) = 2;
    s.Global(var::LogOnFile) = 0;
    s.Global(var::RoomHeartBeat) = 7;
    // With a start time of 0, T is the runner's clock itself, a whole number of milliseconds that
    // the test can skip as a run of digits.
    s.Global(var::CfgStatStartTime) = 0;
    kzl::CallScript(s, kzl_Script_WLog, "Created", "id=", 3);
}

constexpr CompiledFunction kLoggerFunctions[] = {{"kzl_Object_ObjLogger_Create_0", LoggerCreate, nullptr}};

TEST(GameLogRun, AWarningFromACreateEventReachesTheConsoleLog) {
    TestGame game;
    datafile::ObjectDefinition logger;
    logger.name = "ObjLogger";
    logger.events = {datafile::ObjectEvent{EVENT_CREATE, 0, 0}};
    game.objects = {logger};
    game.rooms = {TestRoom("room0", {0}, 100001)};
    game.header.roomOrder = {0};
    Clock = 0;
    {
        // The function table is in place before the harness starts the game with RunLink, so the
        // logger's Create event finds its code.
        game_testing::RunFunctions = kLoggerFunctions;
        RunnerHarness harness(game.Build(), game_testing::RunLink, {"-headless"});
        ASSERT_TRUE(harness.Started());
        harness.RunFrames(1);
        // The time is the runner's clock since start-up: any number of milliseconds.
        const std::string& log = harness.ConsoleLog();
        const size_t head = log.find("!WRN! F:7 T:");
        // The text searched for is 12 characters long, so the digits of the time begin at head +
        // 12. A failed search is passed on as npos, because adding 12 to it would wrap round to a
        // small, valid-looking position.
        const size_t tail = head == std::string::npos ? head : log.find_first_not_of("0123456789", head + 12);
        // At least one digit must follow "T:", and the 21 characters after the digits must be the
        // rest of the line, break included.
        EXPECT_TRUE(tail != std::string::npos && tail > head + 12 &&
                    log.compare(tail, 21, " - [Created] [id=3] \n") == 0)
            << harness.ConsoleLog();
        harness.End();
    }
}

}  // namespace game_log_test
