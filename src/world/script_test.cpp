/*
 * Tests the script table and the script_execute built-in against small compiled functions that
 * record how they were called. The fixture loads five named scripts bound to those functions
 * before each test and frees them afterwards. Results travel through global variables, so a test
 * resets the ones it checks before making a call. The last test reaches a script through a
 * timeline moment instead of the built-in.
 */
#include "world/script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/builtin_function.h"
#include "core/runner_globals.h"
#include "core/runtime_error.h"
#include "core/shared_string.h"
#include "core/testing/raised_errors.h"
#include "world/testing/event_world.h"
#include "world/timeline.h"
#include "world/world_builtins.h"

namespace script_test {

// Tests set this to -1 first, which tells a function that never ran from one that ran with 0
// arguments.
int g_argc = -1;
int32_t g_currentCount = -1;
std::string g_firstText;

// Notes both argument counts, the one passed in and the global one, so a test can check that they
// agree. The 42 shows that the result reached the caller.
TaggedValue& Record(CInstance*, CInstance*, TaggedValue& result, int argc, TaggedValue** args) {
    g_argc = argc;
    g_currentCount = Script_CurrentArgumentCount;
    g_firstText = argc > 0 && args[0]->kind == VALUE_STRING ? args[0]->str->text : "";
    Value_InitReal(&result, 42);
    return result;
}

// Fails the way a script run does when its error is left pending for the caller to report.
TaggedValue& Fail(CInstance*, CInstance*, TaggedValue& result, int, TaggedValue**) {
    runner::CatchingErrors = true;
    Error_Raise("In script %s:\n%s", "scr_fail", "division by zero");
    runner::CatchingErrors = false;
    // A value is returned despite the error, so the test can see that script_execute still
    // delivers it.
    Value_InitReal(&result, 7);
    return result;
}

// The number beside each name in SetUp picks an entry here, so the order matters: scr_fail has 2
// and gets Fail.
const CompiledFunction kFunctions[] = {{"kzl_Script_a", nullptr, Record},
                                       {"kzl_Script_b", nullptr, Record},
                                       {"kzl_Script_fail", nullptr, Fail}};

class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The name scr_same stands at indexes 1 and 3 on purpose, for the lookup test.
        LoadScripts(image, {{"scr_a", 0}, {"scr_same", 1}, {"scr_x", 1}, {"scr_same", 0}, {"scr_fail", 2}});
    }
    void TearDown() override { Script_Free(); }

    // Calls script_execute with the script index and `extra` string arguments.
    TaggedValue Execute(double script, int extra) {
        std::vector<TaggedValue> args(static_cast<size_t>(extra + 1));
        Value_InitReal(&args[0], script);
        for (int i = 1; i <= extra; ++i) Value_MakeString(&args[static_cast<size_t>(i)], "arg");
        TaggedValue result;
        // script_execute releases the old result before overwriting it, so it must start as a
        // valid value.
        Value_InitUndefined(&result);
        // Entry 0 of the built-in list is script_execute; reordering that list would break these
        // calls.
        ScriptBuiltins()[0].routine(result, nullptr, nullptr, extra + 1, args.data());
        for (TaggedValue& arg : args) Value_Release(&arg);
        return result;
    }

    EventWorld world{kFunctions};
    GameDataImage image;
};

TEST_F(ScriptTest, TheLastScriptOfANameWinsAndUnknownIndexesAreUndefined) {
    EXPECT_EQ(Script_Find("scr_same"), 3);
    EXPECT_EQ(Script_Find("scr_none"), -1);
    EXPECT_STREQ(Script_GetName(-1), "<undefined>");
    EXPECT_STREQ(Script_GetName(Script_Count()), "<undefined>");
}

TEST_F(ScriptTest, ScriptExecuteKeepsFifteenArgumentsAndRestoresTheCount) {
    struct Case {
        double script;
        int extra;
        int expectedArgc;
    };
    // With 20 extra arguments argc is 21, which is cut to 16 slots including the script index,
    // leaving 15. With none, argc is 1 and the script gets 0. The third case passes a fractional
    // index.
    for (const Case& c : {Case{0, 20, 15}, Case{1, 0, 0}, Case{2.7, 2, 2}}) {
        g_argc = -1;
        // An arbitrary count that none of the cases passes, so a missing restore would show.
        Script_CurrentArgumentCount = 3;
        TaggedValue result = Execute(c.script, c.extra);
        EXPECT_EQ(g_argc, c.expectedArgc) << c.extra;
        EXPECT_EQ(g_currentCount, c.expectedArgc);
        EXPECT_EQ(Script_CurrentArgumentCount, 3) << "restored after the call";
        EXPECT_EQ(result.real, 42);
        EXPECT_EQ(g_firstText, c.extra > 0 ? "arg" : "");
    }
}

TEST_F(ScriptTest, ScriptExecuteReportsAPendingErrorAfterTheScriptAndNeedsAScript) {
    RaisedErrors errors;
    TaggedValue result = Execute(4, 0);
    EXPECT_FALSE(runner::ErrorRaised);
    EXPECT_NE(errors.LastReport().find("In script scr_fail:\ndivision by zero"), std::string::npos)
        << errors.LastReport();
    EXPECT_EQ(result.real, 7);

    // With no arguments at all there is no script to run, and nothing is read.
    Value_InitReal(&result, 5);
    ScriptBuiltins()[0].routine(result, nullptr, nullptr, 0, nullptr);
    EXPECT_NE(errors.LastReport().find("Trying to execute non-existing script."), std::string::npos);
    // The failed call leaves the result as it was.
    EXPECT_EQ(result.real, 5);
}

TEST_F(ScriptTest, ATimelineMomentWithAnOddSlotRunsItsScript) {
    CTimeLine* timeline = TimeLine_Data(TimeLine_Add());
    timeline->AddScriptMoment(4, 3);
    EXPECT_EQ(timeline->GetEvent(0), 7u);
    g_argc = -1;
    // The timeline just added has index 0 and its single moment is number 0.
    Perform_TimeLine_Moment(nullptr, nullptr, 0, 0);
    // A count of 0 instead of -1 proves that the script ran, and without arguments.
    EXPECT_EQ(g_argc, 0);
    TimeLine_Free();
}

}  // namespace script_test
