/*
 * Sends text through the debug, release, silent and collecting consoles and checks what arrives at
 * each destination. Standard output and standard error are captured by the test library, output
 * files are temporary files read back afterwards, and the debugger link is replaced by a recording
 * function. The consoles are static and take their settings from globals, so the fixture resets
 * those after each test. The collecting console keeps its own text and is tested without the
 * fixture, partly through the memory manager's total.
 */
#include "core/console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/memory_manager.h"
#include "core/runner_globals.h"
#include "core/testing/temp_files.h"

using core_testing::ReadFile;
using core_testing::TempFile;

namespace console_test {

// Every console setting back to its start value around each test.
class ConsoleTest : public ::testing::Test {
protected:
    // The test library also calls this after a failed assertion, so a file name or hook set by one
    // test does not reach the next.
    void TearDown() override {
        runner::DebugOutputFile.clear();
        runner::ReleaseOutputFile.clear();
        runner::ConsoleFoldLineEnds = false;
        Console_SetLinkHook(nullptr);
        Console_SetSystemDebugOutput(false);
    }
};

// The console's debug flag picks the file name. The debug file name is empty here, so the debug
// text is written to no file.
TEST_F(ConsoleTest, ReleaseOutputIsAppendedToTheOutputFileAndDebugOutputIsNot) {
    const std::string path = TempFile("console", "release");
    runner::ReleaseOutputFile = path;
    ::testing::internal::CaptureStdout();
    releaseConsole.Output("first %d\n", 1);
    debugOutputConsole.Output("debug only %s\n", "text");
    // The file is opened and closed again for each output, so this second text has to land after
    // the first.
    releaseConsole.Output("second %s", "line\n");
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(ReadFile(path), "first 1\nsecond line\n");
    EXPECT_EQ(printed, "first 1\ndebug only text\nsecond line\n");  // standard output gets both
    std::remove(path.c_str());
}

TEST_F(ConsoleTest, DebugOutputIsAppendedToTheDebugFileAndReleaseOutputIsNot) {
    const std::string path = TempFile("console", "debug");
    runner::DebugOutputFile = path;
    ::testing::internal::CaptureStdout();
    debugOutputConsole.Output("a=%d ", 7);
    releaseConsole.Output("release only\n");
    // Nothing is added between outputs: "a=7 " has no line end, so this text continues the same
    // line.
    debugOutputConsole.Output("b=%.2f\n", 1.5);
    (void)::testing::internal::GetCapturedStdout();
    EXPECT_EQ(ReadFile(path), "a=7 b=1.50\n");
    std::remove(path.c_str());
}

TEST_F(ConsoleTest, TheFileIsAppendedToNotReplaced) {
    const std::string path = TempFile("console", "append");
    {
        // The inner block closes the stream, so the earlier text is in the file before the console
        // appends to it.
        std::ofstream earlier(path);
        earlier << "earlier run\n";
    }
    runner::ReleaseOutputFile = path;
    ::testing::internal::CaptureStdout();
    releaseConsole.Output("this run\n");
    (void)::testing::internal::GetCapturedStdout();
    EXPECT_EQ(ReadFile(path), "earlier run\nthis run\n");
    std::remove(path.c_str());
}

TEST_F(ConsoleTest, AFileThatCannotBeOpenedIsSkipped) {
    // Opening in append mode creates a missing file but not missing folders, so the open fails.
    // Standard output was already written by then.
    runner::ReleaseOutputFile = "/nonexistent-folder/for/sure/out.txt";
    ::testing::internal::CaptureStdout();
    releaseConsole.Output("still printed\n");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "still printed\n");
}

// An input, the text expected on standard output when folding is on, and a name that becomes part
// of the test's name.
struct FoldCase {
    const char* name;
    const char* text;
    const char* folded;
};

class ConsoleFoldTest : public ConsoleTest, public ::testing::WithParamInterface<FoldCase> {};

// Runs one case with folding on and then off. The file is compared after the first output because
// the second appends the same text again.
TEST_P(ConsoleFoldTest, StandardOutputIsFoldedOnlyWhenTheFlagIsSet) {
    const FoldCase c = GetParam();
    const std::string path = TempFile("console", "fold");
    runner::ReleaseOutputFile = path;

    runner::ConsoleFoldLineEnds = true;
    ::testing::internal::CaptureStdout();
    releaseConsole.Output("%s", c.text);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.folded);
    EXPECT_EQ(ReadFile(path), c.text);  // the file gets the text unchanged

    runner::ConsoleFoldLineEnds = false;
    ::testing::internal::CaptureStdout();
    releaseConsole.Output("%s", c.text);
    // With the flag off the format is printed directly, so CR and LF come out as they went in.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.text);
    std::remove(path.c_str());
}

// Pairs are taken from left to right and a character is used once. In "\n\r\n" the LF CR pair
// becomes one LF and the last LF is copied, giving two. In "\r\r\n" the first CR has no LF beside
// it, so it stays and the following pair folds. The names must be unique and free of spaces, as
// the test library requires.
INSTANTIATE_TEST_SUITE_P(
    LineEnds, ConsoleFoldTest,
    ::testing::Values(FoldCase{"PartExample", "a\r\nb\n\r", "a\nb\n"}, FoldCase{"PlainLf", "a\nb\n", "a\nb\n"},
                      FoldCase{"LoneCr", "a\rb", "a\rb"}, FoldCase{"CrCrLf", "\r\r\n", "\r\n"},
                      FoldCase{"LfLfCr", "\n\n\r", "\n\n"}, FoldCase{"CrLfCrLf", "x\r\n\r\ny", "x\n\ny"},
                      FoldCase{"LfCrLf", "\n\r\n", "\n\n"}, FoldCase{"Empty", "", ""}),
    [](const ::testing::TestParamInfo<FoldCase>& info) { return std::string(info.param.name); });

TEST_F(ConsoleTest, ArgumentsAreWalkedTwiceSafely) {
    // Standard output prints the format with the arguments again after the text was made: a va_list used twice
    // without a copy would print garbage here.
    const std::string path = TempFile("console", "twice");
    runner::ReleaseOutputFile = path;
    ::testing::internal::CaptureStdout();
    releaseConsole.Output("%s|%d|%s|%lld|%.1f\n", "one", 2, "three", 4LL, 5.5);
    // Standard output comes from the walk over the copied arguments and the file from the first
    // walk, so both have to show the same five values.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "one|2|three|4|5.5\n");
    EXPECT_EQ(ReadFile(path), "one|2|three|4|5.5\n");
    std::remove(path.c_str());
}

TEST_F(ConsoleTest, LongTextIsCutForTheFileAndTheFoldedOutput) {
    const std::string path = TempFile("console", "long");
    runner::ReleaseOutputFile = path;
    // Longer than the 4096-byte buffer, which holds 4095 characters and the terminating zero.
    const std::string longText(5000, 'q');
    ::testing::internal::CaptureStdout();
    releaseConsole.Output("%s", longText.c_str());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), longText);  // printed directly, not cut
    EXPECT_EQ(ReadFile(path), std::string(4095, 'q'));

    runner::ConsoleFoldLineEnds = true;
    ::testing::internal::CaptureStdout();
    releaseConsole.Output("%s", longText.c_str());
    // Folding works on the text already cut in the buffer, so standard output loses the tail here
    // as well.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), std::string(4095, 'q'));
    std::remove(path.c_str());
}

// The hook is a plain function pointer that carries no data of its own, so the received text is
// gathered in a global.
std::string g_linkText;
void RecordLink(const char* text) { g_linkText += text; }

TEST_F(ConsoleTest, TheDebuggerLinkAndTheSystemDebugOutputGetTheText) {
    g_linkText.clear();
    Console_SetLinkHook(RecordLink);
    Console_SetSystemDebugOutput(true);
    // Folding is switched on to show that it changes standard output alone: the link and standard
    // error still get the CR.
    runner::ConsoleFoldLineEnds = true;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    debugOutputConsole.Output("x\r\n%d", 3);
    const std::string err = ::testing::internal::GetCapturedStderr();
    (void)::testing::internal::GetCapturedStdout();
    EXPECT_EQ(g_linkText, "x\r\n3");  // unfolded
    EXPECT_EQ(err, "x\r\n3");

    // The switch is read at each output, so turning it off takes effect with the next text.
    Console_SetSystemDebugOutput(false);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    debugOutputConsole.Output("quiet");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    (void)::testing::internal::GetCapturedStdout();
}

TEST_F(ConsoleTest, ANullFormatDoesNothing) {
    const std::string path = TempFile("console", "null");
    runner::ReleaseOutputFile = path;
    // Reading the pointer through a volatile keeps the compiler from knowing that the format is
    // null and warning about the calls.
    const char* volatile none = nullptr;
    ::testing::internal::CaptureStdout();
    // The null check comes before the argument list is copied, so the null list is not touched.
    releaseConsole.OutputV(none, nullptr);
    tagIConsole& console = releaseConsole;
    const char* format = none;
    // The same check is reached through the interface, where Output passes its format on to
    // OutputV.
    console.Output(format);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(ReadFile(path), "");
}

TEST_F(ConsoleTest, SilentConsoleAndTheReservedOperation) {
    ::testing::internal::CaptureStdout();
    silentConsole.Output("nothing %d", 1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    // The consoles inherit this from the interface, which answers true whatever the numbers are.
    EXPECT_TRUE(silentConsole.Reserved(1, 2));
    EXPECT_TRUE(releaseConsole.Reserved(0, 0));
    EXPECT_TRUE(debugOutputConsole.IsDebug());
    EXPECT_FALSE(releaseConsole.IsDebug());
}

TEST(TErrStreamConsole, StartsEmptyWithTheInitialCapacityInManagerMemory) {
    TErrStreamConsole console;
    EXPECT_EQ(console.Capacity(), 102400);
    ASSERT_NE(console.Text(), nullptr);
    // The constructor writes a terminating zero, so the text can be read before the first output.
    EXPECT_STREQ(console.Text(), "");
    EXPECT_TRUE(MemoryManager::IsManaged(console.Text()));
}

TEST(TErrStreamConsole, AppendsEveryOutput) {
    TErrStreamConsole console;
    console.Output("called from - %s (line %d)\n", "kzl_Script_a", 12);
    console.Output("%s", "x");
    // Outputs are joined with nothing between them, so a line end has to be part of the format.
    EXPECT_STREQ(console.Text(), "called from - kzl_Script_a (line 12)\nx");
    EXPECT_EQ(console.Capacity(), 102400);
}

// Repeats the console's growth rule beside it and compares after each output. Ten chunks of 10000
// fit in 102400. The eleventh needs 110002 bytes, so the capacity becomes 102400 + 10000 + 1024 =
// 113424, and the twelfth needs 120002 and raises it to 124448.
TEST(TErrStreamConsole, GrowsByTheAdditionAnd1024) {
    const int64_t totalBefore = MemoryManager::Total();
    {
        TErrStreamConsole console;
        const std::string chunk(10000, 'c');
        std::string expected;
        int32_t capacity = 102400;
        for (int i = 0; i < 12; ++i) {
            // Taken before the chunk is added, because the console also measures its text before
            // appending.
            const size_t length = expected.size();
            console.Output("%s", chunk.c_str());
            if (length + chunk.size() + 2 > static_cast<size_t>(capacity)) {
                capacity += static_cast<int32_t>(chunk.size()) + 1024;
            }
            expected += chunk;
            ASSERT_EQ(console.Capacity(), capacity) << "output " << i;
        }
        EXPECT_EQ(std::string(console.Text()), expected);
        EXPECT_GT(console.Capacity(), 102400);
    }
    EXPECT_EQ(MemoryManager::Total(), totalBefore);  // the destructor frees the text
}

TEST(TErrStreamConsole, AnOutputIsCutAt16384Bytes) {
    TErrStreamConsole console;
    const std::string huge(20000, 'h');
    console.Output("%s", huge.c_str());
    // One byte of the 16384 is the terminating zero. The rest of the text is dropped, not carried
    // over to a further output.
    EXPECT_EQ(std::string(console.Text()), std::string(16383, 'h'));
}

TEST(TErrStreamConsole, DeletedThroughTheInterface) {
    const int64_t totalBefore = MemoryManager::Total();
    tagIConsole* console = new TErrStreamConsole();
    console->Output("%d", 5);
    // The interface's destructor is virtual, so deleting through the base pointer still runs the
    // one that frees the text. Otherwise the total would stay higher.
    delete console;
    EXPECT_EQ(MemoryManager::Total(), totalBefore);
}

}  // namespace console_test
