/*
 * Runs the text scripts against a test game's globals and reads the variables back as strings. The
 * fixture sets the revision and the language before every test. The first test checks wordings
 * exactly and composed addresses by their shape, the second goes through the help page cell by
 * cell, and the third tries language codes through MainCreateText. A changed wording, blank or
 * cell order therefore usually needs its table here changed too.
 */
#include "game/shell/text_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"

namespace text_tables_test {

using game_testing::Text;
using kzl::Value;

class TextTables : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        GameCodeTest::SetUp();
        // The composed labels depend on this number: it is where the "0.96" in the expected
        // version texts comes from.
        Global(var::CfgGameRev) = 0.96;
        Global(var::CfgGameLanguage) = "EN";
    }
    std::string Of(var::Slot slot) { return Text(Global(slot)); }
    // The cells of an array's first row.
    static int32_t Length(const Value& array) {
        // Anything that is not an array, has no storage or has no rows counts as length 0. The
        // order of the checks matters, since kind decides whether arr may be read and rowCount
        // whether rows[0] exists.
        const TaggedValue* v = array.Raw();
        return v->kind == VALUE_ARRAY && v->arr != nullptr && v->arr->rowCount > 0 ? v->arr->rows[0].length : 0;
    }
};

TEST_F(TextTables, TheFixedTextsAreExactBlanksIncluded) {
    EXPECT_EQ(Run(kzl_Script_MainTextEnglish).Real(), 0);
    const struct {
        var::Slot slot;
        const char* text;
    } fixed[] = {
        {var::TextGameLabel, "Thicket Saga "},
        {var::TextGameVersionLabel, "Thicket Saga  -  Version 0.96"},
        {var::TextMenuGameSelection, "Thicket Saga Menu"},
        {var::TextClickToContinue, "Click to Continue"},
        {var::TextMenuGamePlayerWelcome, "Welcome back "},
        {var::TextMenuEnterPlayerName, " Enter your name "},
        {var::TextMenuPlayerNameLabel, " Name: "},
        {var::TextKeepName, " No, keep it"},
        {var::TextDeleteName, " Yes, delete it"},
        {var::TextTooltipCancelDeleteName, " Cancel delete "},
        {var::TextMenuSelectLevel, "Select a Level"},
        {var::TextMenuConfirm, "Exit Game?"},
        {var::TextTooltipConfirmYes, " Exit Game"},
        {var::TextLevelLabel, "Level"},
        {var::TextAdvanceToLevel, " moves to Level "},
        {var::TextIncompleteLevel, " Incomplete"},
        {var::TextCompletedAllLevels, " Completed all levels"},
        {var::TextFoodWeb, " - Food Chain"},
        {var::TextPredators, "Predators"},
        {var::TextPrey, "Prey"},
        {var::TextCompetitors, "Competitors"},
        {var::TextPowerups, "Powerups"},
        {var::TextGameDifficulty, "Game Difficulty "},
        {var::TextGameDifficultyEasy, "Easy"},
        {var::TextGameDifficultyMedium, "Medium"},
        {var::TextGameDifficultyHard, "Hard"},
        {var::TextTooltipEasy, " Relaxed player mode "},
        {var::TextTooltipMedium, " Average level mode "},
        {var::TextTooltipHard, " Expert player mode "},
        {var::TextLabelSpeed, "Game Speed"},
        {var::TextLabelSpeedNormal, "Normal"},
        {var::TextLabelSpeedFast, "Fast"},
        {var::TextTooltipSpeedNormal, " Casual paced game "},
        {var::TextTooltipSpeedFast, " Fast paced game "},
        {var::TextLabelMusic, "Music"},
        {var::TextLabelSound, "Sound FX"},
        {var::TextGameTrainToggle, "Learn to Play"},
        {var::TextTooltipGameTrain, " Learn how to play Thicket Saga"},
        {var::TextIdlePlayToggle, "Auto-play"},
        {var::TextTooltipIdlePlay, " If inactive, game will play by itself "},
        {var::TextAutoPlayOn, "Auto-play On"},
        {var::TextAutoPlayOff, "Auto-play Off"},
        {var::TextAuraOptionToggle, "Identify Doruzus"},
        {var::TextTooltipAura, " Identify Predators/Prey by color "},
        {var::TextScreenToggle, "Full Screen"},
        {var::TextTooltipFullScreen, " Select Full-screen or Windowed mode "},
        {var::TextCustomCursorToggle, "Custom Cursor"},
        {var::TextTooltipCustomCursor, " Change the mouse cursor"},
        {var::TextLabelQuality, "High Quality"},
        {var::TextMenuGamePause, " PAUSE "},
        {var::TextMenuGameGotoMain, " Main Menu "},
        {var::TextMenuGameRestart, " Restart Level "},
        {var::TextMenuGameReturn, " Continue Game "},
        {var::TextMenuGameTryAgain, "Try Again"},
        {var::TextMenuGameNextLevel, "Next Level"},
        {var::TextMenuGameRepeatLevel, "Repeat Level"},
        {var::TextMenuHighScores, " High Scores "},
        {var::TextMenuHelp, "   Help   "},
        {var::TextTooltipPlay, " Click To Play "},
        {var::TextTooltipUseKb, " Switch to Keyboard "},
    };
    for (const auto& f : fixed) EXPECT_EQ(Of(f.slot), f.text) << f.slot;
    // The composed ones.
    const std::string home = Of(var::TextWebHome);
    EXPECT_FALSE(home.empty());
    EXPECT_EQ(Of(var::WebDurnHomeUrl), "https://" + home);
    // rfind from position 0 can match at the very start or not at all, so a result of 0 means that
    // the second address begins with the first; the next line then asks for something after it.
    EXPECT_EQ(Of(var::WebTSHomeUrl).rfind(Of(var::WebDurnHomeUrl), 0), 0u);
    EXPECT_GT(Of(var::WebTSHomeUrl).size(), Of(var::WebDurnHomeUrl).size());
    EXPECT_EQ(Of(var::TextTooltipQuitWeb), home + " Home");
    for (var::Slot url : {var::WebFacebookUrl, var::WebTwitterUrl, var::WebYoutubeUrl}) {
        EXPECT_EQ(Of(url).rfind("https://", 0), 0u) << url;
    }
    // Every text variable is set.
    for (int slot = var::TextGameLabel; slot <= var::TextTooltipCancelDeleteName; ++slot) {
        // Goes by slot number, so it also covers variables in this range that the table above
        // leaves out; one that is left empty fails here.
        EXPECT_FALSE(Of(static_cast<var::Slot>(slot)).empty()) << slot;
    }
    // Both ends belong to the range, hence the + 1. Adding or removing a variable between them
    // changes the count, so this number has to follow.
    EXPECT_EQ(var::TextTooltipCancelDeleteName - var::TextGameLabel + 1, 88);
}

TEST_F(TextTables, TheHelpPageInterleavesColoursAndLines) {
    Run(kzl_Script_MainTextEnglish);
    const Value help = Global(var::TextHelpArr);
    // ASSERT stops the test, as the index reads below need all 32 cells: 10 colours, 16 lines, 5
    // credits and the footnote.
    ASSERT_EQ(Length(help), 32);
    const struct {
        int index;
        double colour;
    } colours[] = {{0, 1},      {1, 0},      {4, 0},         {16, 0},        {18, 128},
                   {20, 65280}, {22, 61680}, {24, 16776960}, {26, 16776960}, {28, 15790320}};
    // Colour numbers have red in the lowest byte: 128 is dark red, 65280 is 255 * 256 or green,
    // and 16776960 is 255 * 256 + 255 * 65536 or cyan.
    for (const auto& c : colours) EXPECT_EQ(kzl::Element(help, c.index).Real(), c.colour) << c.index;
    const struct {
        int index;
        const char* line;
    } lines[] = {{2, "Thicket Saga  -  Version 0.96"},
                 {3, " "},
                 {5, " Object of the game"},
                 {6, " "},
                 {7, " Step into a wild forest and experience life through the"},
                 {8, " eyes of an animal. Try to catch your prey, while challenged"},
                 {9, " by predators and other dangerous competitors."},
                 {10, " Thicket Saga is a never-ending adventure in the fascinating"},
                 {11, " world of Nature. "},
                 {12, " "},
                 {13, " All animals are placed randomly on the map, making each "},
                 {14, " game unique and unpredictable, challenging you every time."},
                 {15, " "},
                 {17, "Credits"},
                 {29, " "},
                 {30, " "}};
    for (const auto& l : lines) EXPECT_EQ(Text(kzl::Element(help, l.index)), l.line) << l.index;
    EXPECT_EQ(Text(kzl::Element(help, 31)), Of(var::TextHelpFootnote));
    // Credit lines sit in the odd cells 19 to 27, between their colours. Just the leading blank is
    // checked, so their wording may change without touching this test.
    for (int credit = 19; credit <= 27; credit += 2) EXPECT_EQ(Text(kzl::Element(help, credit))[0], ' ') << credit;
    // A second call writes the same page again.
    Run(kzl_Script_MainTextEnglish);
    // Still 32 and not 64: the second run overwrites from cell 0 instead of appending.
    EXPECT_EQ(Length(Global(var::TextHelpArr)), 32);
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(TextTables, EveryLanguageCodeLoadsTheEnglishTable) {
    for (const char* code : {"EN", "en", "DE", "EL", "ES", "FR", "IT", "xx", ""}) {
        // Puts a number over the text left by the previous code, so that the check below passes
        // just when this run has written "Music" again.
        Global(var::TextLabelMusic) = 0;
        Global(var::CfgGameLanguage) = code;
        EXPECT_EQ(Run(kzl_Script_MainCreateText).Real(), 0);
        EXPECT_EQ(Of(var::TextLabelMusic), "Music") << code;
    }
}

}  // namespace text_tables_test
