/*
 * Calls the debug built-ins by name and checks what reaches the console, which switches change and
 * what the call-stack array holds. The fixture's link hook appends each console output to one
 * shared list, so a test can count the outputs of a call as well as read their text. That list
 * outlives a test: SetUp empties it, and tests that look at several calls clear it in between. The
 * switches and the trace head are process-wide, so the tests put them back themselves.
 */
#include "core/debug_builtins.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/console.h"
#include "core/debug_switches.h"
#include "core/runner_globals.h"
#include "core/script_trace.h"
#include "core/testing/builtin_calls.h"
#include "core/testing/test_values.h"

namespace tv = test_values;

namespace debug_builtins_test {

using namespace core_testing;

// Collects each console output separately (both consoles reach the link hook).
class DebugOutput : public ::testing::Test {
protected:
    void SetUp() override {
        Outputs().clear();
        Console_SetLinkHook([](const char* text) { Outputs().emplace_back(text); });
        ::testing::internal::CaptureStdout();
    }
    // Googletest allows one stdout capture at a time, so the one begun in SetUp has to end here or
    // the next SetUp would fail.
    void TearDown() override {
        (void)::testing::internal::GetCapturedStdout();
        Console_SetLinkHook(nullptr);
        Console_SetSystemDebugOutput(false);
    }
    // Static, so that the hook's lambda, which captures nothing, can reach the list without a
    // fixture object.
    static std::vector<std::string>& Outputs() {
        static std::vector<std::string> outputs;
        return outputs;
    }
};

TEST_F(DebugOutput, LongMessagesGoOutInPieces) {
    // Splitting starts above 1024 characters, but once started it goes on until at most 1023 are
    // left. So 1024 go out whole, while 2047 leave 1024 after the first piece, and these are split
    // again into 1023 and 1, the last with its line end.
    const struct {
        size_t length;
        std::vector<size_t> pieces;  // lengths of the outputs, the last with its line end
    } cases[] = {
        {0, {1}},
        {1024, {1025}},
        {1025, {1023, 3}},
        {2046, {1023, 1024}},
        {2047, {1023, 1023, 2}},
        {3070, {1023, 1023, 1023, 2}},
    };
    for (const auto& c : cases) {
        Outputs().clear();
        std::string text;
        // 1023 is no multiple of 26, so the second piece starts at 'j' and not at 'a'; lost or
        // swapped pieces then show in the joined text.
        for (size_t k = 0; k < c.length; ++k) text += static_cast<char>('a' + k % 26);
        Call("show_debug_message", {text.c_str()});
        // Stops the test on a wrong count, since the loop below indexes the outputs by piece.
        ASSERT_EQ(Outputs().size(), c.pieces.size()) << c.length;
        std::string joined;
        for (size_t k = 0; k < c.pieces.size(); ++k) {
            EXPECT_EQ(Outputs()[k].size(), c.pieces[k]) << c.length << " piece " << k;
            joined += Outputs()[k];
        }
        EXPECT_EQ(joined, text + "\n");
    }
}

TEST_F(DebugOutput, ValuesAreWrittenInTheirTextForm) {
    Call("show_debug_message", {2.5});
    TaggedValue undefined = tv::Undefined();
    Debug_ShowMessage(&undefined);
    // A string value made from its kind alone prints as an empty line.
    TaggedValue nullText = tv::Kind(VALUE_STRING);
    Debug_ShowMessage(&nullText);
    EXPECT_EQ(Outputs(), (std::vector<std::string>{"2.50\n", "undefined\n", "\n"}));
}

TEST_F(DebugOutput, OverlaySwitch) {
    const uint32_t saved = runner::DebugMask;
    // Starting with another bit set shows that the switch changes only bit 0x2.
    runner::DebugMask = 0x10;
    Call("show_debug_overlay", {1});
    EXPECT_EQ(runner::DebugMask, 0x12u);
    Call("show_debug_overlay", {0});
    EXPECT_EQ(runner::DebugMask, 0x10u);
    runner::DebugMask = saved;
}

TEST_F(DebugOutput, EventsMatchOnLeadingCharacters) {
    const bool trace = runner::VMTrace;
    struct Switch {
        const char* text;
        bool* flag;
        bool expected;
    };
    // Rows run in order, and those on the same flag alternate, so a later row cannot pass on what
    // the previous one left. "MultithreadGCOf" shows that one "f" is enough to switch off,
    // "MultithreadGCOnNow" that trailing characters are ignored.
    const Switch switches[] = {
        {"VMTraceOn", &runner::VMTrace, true},        {"VMTraceOff", &runner::VMTrace, false},
        {"VMBadRefsIgnore", &VM_BadRefsFlag, true},   {"VMBadRefsCrash", &VM_BadRefsFlag, false},
        {"MultithreadGCOf", &GC_MultithreadOn, false}, {"MultithreadGCOn", &GC_MultithreadOn, true},
        {"MultithreadGCOff", &GC_MultithreadOn, false}, {"MultithreadGCOnNow", &GC_MultithreadOn, true},
        {"BreakOnError", &BreakOnErrorFlag, true},
    };
    for (const Switch& s : switches) {
        Call("debug_event", {s.text});
        EXPECT_EQ(*s.flag, s.expected) << s.text;
    }
    // The trace flag goes back to its saved value, the other three to their defaults in
    // debug_switches.h.
    runner::VMTrace = trace;
    VM_BadRefsFlag = false;
    GC_MultithreadOn = true;
    BreakOnErrorFlag = false;

    Outputs().clear();
    Call("debug_event", {"DumpMe"});
    ASSERT_EQ(Outputs().size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix test; the number of
    // bytes is left open.
    EXPECT_EQ(Outputs()[0].rfind("Total memory used = ", 0), 0u) << Outputs()[0];
    EXPECT_NE(Outputs()[0].find(" bytes\n"), std::string::npos);

    Outputs().clear();
    Call("debug_event", {"Dump"});           // too short for any keyword
    Call("debug_event", {"nothing%s%d"});   // a percent sign is plain text
    EXPECT_TRUE(Outputs().empty());
}

TEST_F(DebugOutput, ResourceCountReport) {
    Call("debug_event", {"ResourceCountsPlease"});
    // The header and each table are outputs of their own, in the order of CountedResource. Only
    // labels and line ends are compared, as the counts depend on what is registered and live.
    const std::vector<std::string> labels = {
        "Resource Counts\n", "DS Lists: ", "DS Maps: ", "DS Queues: ", "DS Grids: ", "DS Priority: ",
        "DS Stacks: ", "MP Grids: ", "Instances: ", "Sprites: ", "Surfaces: ", "Paths: ", "Buffers: ",
        "Fonts: ", "Rooms: ", "Timelines: ", "Audio Emitters: ", "Particle Systems: ", "Particle Types: ",
        "Particle Emitters: ",
    };
    ASSERT_EQ(Outputs().size(), labels.size());
    for (size_t k = 0; k < labels.size(); ++k) {
        EXPECT_EQ(Outputs()[k].rfind(labels[k], 0), 0u) << Outputs()[k];
        EXPECT_EQ(Outputs()[k].back(), '\n');
    }
}

TEST_F(DebugOutput, SystemDebugOutputSwitch) {
    ::testing::internal::CaptureStderr();
    Call("debug_event", {"OutputDebugOn"});
    Call("show_debug_message", {"to stderr too"});
    Call("debug_event", {"OutputDebugOff"});
    Call("show_debug_message", {"stdout only"});
    // Compares the whole of stderr, so the message after "OutputDebugOff" must be missing from it.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "to stderr too\n");
}

TEST(DebugCallstack, ListsTheRunningFunctionsInnermostFirst) {
    // The frames are linked from the innermost outwards through their first field. The middle one
    // has line -1, for which the entry is the bare name.
    ScriptTraceFrame outer{nullptr, "kzl_Script_Outer", 12};
    ScriptTraceFrame middle{&outer, "kzl_Script_Middle", -1};
    ScriptTraceFrame inner{&middle, "kzl_Script_Inner", 3};
    ScriptTraceHead = &inner;
    Result stack = Call("debug_get_callstack");
    // Reset before the assertions: a failed ASSERT returns at once and would leave the head
    // pointing at frames of a finished function.
    ScriptTraceHead = nullptr;
    ASSERT_EQ(stack.v.kind, VALUE_ARRAY);
    ASSERT_EQ(Real("array_length_1d", {stack.v}), 3.0);
    EXPECT_STREQ(Value_GetStringText(Cell(stack.v, 0, 0)), "kzl_Script_Inner (line 3)");
    EXPECT_STREQ(Value_GetStringText(Cell(stack.v, 0, 1)), "kzl_Script_Middle");
    EXPECT_STREQ(Value_GetStringText(Cell(stack.v, 0, 2)), "kzl_Script_Outer (line 12)");

    // Between events nothing runs: an empty array.
    EXPECT_EQ(Real("array_length_1d", {Call("debug_get_callstack").v}), 0.0);
}

}  // namespace debug_builtins_test
