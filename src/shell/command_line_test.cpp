/*
 * Checks the tokenizer, the option walk, the relaunch list and the ini readers by running small
 * inputs through them and then reading the runner's globals. Those globals and the sleep margin
 * outlive a test, so the fixture puts back settings that a parse leaves alone. The ini keys come
 * from a map behind the lookup function, so no file is read.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <map>

#include "core/runner_globals.h"
#include "core/timing.h"

namespace command_line_test {

using Tokens = std::vector<std::string>;

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // -debug acts only while this path is empty, so one left by an earlier test would change
        // the result.
        runner::GameFilePath.clear();
        runner::ExitGameFile.clear();
        runner::LaunchArguments.clear();
        runner::Headless = false;
        runner::TraceCalls = false;
    }
    void TearDown() override {
        runner::GameFilePath.clear();
        runner::Headless = false;
        runner::NoErrors = false;
        runner::DebugOutputFile.clear();
        runner::ReleaseOutputFile.clear();
        // Left set, the flag would make OptionsIni_ReadWindows return at once in a test that reads
        // ini keys without parsing first.
        runner::SleepMarginGiven = false;
        // A parse clears the flag but not the margin itself, so a test's value would carry over.
        Timing_SetSleepMargin(10);
        // The command line has no option for these flags and an ini read skips missing keys, so
        // nothing else would undo a test's changes.
        runner::OrientLandscape = runner::OrientLandscapeFlipped = true;
        runner::OrientPortrait = runner::OrientPortraitFlipped = true;
    }
};

TEST_F(CommandLineTest, SplitsTokensAtBlanksAndDropsQuotationMarks) {
    // One text holds the edge cases: a blank inside quotes, two blanks and a tab in a row, an
    // empty quoted token that is kept, and quotation marks in the middle of a token.
    CommandLine_Parse("runner \"a b\" -game x.win  \t\"\" c\"d e\"f");
    EXPECT_EQ(runner::CommandLineArguments, (Tokens{"runner", "a b", "-game", "x.win", "", "cd ef"}));
    EXPECT_EQ(runner::GameFilePath, "x.win");
}

TEST_F(CommandLineTest, KeepsLongTokensAndManyTokensWhole) {
    // Token 0 has 10000 characters and t0 to t299 follow, 301 tokens in all, so t299 stands at
    // index 300.
    const std::string longToken(10000, 'x');
    std::string text = longToken;
    for (int i = 0; i < 300; ++i) text += " t" + std::to_string(i);
    CommandLine_Parse(text);
    ASSERT_EQ(runner::CommandLineArguments.size(), 301u);
    EXPECT_EQ(runner::CommandLineArguments[0], longToken);
    EXPECT_EQ(runner::CommandLineArguments[300], "t299");
}

TEST_F(CommandLineTest, CountsEveryTokenAndRestartsTheListAtEachParse) {
    // The list also counts log.txt, which -output consumes as its value, and "other", which
    // matches no option.
    CommandLine_ParseTokens({"/bin/runner", "-output", "log.txt", "-headless", "other"});
    EXPECT_EQ(runner::CommandLineArguments.size(), 5u);
    EXPECT_EQ(runner::ReleaseOutputFile, "log.txt");
    EXPECT_TRUE(runner::Headless);
    // With an empty text the token loop does not run, but the reset before it has already cleared
    // the list.
    CommandLine_Parse("");
    EXPECT_TRUE(runner::CommandLineArguments.empty());
}

TEST_F(CommandLineTest, ReadsTheValuesOfValueOptions) {
    // Mixes options that take one value with -profiledump, which takes two. After -dir has
    // swallowed -headless, the walk must be back in step to see -sleepmargin as an option.
    CommandLine_ParseTokens({"runner", "-exit", "menu.win", "-record", "in.rec", "-profiledump", "p.txt", "30",
                             "-debugoutput", "debug.txt", "-dir", "-headless", "-sleepmargin", "4"});
    EXPECT_EQ(runner::ExitGameFile, "menu.win");
    EXPECT_TRUE(runner::Recording);
    EXPECT_EQ(runner::RecordFile, "in.rec");
    EXPECT_EQ(runner::ProfileDumpFile, "p.txt");
    EXPECT_EQ(runner::ProfileDumpSeconds, 30);
    EXPECT_EQ(runner::DebugOutputFile, "debug.txt");
    EXPECT_FALSE(runner::Headless) << "-dir consumes the token after it";
    EXPECT_EQ(Timing_GetSleepMargin(), 4);
}

TEST_F(CommandLineTest, AValueOptionAtTheEndTakesAnEmptyValue) {
    // No parse clears this path, so the empty result below can only come from -game itself.
    runner::GameFilePath = "beside.win";
    CommandLine_ParseTokens({"runner", "-game"});
    EXPECT_EQ(runner::GameFilePath, "");
}

TEST_F(CommandLineTest, ResetsThePerPassSwitchesAtEachParse) {
    // Moves each of these switches away from its default, so that the second parse, which names no
    // option, shows the reset.
    CommandLine_ParseTokens({"runner", "-oldexec", "-noaudio", "-inawindow", "-ext", "-audiodebug", "-playback", "f"});
    EXPECT_FALSE(runner::ExecuteCode);
    EXPECT_TRUE(runner::NoAudio);
    EXPECT_TRUE(runner::InAWindow);
    EXPECT_TRUE(runner::TraceExtensions);
    EXPECT_TRUE(runner::Playback);
    EXPECT_EQ(runner::DebugMask, 0x10u);
    CommandLine_ParseTokens({"runner"});
    EXPECT_TRUE(runner::ExecuteCode);
    EXPECT_FALSE(runner::NoAudio);
    EXPECT_FALSE(runner::InAWindow);
    EXPECT_FALSE(runner::TraceExtensions);
    EXPECT_FALSE(runner::Playback);
    EXPECT_EQ(runner::DebugMask, 0u);
}

TEST_F(CommandLineTest, DebugActsOnlyWhileNoGameFileIsKnown) {
    struct Case {
        // The game path already known before the parse.
        const char* beside;
        Tokens tokens;
        // The expected DebugMask after the parse.
        uint32_t mask;
    };
    for (const Case& c : {
             Case{"", {"runner", "-debug", "-game", "x.win"}, 2},
             Case{"", {"runner", "-game", "x.win", "-debug"}, 0},
             Case{"data.win", {"runner", "-debug"}, 0},
             Case{"", {"runner", "-audiodebug", "-debug"}, 2},
             Case{"", {"runner", "-debug", "-audiodebug"}, 0x12},
         }) {
        // An earlier -game, or a path set here, keeps -debug from acting, so the mask stays 0.
        // With no path, -debug writes 2 over the 0x10 of an earlier -audiodebug, and a later one
        // adds its bit: 2 | 0x10 = 0x12.
        runner::GameFilePath = c.beside;
        CommandLine_ParseTokens(c.tokens);
        EXPECT_EQ(runner::DebugMask, c.mask) << c.tokens[1] << " " << c.tokens.back();
        // In these cases -debug alone sets bit 2 and it sets DebugMode with it, so the two have to
        // agree.
        EXPECT_EQ(runner::DebugMode, (c.mask & 2) != 0);
    }
}

TEST_F(CommandLineTest, TakesTheLaunchArgumentsOfTheUrlForm) {
    struct Case {
        const char* token;
        const char* arguments;
    };
    // The third case ends in two slashes and loses just one. The bare scheme comes last, after a
    // case with text, so its empty result shows that the old arguments are overwritten.
    for (Case c : {Case{"zudarodo://abc/", "abc"}, Case{"zudarodo:abc", "abc"}, Case{"zudarodo://a/b//", "a/b/"},
                   Case{"zudarodo:", ""}}) {
        CommandLine_ParseTokens({"runner", c.token});
        EXPECT_EQ(runner::LaunchArguments, c.arguments) << c.token;
    }
}

TEST_F(CommandLineTest, ComparesOptionsExactly) {
    // Another case, a longer name and a missing dash: none of them equals "-headless", so each
    // passes as an unknown token.
    CommandLine_ParseTokens({"runner", "-Headless", "-headless2", "headless"});
    EXPECT_FALSE(runner::Headless);
}

TEST_F(CommandLineTest, BuildsTheRelaunchCommandLine) {
    // Long and with blanks, to show that the path stays one token without quotation marks.
    const std::string longPath = "/games/" + std::string(5000, 'g') + " with blanks.win";
    EXPECT_EQ(CommandLine_RelaunchTokens(longPath, "menu.win"), (Tokens{"-game", longPath, "-exit", "menu.win"}));
    EXPECT_EQ(CommandLine_RelaunchTokens("a.win", ""), (Tokens{"-game", "a.win"}));
    // Feeds the list back in with -game as token 0, where a program path usually stands, so the
    // first token must be tested as an option too.
    CommandLine_ParseTokens(CommandLine_RelaunchTokens(longPath, "menu.win"));
    EXPECT_EQ(runner::GameFilePath, longPath);
    EXPECT_EQ(runner::ExitGameFile, "menu.win");
}

// The lambda keeps its own copy of keys, so the lookup stays valid after this function returns.
IniLookup Ini(std::map<std::pair<std::string, std::string>, std::string> keys) {
    return [keys](const std::string& section, const std::string& key) -> std::optional<std::string> {
        auto it = keys.find({section, key});
        // A missing key has to differ from an empty text: the readers skip the first but would
        // convert the second to 0.
        if (it == keys.end()) return std::nullopt;
        return it->second;
    };
}

TEST_F(CommandLineTest, OptionsIniSetsTheSleepMarginUnlessTheCommandLineDid) {
    // Clears SleepMarginGiven, without which the ini value below would be ignored.
    CommandLine_ParseTokens({"runner"});
    OptionsIni_Read(Ini({{{"Windows", "SleepMargin"}, "25"}}));
    EXPECT_EQ(Timing_GetSleepMargin(), 25);
    // A negative margin is raised to 0 before it is set.
    OptionsIni_Read(Ini({{{"Windows", "SleepMargin"}, "-3"}}));
    EXPECT_EQ(Timing_GetSleepMargin(), 0);
    // Now the command line sets the flag, so the 25 that follows must not replace the 7.
    CommandLine_ParseTokens({"runner", "-sleepmargin", "7"});
    OptionsIni_Read(Ini({{{"Windows", "SleepMargin"}, "25"}}));
    EXPECT_EQ(Timing_GetSleepMargin(), 7);
}

TEST_F(CommandLineTest, OptionsIniDebugOverwritesTheCommandLineMask) {
    CommandLine_ParseTokens({"runner", "-audiodebug"});
    // The parse has left 0x10 in the mask; the Debug key assigns 2 and drops it. "2" for Trace
    // shows that a number other than 0 counts as on.
    OptionsIni_Read(Ini({{{"DEFAULT", "Debug"}, "1"}, {{"DEFAULT", "Trace"}, "2"}}));
    EXPECT_EQ(runner::DebugMask, 2u);
    EXPECT_TRUE(runner::DebugMode);
    EXPECT_TRUE(runner::TraceCalls);
    OptionsIni_Read(Ini({{{"DEFAULT", "Debug"}, "0"}, {{"DEFAULT", "Trace"}, "0"}}));
    EXPECT_FALSE(runner::DebugMode);
    EXPECT_FALSE(runner::TraceCalls);
}

TEST_F(CommandLineTest, OptionsIniOrientationKeysTakeTrueFalseOrNumbers) {
    // One key for each way of reading: both words, a zero, and "yes", which has no digits and so
    // counts as 0.
    OptionsIni_Read(Ini({{{"DEFAULT", "OrientLandscape"}, "False"},
                         {{"DEFAULT", "OrientLandscapeFlipped"}, "0"},
                         {{"DEFAULT", "OrientPortrait"}, "True"},
                         {{"DEFAULT", "OrientPortraitFlipped"}, "yes"}}));
    EXPECT_FALSE(runner::OrientLandscape);
    EXPECT_FALSE(runner::OrientLandscapeFlipped);
    EXPECT_TRUE(runner::OrientPortrait);
    EXPECT_FALSE(runner::OrientPortraitFlipped);
    OptionsIni_Read(Ini({{{"DEFAULT", "OrientLandscape"}, "3"}}));
    EXPECT_TRUE(runner::OrientLandscape);
    EXPECT_FALSE(runner::OrientLandscapeFlipped) << "keys that are missing change nothing";
}

}  // namespace command_line_test
