// The options' callbacks in the game run headless: the toggles and radios reach the game shell's settings with the
// values they should (the on/off options clamped, the game mode as given), switching the tutorial on restarts it, the
// animal buttons select the animal their id numbers, and the play button's call starts play through the loading
// room. Ids outside a table change nothing.
#include <gtest/gtest.h>

#include <string>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/menus/option_callbacks.h"
#include "game/menus/testing/menu_script_run.h"
#include "game/testing/builtin_recorder.h"
#include "game_asset_indices.h"

namespace option_callbacks_run_test {

using kzl::Value;

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class OptionCallbacksRun : public game_testing::MenuScriptRunTest {};

TEST_F(OptionCallbacksRun, TogglesReachTheirSettingsWithClampedValuesAndTheModeAsGiven) {
    // Created before the toggles run, so that it catches the call the full-screen row causes.
    game_testing::BuiltinRecorder window{"window_set_fullscreen"};
    // The rows run in order on the same globals. The mode goes to 2 and then 0, and idle play to 1
    // and then 0, so the second row of each pair passes only if the callback really writes.
    const struct {
        const char* id;
        double value;
        var::Slot setting;
        double expected;
    } toggles[] = {
        {"GameModeChange", 2, var::CfgMode, 2},
        {"GameModeChange", 0, var::CfgMode, 0},
        {"FullScreenToggle", 5, var::CfgFullScreen, 1},
        {"IdlePlayToggle", 3, var::CfgIdlePlay, 1},
        {"IdlePlayToggle", -2, var::CfgIdlePlay, 0},
        {"AuraOptionToggle", 1, var::CfgAuraOption, 1},
        {"CustomCursorToggle", 0, var::CfgCustomCursor, 0},
        {"GameQualityToggle", 1, var::CfgGameQuality, 1},
    };
    for (const auto& toggle : toggles) {
        Call(kzl_Script_RoomOptionsToggleCallback, toggle.id, toggle.value);
        EXPECT_EQ(Global(toggle.setting).Real(), toggle.expected) << toggle.id << " " << toggle.value;
    }
    // Exactly one call is expected: the 5 has arrived as 1, and no other row touches the window.
    EXPECT_EQ(window.Calls(), std::vector<std::string>{"window_set_fullscreen(1)"});
}

TEST_F(OptionCallbacksRun, SwitchingTheTutorialOnStartsItFromItsFirstStep) {
    // A step other than 0 makes a reset visible. Switching off is tried first because switching on
    // wipes the 5 that it has to leave alone.
    SetGlobal(var::TrainEventIndex, 5);
    Call(kzl_Script_RoomOptionsToggleCallback, "TextGameTrainToggle", 0);
    EXPECT_EQ(Global(var::TrainEventIndex).Real(), 5);
    EXPECT_EQ(Global(var::CfgGameTrain).Real(), 0);
    Call(kzl_Script_RoomOptionsToggleCallback, "TextGameTrainToggle", 1);
    EXPECT_EQ(Global(var::TrainEventIndex).Real(), 0);
    EXPECT_EQ(Global(var::CfgGameTrain).Real(), 1);
}

TEST_F(OptionCallbacksRun, AnUnknownToggleIsLoggedOnlyWhileDiagnosticsAreOn) {
    // Kept for comparison at the end, since the game-mode branch is the one that would store the 2
    // sent below unclamped.
    const double mode = Global(var::CfgMode).Real();
    for (int diagn : {0, 1}) {
        SetGlobal(var::Diagn, diagn);
        // Marked anew in each pass, so that only the lines of the call that follows are searched.
        const size_t mark = LogMark();
        // A real id, but one of the slider callback's, so the toggle callback has no entry for it.
        Call(kzl_Script_RoomOptionsToggleCallback, "MusicSlider", 2);
        // One check serves both passes: the message must be absent with Diagn at 0 and present
        // with it at 1.
        EXPECT_EQ(LogSince(mark).find("DIAGN: Invalid Options In Toggle selection") != std::string::npos, diagn == 1);
    }
    SetGlobal(var::Diagn, 0);
    EXPECT_EQ(Global(var::CfgMode).Real(), mode);
}

// The setter clamps the number to the selectable animals.
TEST_F(OptionCallbacksRun, AnAnimalButtonSelectsTheAnimalItsIdNumbers) {
    // Saved because the loop overwrites the limit with each row's own.
    const double selectable = Global(var::MaxDoruzusSel).Real();
    // With 5 selectable the highest index is 4, so asking for 12 gives 4. The order of the last
    // two rows matters: "DORUZU_SEL0" leaves animal 0, and "SEL7" must keep it, where a callback
    // that took the id would select 7.
    const struct {
        double selectable;
        const char* id;
        double animal;
    } buttons[] = {
        {13, "DORUZU_SEL3", 3}, {13, "DORUZU_SEL12", 12}, {5, "DORUZU_SEL12", 4},
        {13, "DORUZU_SEL0", 0}, {13, "SEL7", 0},  // no prefix: the animal stays
    };
    for (const auto& button : buttons) {
        SetGlobal(var::MaxDoruzusSel, button.selectable);
        Call(kzl_Script_RoomOptionsPlayerUnitSelectionCallback, button.id);
        EXPECT_EQ(Global(var::CfgDoruzuIndex).Real(), button.animal) << button.id << " of " << button.selectable;
    }
    // Animal 0 and the saved limit are put back, so that the rows' values do not carry over.
    Call(kzl_Script_RoomOptionsPlayerUnitSelectionCallback, "DORUZU_SEL0");
    SetGlobal(var::MaxDoruzusSel, selectable);
}

TEST_F(OptionCallbacksRun, ThePlayButtonsCallStartsPlayInTheModeItGives) {
    // Only the 1 counts here; the callback passes on "ButtonPlay" whatever id it is given.
    Call(kzl_Script_RoomOptionsModeRadioButtonCallback, "ButtonPlayDoruzu", 1);
    EXPECT_EQ(Global(var::CfgMode).Real(), 1);
    EXPECT_EQ(TakeRequestedRoom(), rooms::RoomLoad);
}

TEST_F(OptionCallbacksRun, SlidersAndSpeedRadiosReachTheirSetters) {
    // Starts from 0, so that the 1 read back can only come from the callback.
    SetGlobal(var::CfgGameSpeed, 0);
    Call(kzl_Script_RoomOptionsCallback, "GameSpeedRadio", 1);
    EXPECT_EQ(Global(var::CfgGameSpeed).Real(), 1);
    const double sound = Global(var::CfgSound).Real();
    // This id belongs to the toggle callback. Had it reached the speed setter, its 0 would show
    // against the 1 stored above.
    Call(kzl_Script_RoomOptionsCallback, "FullScreenToggle", 0);
    EXPECT_EQ(Global(var::CfgSound).Real(), sound);
    EXPECT_EQ(Global(var::CfgGameSpeed).Real(), 1);
}

}  // namespace option_callbacks_run_test
