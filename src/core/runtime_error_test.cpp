/*
 * Drives the error functions through process-wide runner state and compares exact report text,
 * exit codes and flags. A RaisedErrors object records what was reported, so a test raises first
 * and then reads Last, LastReport or All. Hooks are plain function pointers, so the callbacks
 * exchange data with the tests through namespace-level variables. Switches such as CatchingErrors
 * and AllErrorsFatal outlive a test, so they are turned on just around the call under test and off
 * again. Paths that end the process run as death tests.
 */
#include "core/runtime_error.h"

#include <gtest/gtest.h>

#include <string>

#include "core/debug_switches.h"
#include "core/runner_globals.h"
#include "core/script_trace.h"
#include "core/shared_string.h"
#include "core/testing/raised_errors.h"
#include "platform/debugger.h"
#include "platform/message_box.h"

namespace runtime_error_test {

const std::string kHashes(92, '#');
const std::string kDashes(92, '-');

// Three compiled functions, each keeping its trace frame as compiled code does; the innermost raises.
void CompiledC() {
    ScriptTraceFrame frame{ScriptTraceHead, "kzl_Script_C", 0};
    ScriptTraceHead = &frame;
    // The line is stored just before the call, since the report reads it from the linked frame.
    // The values 30, 20 and 10 differ, so a wrong call order shows up in the expected text.
    frame.line = 30;
    Error_Raise("value %d is wrong", 7);
    // The raise returns in this test, so the frame has to be unlinked here. It lives on the stack,
    // and leaving it linked would keep ScriptTraceHead pointing at a dead object.
    ScriptTraceHead = frame.previous;
}
void CompiledB() {
    ScriptTraceFrame frame{ScriptTraceHead, "kzl_Script_B", 0};
    ScriptTraceHead = &frame;
    frame.line = 20;
    CompiledC();
    ScriptTraceHead = frame.previous;
}
void CompiledA() {
    ScriptTraceFrame frame{ScriptTraceHead, "kzl_Script_A", 0};
    ScriptTraceHead = &frame;
    frame.line = 10;
    CompiledB();
    ScriptTraceHead = frame.previous;
}

TEST(RuntimeError, ReportFramesTheErrorAndListsTheCallsInnermostFirst) {
    RaisedErrors errors;
    CompiledA();
    EXPECT_EQ(ScriptTraceHead, nullptr);
    EXPECT_EQ(errors.Last(), "value 7 is wrong");
    // No describe hook is installed, so the header comes from a default ErrorReportContext:
    // actionIndex 0 prints as action number 1, and the event and object names are empty.
    EXPECT_EQ(errors.LastReport(), kHashes + "\n" +
                                       "FATAL ERROR in\naction number 1\nof \nfor object :\n\n\nvalue 7 is wrong\n" +
                                       kHashes + "\n" + kDashes + "\n" +
                                       "called from - kzl_Script_C (line 30)\n"
                                       "called from - kzl_Script_B (line 20)\n"
                                       "called from - kzl_Script_A (line 10)\n");
    EXPECT_EQ(runner::ExitCode, 1);
    EXPECT_TRUE(Error_Shown);
}

TEST(RuntimeError, AFrameWithoutALineHasNone) {
    RaisedErrors errors;
    ScriptTraceFrame frame{nullptr, "kzl_GlobalScript_3", -1};
    ScriptTraceHead = &frame;
    Error_Raise("no line");
    ScriptTraceHead = nullptr;
    const std::string report = errors.LastReport();
    // The expected tail is 33 characters long: 14 for "called from - ", 18 for the name and 1 for
    // the newline. Line -1 leaves out the "(line N)" part.
    EXPECT_EQ(report.substr(report.size() - 33), "called from - kzl_GlobalScript_3\n");
}

ErrorReportContext g_context;
// A function pointer cannot carry a capture, so each case is copied into g_context before the
// report asks for it.
void Describe(ErrorReportContext* context) { *context = g_context; }

TEST(RuntimeError, HeaderByRunningCode) {
    struct Case {
        const char* what;
        ErrorReportContext context;
        bool fatal;
        std::string header;
    };
    ErrorReportContext event;
    event.eventName = "Step Event";
    event.objectName = "ObjMain";
    event.actionIndex = 2;
    ErrorReportContext room;
    room.eventType = -2;
    room.roomName = "RoomTitle";
    ErrorReportContext vertex;
    vertex.eventType = -1;
    vertex.shaderName = "shWater";
    ErrorReportContext pixel = vertex;
    pixel.shaderPixelStage = true;
    ErrorReportContext timeline;
    timeline.eventType = 100000;
    timeline.eventSubtype = 12;
    timeline.timeLineName = "tlIntro";
    // Copies actionIndex 2 from event, yet its header expects action number 14: with debug
    // information the number comes from the end of the script name. The bare case has none and
    // prints 2 + 1 = 3.
    ErrorReportContext bytecode = event;
    bytecode.bytecodeRunning = true;
    bytecode.bytecodeHasDebugInfo = true;
    bytecode.bytecodeScriptName = "kzl_Object_ObjMain_Step_14";
    bytecode.bytecodeLine = 8;
    bytecode.bytecodeLineText = "x += 1;";
    ErrorReportContext bare = event;
    bare.bytecodeRunning = true;
    bare.bytecodeCodeName = "kzl_Object_ObjMain_Step_0";
    const Case cases[] = {
        {"object event", event, false, "ERROR in\naction number 3\nof Step Event\nfor object ObjMain:\n\n\nboom\n"},
        {"fatal object event", event, true,
         "FATAL ERROR in\naction number 3\nof Step Event\nfor object ObjMain:\n\n\nboom\n"},
        {"room creation code says FATAL twice", room, true,
         "FATAL FATAL ERROR in Room Creation Code for room RoomTitle\n\n\nboom\n\n"},
        {"vertex shader", vertex, true,
         "FATAL ERROR in Vertex Shader compilation\n\nShaderName: shWater\n\n\nboom\n\n"},
        {"pixel shader", pixel, true,
         "FATAL ERROR in Fragment Shader compilation\n\nShaderName: shWater\n\n\nboom\n\n"},
        {"timeline moment", timeline, false,
         "ERROR in\naction number 1\nat time step12\nof time line tlIntro:\n\n\nboom\n"},
        {"bytecode with debug information", bytecode, false,
         "ERROR in\naction number 14\nof Step Event\nfor object ObjMain:\n\n\nboom\n at kzl_Object_ObjMain_Step_14 "
         "(line 8) - x += 1;\n"},
        {"bytecode without", bare, false,
         "ERROR in\naction number 3\nof Step Event\nfor object ObjMain:\n\n\nboom\nat kzl_Object_ObjMain_Step_0\n"},
    };
    for (const Case& c : cases) {
        RaisedErrors errors;
        g_context = c.context;
        ErrorHooks hooks;
        hooks.describe = &Describe;
        Error_SetHooks(hooks);
        Error_Report("boom", c.fatal);
        // No trace frame is linked here, so the report ends right after the dashes.
        EXPECT_EQ(errors.LastReport(), kHashes + "\n" + c.header + kHashes + "\n" + kDashes + "\n") << c.what;
    }
}

int g_aborts = 0;
void CountAbort() { ++g_aborts; }

TEST(RuntimeError, NonFatalErrorsGoOnUnlessEveryErrorIsFatal) {
    RaisedErrors errors;
    ErrorHooks hooks;
    hooks.abortGame = &CountAbort;
    Error_SetHooks(hooks);
    g_aborts = 0;
    Error_Report("warning", false);
    EXPECT_EQ(g_aborts, 0);
    EXPECT_FALSE(Error_EndedByError);
    EXPECT_EQ(runner::ExitCode, 1);

    // Turns the same non-fatal call into an abort. It has to come after the first half, because an
    // aborted game shows no more errors.
    runner::AllErrorsFatal = true;
    Error_Report("warning", false);
    runner::AllErrorsFatal = false;
    EXPECT_EQ(g_aborts, 1);
    EXPECT_TRUE(Error_EndedByError);

    // Once the game was aborted, later errors are not shown.
    std::string shown = errors.LastReport();
    Error_Report("later", true);
    EXPECT_EQ(errors.LastReport(), shown);
    EXPECT_EQ(g_aborts, 1);
}

TEST(RuntimeError, WhileCatchingARaiseOnlySetsTheFlag) {
    RaisedErrors errors;
    // A shown error sets the exit code to 1, so starting from 0 lets the check below prove that
    // nothing was reported.
    runner::ExitCode = 0;
    runner::CatchingErrors = true;
    Error_Raise("caught %s", "quietly");
    runner::CatchingErrors = false;
    EXPECT_TRUE(runner::ErrorRaised);
    EXPECT_TRUE(errors.All().empty());
    EXPECT_EQ(Error_LastText, nullptr);
    EXPECT_EQ(runner::ExitCode, 0);
    runner::ErrorRaised = false;
}

TEST(RuntimeErrorDeathTest, HeadlessUncaughtErrorEndsWithExitCodeOne) {
    // The block runs in a child process, so its changes to the globals do not reach other tests.
    // Game_Relaunching must be false, or the raise would return instead of exiting.
    EXPECT_EXIT(
        {
            runner::Headless = true;
            runner::Game_Relaunching = false;
            runner::CatchingErrors = false;
            Error_Raise("unable to mod by 0");
        },
        ::testing::ExitedWithCode(1), "");
}

TEST(RuntimeError, VMErrorsWhileCatchingLeaveTheFrameAtTheEndOfItsCode) {
    RaisedErrors errors;
    VMFrame frame{12, 3, 40};
    runner::CatchingErrors = true;
    VM_Error(&frame, "stack %s", "underflow");
    runner::CatchingErrors = false;
    EXPECT_TRUE(runner::ErrorRaised);
    EXPECT_TRUE(errors.All().empty());
    // Position 12 jumps to codeSize, 40, which makes the interpreter leave the frame.
    EXPECT_EQ(frame.position, 40);
    EXPECT_EQ(frame.instruction, 0);

    // Reported, in a run that returns to another game file: the game ends and the frame is left as it is.
    runner::ErrorRaised = false;
    VMFrame running{12, 3, 40};
    VM_Error(&running, "bad opcode %d", 0x7F);
    EXPECT_TRUE(runner::ErrorRaised);
    ASSERT_EQ(errors.All().size(), 1u);
    EXPECT_EQ(errors.Last(), "bad opcode 127");
    EXPECT_EQ(running.position, 12);
    runner::ErrorRaised = false;
}

// A separate function because the commas in the frame's braces would split the arguments of the
// EXPECT_EXIT macro.
void RaiseUncaughtVMError() {
    runner::Headless = true;
    runner::Game_Relaunching = false;
    runner::CatchingErrors = false;
    VMFrame frame{0, 0, 8};
    VM_Error(&frame, "bad opcode");
}

TEST(RuntimeErrorDeathTest, HeadlessUncaughtVMErrorEndsWithExitCodeMinusOne) {
    // Only the low eight bits of an exit status survive, so -1 arrives as 255.
    EXPECT_EXIT(RaiseUncaughtVMError(), ::testing::ExitedWithCode(255), "");
}

std::string g_formText;
// Returning true claims the text, so no form is shown and Error_FormatForm answers false.
bool TakeText(const char* text) {
    g_formText = text;
    return true;
}

TEST(RuntimeError, FormTextLayout) {
    ErrorHooks hooks;
    hooks.handToDebugger = &TakeText;
    Error_SetHooks(hooks);
    const std::string rule = "\r\n" + std::string(43, '_') + "\r\n";
    struct Case {
        std::string text;
        std::string form;
    };
    // A tab becomes seven spaces whatever its column. Two adjacent break characters, in any mix,
    // make one line break, so three "\n" give two breaks and "\r\r" gives one. The 1000 tabs show
    // that the expanded text may grow well past kErrorTextSize.
    const Case cases[] = {
        {"a\tb", "a       b"},
        {"one\r\ntwo\n\rthree", "one\r\ntwo\r\nthree"},
        {"c\n\n\nd", "c\r\n\r\nd"},
        {"e\r\rf", "e\r\nf"},
        {std::string(1000, '\t') + "end", std::string(7000, ' ') + "end"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Error_FormatForm(c.text.c_str(), true));
        EXPECT_EQ(g_formText, rule + c.form);
    }
    // Removes TakeText, which would otherwise go on answering in place of the form in later tests.
    Error_SetHooks(ErrorHooks{});
}

TEST(RuntimeError, FormWithoutDisplayAnswersItsDefault) {
    platform::SetHeadless(true);
    // Without a display the answer follows allowIgnore: an error that cannot be ignored counts as
    // "Abort", one that can goes on.
    EXPECT_TRUE(Error_FormatForm("fatal", false));
    EXPECT_FALSE(Error_FormatForm("can be ignored", true));
    // Breaking on errors with no debugger attached goes straight on to the form.
    ASSERT_FALSE(Debugger_IsAttached());
    BreakOnErrorFlag = true;
    EXPECT_FALSE(Error_FormatForm("can be ignored", true));
    BreakOnErrorFlag = false;
    platform::SetHeadless(false);
}

}  // namespace runtime_error_test
