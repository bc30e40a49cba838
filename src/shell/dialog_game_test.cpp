// Asynchronous dialogs end to end, run headless with scripted answers: an object asks in its Create event, and the
// answers arrive as asynchronous dialog events in the first step, after the step event and before the end step,
// each map naming the request id that the call returned.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_code.h"
#include "platform/dialogs.h"
#include "services/testing/map_texts.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/object.h"
#include "world/run_state.h"

namespace dialog_game_test {

const kzl::Builtin show_message_async("show_message_async");
const kzl::Builtin get_string_async("get_string_async");

// Counts the begin step events, so it is 0 while Create runs and 1 through the whole first frame.
// Log puts it before each line, which lets the expected list prove in which frame a line was
// written.
int32_t g_step = 0;

void Log(const std::string& line) { EventLog.push_back(std::to_string(g_step) + " " + line); }

void AskerCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjAsker_Create_0");
    const int32_t message = static_cast<int32_t>(show_message_async(s, "Welcome").Real());
    const int32_t name = static_cast<int32_t>(get_string_async(s, "Your name?", "nobody").Real());
    Log("asked " + std::to_string(message) + " " + std::to_string(name));
}
// Raised here because the begin step runs before the step, dialog and end step events, so their
// lines of one frame share a number.
void AskerBeginStep(CInstance*, CInstance*) { ++g_step; }
void AskerStep(CInstance*, CInstance*) { Log("step"); }
void AskerEndStep(CInstance*, CInstance*) { Log("end step"); }
void AskerDialog(CInstance*, CInstance*) {
    std::string line = "dialog";
    for (const auto& [key, value] : services_testing::ReadMap(run::asyncLoad)) line += " " + key + "=" + value;
    Log(line);
}

constexpr CompiledFunction kFunctions[] = {
    {"kzl_Object_ObjAsker_Create_0", AskerCreate, nullptr},
    {"kzl_Object_ObjAsker_Step_1", AskerBeginStep, nullptr},
    {"kzl_Object_ObjAsker_Step_0", AskerStep, nullptr},
    {"kzl_Object_ObjAsker_Step_2", AskerEndStep, nullptr},
    {"kzl_Object_ObjAsker_Other_63", AskerDialog, nullptr},
};

std::vector<uint8_t> AskerGame() {
    TestGame game;
    game.header.roomOrder = {0};
    datafile::ObjectDefinition asker;
    asker.name = "ObjAsker";
    // The last number of each entry is the position of its handler in kFunctions, so the two lists
    // must keep the same order. The middle one tells begin step (1), step (0) and end step (2)
    // apart.
    asker.events = {{EVENT_CREATE, 0, 0}, {EVENT_STEP, 1, 1}, {EVENT_STEP, 0, 2}, {EVENT_STEP, 2, 3},
                    {EVENT_OTHER, 63, 4}};
    game.objects = {asker};
    game.rooms = {TestRoom("room0", {0}, 100001)};
    return game.Build();
}

TEST(DialogGame, AnswersArriveAsDialogEventsInTheFirstStepWithTheirRequestIds) {
    TestGameFunctions = kFunctions;
    EventLog.clear();
    g_step = 0;
    Dialog_ClearScript();
    // Scripted before the harness starts, since Create asks before the first step. The answers
    // follow the order of the calls: the first goes to the message, the second gives the name.
    Dialog_ScriptAnswer({true, "", ""});
    Dialog_ScriptAnswer({true, "Ann", ""});
    RunnerHarness harness(AskerGame(), TestGame_Link, {"-headless"});
    ASSERT_TRUE(harness.Started());
    // The second frame shows that an answer is not delivered twice.
    harness.RunFrames(2);
    EXPECT_EQ(harness.End(), 0);
    ASSERT_FALSE(EventLog.empty());
    // The ids the calls returned, as the first line logged them.
    const std::string asked = EventLog[0];
    const size_t blank = asked.rfind(' ');
    // The prefix "0 asked " is 8 characters long. For "0 asked 12 13" the last blank is at 10, so
    // the message id is the 2 characters from 8, "12", and the name id is "13".
    const std::string messageId = asked.substr(std::string("0 asked ").size(), blank - 8);
    const std::string nameId = asked.substr(blank + 1);
    EXPECT_NE(messageId, nameId);
    const std::vector<std::string> expected = {
        asked,
        "1 step",
        "1 dialog id=" + messageId + " status=1",
        "1 dialog id=" + nameId + " result=Ann status=1 value=0",
        "1 end step",
        "2 step",
        "2 end step",
    };
    EXPECT_EQ(EventLog, expected);
    Dialog_ClearScript();
}

}  // namespace dialog_game_test
