#include "game/shell/text_tables.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"

using kzl::Return;
using kzl::Value;

namespace {

// Colours of the help page's credits lines (0xBBGGRR).
constexpr int kCyan = 16776960;

}  // namespace

// Only the English table exists: every language code, the five the configuration knows ("DE", "EL", "ES", "FR" and
// "IT") included, loads it, so that no screen reads a text that was never set.
TaggedValue& kzl_Script_MainCreateText(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_MainCreateText");
    kzl::CallScript(s, kzl_Script_MainTextEnglish);
    return Return(result, 0);
}

// The title and the web host come first, since texts after them are built from them. A second call writes the
// same help page again.
TaggedValue& kzl_Script_MainTextEnglish(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_MainTextEnglish");
    // Titles, links and credits.
    s.Global(var::TextGameLabel) = "Thicket Saga ";
    // Stored as a bare host, without a scheme, because it has two uses: the home address puts the
    // scheme before it, and the quit tip shows the host as it is.
    s.Global(var::TextWebHome) = "thicket-saga.example";
    // Joined from left to right, so a Value stands on the left of each + and two literals are
    // never added to each other. With revision 0.96 the pieces "Thicket Saga ", " - ", " Version "
    // and "0.96" give "Thicket Saga  -  Version 0.96", with two blanks on both sides of the dash.
    s.Global(var::TextGameVersionLabel) =
        Value(s.Global(var::TextGameLabel)) + " - " + " Version " + fn::string(s, s.Global(var::CfgGameRev));
    // The blank between the words comes from the end of TextGameLabel: "Thicket Saga " + "Menu"
    // gives "Thicket Saga Menu". Trimming the label would run the two together.
    s.Global(var::TextMenuGameSelection) = Value(s.Global(var::TextGameLabel)) + "Menu";
    s.Global(var::WebDurnHomeUrl) = Value("https://") + s.Global(var::TextWebHome);
    s.Global(var::WebTSHomeUrl) = Value(s.Global(var::WebDurnHomeUrl)) + "/games/thicket-saga";
    s.Global(var::WebFacebookUrl) = "https://social.example/thicketsaga";
    s.Global(var::WebTwitterUrl) = "https://microblog.example/thicketsaga";
    s.Global(var::WebYoutubeUrl) = "https://video.example/thicketsaga";
    s.Global(var::TextCopyright) = " Copyright the Thicket Saga team";
    s.Global(var::TextHelpFootnote) = Value(s.Global(var::TextCopyright)) + ". All rights reserved.";
    s.Global(var::TextAuthor) = " Made by the Thicket Saga team";
    s.Global(var::TextClickToContinue) = "Click to Continue";
    // Main menu and player names.
    s.Global(var::TextMenuGamePlayerWelcome) = "Welcome back ";
    // Blanks at the ends belong to the texts, here and below: the tests compare many of them
    // exactly, so tidying one away changes what is stored.
    s.Global(var::TextMenuEnterPlayerName) = " Enter your name ";
    s.Global(var::TextMenuPlayerNameLabel) = " Name: ";
    s.Global(var::TextMenuHighScores) = " High Scores ";
    s.Global(var::TextMenuHighScoresLev) = " Level ";
    s.Global(var::TextMenuHighScoresScr) = " Score ";
    s.Global(var::TextMenuHighScoresTop) = " Top Scores ";
    s.Global(var::TextMenuHelp) = "   Help   ";
    s.Global(var::TextMenuSelectLevel) = "Select a Level";
    s.Global(var::TextMenuUserOptions) = " Options ";
    s.Global(var::TextKeepName) = " No, keep it";
    s.Global(var::TextDeleteName) = " Yes, delete it";
    // Options.
    s.Global(var::TextGameOptions) = " Game Options ";
    s.Global(var::TextLabelQuality) = "High Quality";
    s.Global(var::TextScreenToggle) = "Full Screen";
    s.Global(var::TextCustomCursorToggle) = "Custom Cursor";
    s.Global(var::TextGameTrainToggle) = "Learn to Play";
    s.Global(var::TextUserPreferences) = " Player Preferences ";
    s.Global(var::TextIdlePlayToggle) = "Auto-play";
    s.Global(var::TextAutoPlayOn) = "Auto-play On";
    s.Global(var::TextAutoPlayOff) = "Auto-play Off";
    s.Global(var::TextAuraOptionToggle) = "Identify Doruzus";
    s.Global(var::TextGameDifficulty) = "Game Difficulty ";
    s.Global(var::TextGameDifficultyEasy) = "Easy";
    s.Global(var::TextGameDifficultyMedium) = "Medium";
    s.Global(var::TextGameDifficultyHard) = "Hard";
    s.Global(var::TextLabelMusic) = "Music";
    s.Global(var::TextLabelSound) = "Sound FX";
    s.Global(var::TextLabelSpeed) = "Game Speed";
    s.Global(var::TextLabelSpeedNormal) = "Normal";
    s.Global(var::TextLabelSpeedFast) = "Fast";
    // Pause menu and level end.
    s.Global(var::TextMenuGamePause) = " PAUSE ";
    s.Global(var::TextMenuGameGotoMain) = " Main Menu ";
    s.Global(var::TextMenuGameRestart) = " Restart Level ";
    s.Global(var::TextMenuGameReturn) = " Continue Game ";
    s.Global(var::TextMenuGameTryAgain) = "Try Again";
    s.Global(var::TextMenuGameNextLevel) = "Next Level";
    s.Global(var::TextMenuGameRepeatLevel) = "Repeat Level";
    s.Global(var::TextMenuConfirm) = "Exit Game?";
    s.Global(var::TextLevelLabel) = "Level";
    s.Global(var::TextAdvanceToLevel) = " moves to Level ";
    s.Global(var::TextIncompleteLevel) = " Incomplete";
    s.Global(var::TextCompletedAllLevels) = " Completed all levels";
    // Food web.
    s.Global(var::TextFoodWeb) = " - Food Chain";
    s.Global(var::TextPredators) = "Predators";
    s.Global(var::TextPrey) = "Prey";
    s.Global(var::TextCompetitors) = "Competitors";
    s.Global(var::TextPowerups) = "Powerups";
    // Button tips.
    s.Global(var::TextTooltipPlay) = " Click To Play ";
    s.Global(var::TextTooltipPause) = " Pause The Game ";
    s.Global(var::TextTooltipFoodWeb) = " Food Web ";
    s.Global(var::TextTooltipReturn) = " Back to the Game ";
    s.Global(var::TextTooltipQuitGame) = "Quit";
    s.Global(var::TextTooltipGameOptions) = "Options";
    s.Global(var::TextTooltipSelectALevel) = "Levels";
    s.Global(var::TextTooltipHighScores) = "Scores";
    s.Global(var::TextTooltipHelp) = "Help";
    // Uses the bare host and not WebDurnHomeUrl, so the tip shows no scheme. It depends on
    // TextWebHome from the top of the function.
    s.Global(var::TextTooltipQuitWeb) = Value(s.Global(var::TextWebHome)) + " Home";
    s.Global(var::TextTooltipNameChange) = " Change Player ";
    s.Global(var::TextTooltipNameSelect) = " Select Player ";
    s.Global(var::TextTooltipConfirmYes) = " Exit Game";
    s.Global(var::TextTooltipUseKb) = " Switch to Keyboard ";
    s.Global(var::TextTooltipUseTouchscreen) = " Switch to Touchscreen ";
    s.Global(var::TextTooltipUseMouse) = " Switch to Mouse ";
    s.Global(var::TextTooltipFullScreen) = " Select Full-screen or Windowed mode ";
    s.Global(var::TextTooltipIdlePlay) = " If inactive, game will play by itself ";
    s.Global(var::TextTooltipGameTrain) = " Learn how to play Thicket Saga";
    s.Global(var::TextTooltipAura) = " Identify Predators/Prey by color ";
    s.Global(var::TextTooltipSpeedNormal) = " Casual paced game ";
    s.Global(var::TextTooltipSpeedFast) = " Fast paced game ";
    s.Global(var::TextTooltipEasy) = " Relaxed player mode ";
    s.Global(var::TextTooltipMedium) = " Average level mode ";
    s.Global(var::TextTooltipHard) = " Expert player mode ";
    s.Global(var::TextTooltipCustomCursor) = " Change the mouse cursor";
    // The tests walk the slots from TextGameLabel to this one and expect a non-empty text in all
    // of them, so a variable declared in between needs an assignment in this function.
    s.Global(var::TextTooltipCancelDeleteName) = " Cancel delete ";
    // The help page, last: it holds copies of the version label and the footnote.
    int i = 0;
    // The running index lets a line be put in without renumbering, but everything after it moves:
    // the page fills cells 0 to 31, and the tests name them by index. The array is not emptied
    // first, so a repeat call overwrites the same cells, and an array that was longer beforehand
    // would keep its extra ones.
    s.Global(var::TextHelpArr).SetElement(i++, 1);
    s.Global(var::TextHelpArr).SetElement(i++, 0);
    // Takes the text as it is now: changing CfgGameRev later alters neither this cell nor the
    // label until the script runs again.
    s.Global(var::TextHelpArr).SetElement(i++, s.Global(var::TextGameVersionLabel));
    s.Global(var::TextHelpArr).SetElement(i++, " ");
    s.Global(var::TextHelpArr).SetElement(i++, 0);
    s.Global(var::TextHelpArr).SetElement(i++, " Object of the game");
    s.Global(var::TextHelpArr).SetElement(i++, " ");
    s.Global(var::TextHelpArr).SetElement(i++, " Step into a wild forest and experience life through the");
    s.Global(var::TextHelpArr).SetElement(i++, " eyes of an animal. Try to catch your prey, while challenged");
    s.Global(var::TextHelpArr).SetElement(i++, " by predators and other dangerous competitors.");
    s.Global(var::TextHelpArr).SetElement(i++, " Thicket Saga is a never-ending adventure in the fascinating");
    s.Global(var::TextHelpArr).SetElement(i++, " world of Nature. ");
    s.Global(var::TextHelpArr).SetElement(i++, " ");
    s.Global(var::TextHelpArr).SetElement(i++, " All animals are placed randomly on the map, making each ");
    s.Global(var::TextHelpArr).SetElement(i++, " game unique and unpredictable, challenging you every time.");
    s.Global(var::TextHelpArr).SetElement(i++, " ");
    s.Global(var::TextHelpArr).SetElement(i++, 0);
    s.Global(var::TextHelpArr).SetElement(i++, "Credits");
    // From here a number stands directly before each of the five credit lines: cells 18, 20, 22,
    // 24 and 26 hold colours, and the odd cells 19 to 27 hold the lines. A new credit needs both
    // cells, or the alternation breaks.
    s.Global(var::TextHelpArr).SetElement(i++, kDarkRed);
    s.Global(var::TextHelpArr).SetElement(i++, " Design and programming: the Thicket Saga team");
    s.Global(var::TextHelpArr).SetElement(i++, kGreen);
    s.Global(var::TextHelpArr).SetElement(i++, " Game concept: the Thicket Saga team");
    // Red sits in the lowest byte, so this is 240 + 240 * 256 = 61680, a yellow.
    s.Global(var::TextHelpArr).SetElement(i++, fn::make_colour_rgb(s, 240, 240, 0));
    s.Global(var::TextHelpArr).SetElement(i++, " Music: original pieces from a royalty-free music library");
    s.Global(var::TextHelpArr).SetElement(i++, kCyan);
    s.Global(var::TextHelpArr).SetElement(i++, " Graphics: licensed stock artwork");
    s.Global(var::TextHelpArr).SetElement(i++, kCyan);
    s.Global(var::TextHelpArr).SetElement(i++, " Additional graphics: the Thicket Saga team, all rights reserved");
    // All three channels at 240 give 240 + 240 * 256 + 240 * 65536 = 15790320, a light grey stored
    // ahead of the blank lines and the footnote.
    s.Global(var::TextHelpArr).SetElement(i++, fn::make_colour_rgb(s, 240, 240, 240));
    s.Global(var::TextHelpArr).SetElement(i++, " ");
    s.Global(var::TextHelpArr).SetElement(i++, " ");
    s.Global(var::TextHelpArr).SetElement(i++, s.Global(var::TextHelpFootnote));
    return Return(result, 0);
}
