// The main menu built in the game run headless: the frameless window inside the menu box with its 25 widgets in
// order (the welcome line and the name button, the thirteen animals in their pyramid, the five navigation buttons
// under their centred captions), a guest's screen without the welcome text, the sounds stopped only with the music
// off, the frame showing the portraits, the navigation icons and the name button, and a click on the options icon
// leading to the options screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/menus/testing/main_menu_run.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/pushed_input.h"
#include "game/testing/saved_screen.h"
#include "game_asset_indices.h"
#include "world/run_state.h"

namespace main_menu_screen_run_test {

using kzl::Value;

// The window's top left corner on the screen. Widget places are relative to it, so the drawn tests
// add both numbers to turn a widget's place into frame pixels.
constexpr int kWindowX = 36, kWindowY = 34;
constexpr int kPortraitSize = 32;
// The width is twice the 40 pixels that the screen uses to centre each caption over its button.
constexpr int kIconWidth = 80, kIconHeight = 64;

// A place relative to the window's corner, not to the screen.
struct Place {
    int x;
    int y;
};
// The animals by index, in the window.
constexpr Place kAnimalPlaces[13] = {{0, 325},   {112, 325}, {224, 325}, {336, 325}, {448, 325}, {52, 225}, {164, 225},
                                     {276, 225}, {388, 225}, {104, 125}, {216, 125}, {328, 125}, {218, 25}};
// What one navigation button and its caption should show; x is the button's left edge, from which
// the caption's place is worked out.
struct NavigationIcon {
    int x;
    var::Slot caption;
    const char* id;
    int frame;
};
// The x values are written out rather than computed: from 55 in steps of 190, which gives 245,
// 435, 625 and 815. A change to the screen's own spacing therefore fails here instead of moving
// the expectation along with it.
constexpr NavigationIcon kNavigation[5] = {{55, var::TextTooltipQuitGame, "ButtonQuit", 1},
                                           {245, var::TextTooltipGameOptions, "ButtonSelect", 2},
                                           {435, var::TextTooltipSelectALevel, "ButtonLevels", 3},
                                           {625, var::TextTooltipHighScores, "ButtonScores", 4},
                                           {815, var::TextTooltipHelp, "ButtonHelp", 5}};

class MainMenuScreen : public game_testing::MainMenuRunTest {
protected:
    // The width of the text in the labels' font, as the screen measures it.
    double TextWidth(const Value& text) {
        kzl::Scope s(controller, controller, "test");
        // Widths are measured in whatever font is current, so the labels' font has to be set
        // before measuring; the screen does the same before it creates its widgets.
        fn::draw_set_font(s, 1);
        // The text goes through the same hash conversion as on the screen; without it a caption
        // holding a line break would be measured as one longer line.
        return fn::string_width(s, fn::string_hash_to_newline(s, text)).Real();
    }
    static double Number(CInstance* widget, var::Slot slot) { return Of(widget, slot).Real(); }
};

// The widgets are found by creation order: child 0 is the welcome label, 1 the name button, 2 to
// 14 the animals, and from 15 on each caption comes directly before its button. Creating a widget
// earlier or later in the screen code shifts these indices.
TEST_F(MainMenuScreen, TheWindowHoldsItsWidgetsInOrderAtTheirPlaces) {
    EnterMainMenu("Ann");
    EXPECT_EQ(Number(window, var::_x), kWindowX);
    EXPECT_EQ(Number(window, var::_y), kWindowY);
    EXPECT_EQ(Number(window, var::_w), 952);
    EXPECT_EQ(Number(window, var::_h), 524);
    EXPECT_EQ(Number(window, var::_o), 0);
    EXPECT_EQ(Of(window, var::_t), "Thicket Saga Menu");
    EXPECT_EQ(Number(screen, var::_MenuType), 0);
    EXPECT_EQ(Number(screen, var::_LayerId), -100000);
    EXPECT_EQ(Global(var::MaxDoruzusSel).Real(), 13);

    const std::vector<CInstance*> children = Children();
    // 2 + 13 + 2 * 5 = 25. This has to stop the test on failure, since the indices used below
    // would otherwise run past the end of the list.
    ASSERT_EQ(children.size(), 25u);
    CInstance* welcome = children[0];
    EXPECT_EQ(welcome->objectIndex, objects::obj_lightui_label);
    EXPECT_EQ(Number(welcome, var::_x), 350);
    EXPECT_EQ(Number(welcome, var::_y), 60);
    EXPECT_EQ(Of(welcome, var::_t), "Welcome back ");
    EXPECT_EQ(Number(welcome, var::_font), 1);
    EXPECT_EQ(Number(welcome, var::_color), 0xF0F0F0);

    CInstance* name = children[1];
    EXPECT_EQ(name->objectIndex, objects::obj_lightui_menu_button);
    // The button is placed from the welcome label: 350 + 220 = 570 across and 60 - 16 = 44 down.
    EXPECT_EQ(Number(name, var::_x), 570);
    EXPECT_EQ(Number(name, var::_y), 44);
    EXPECT_EQ(Of(name, var::_t), "  Ann  ");
    // The two spaces on each side belong to the measured text; the 10 pixels of padding are added
    // on top.
    EXPECT_EQ(Number(name, var::_w), TextWidth("  Ann  ") + 10);
    EXPECT_EQ(Of(name, var::_id), "ButtonNameChange");
    EXPECT_EQ(Number(name, var::_cb), scripts::RoomOptionsButtonCallback);
    EXPECT_EQ(Of(name, var::_tooltipText), " Change Player ");

    for (int animal = 0; animal < 13; ++animal) {
        CInstance* icon = children[2 + animal];
        EXPECT_EQ(icon->objectIndex, objects::obj_lightui_icon_button) << animal;
        EXPECT_EQ(Of(icon, var::_id), ("DORUZU_SEL" + std::to_string(animal)).c_str()) << animal;
        EXPECT_EQ(Number(icon, var::_x), kAnimalPlaces[animal].x) << animal;
        EXPECT_EQ(Number(icon, var::_y), kAnimalPlaces[animal].y) << animal;
        EXPECT_EQ(Number(icon, var::_sprite), sprites::spr_218_animal_portraits_main_menu_a) << animal;
        EXPECT_EQ(Number(icon, var::_index), animal) << animal;
        EXPECT_EQ(Number(icon, var::_cb), scripts::RoomOptionsPlayerUnitSelectionCallback) << animal;
        EXPECT_EQ(Number(icon, var::_active), 1) << animal;
        EXPECT_EQ(Number(icon, var::_outlined), 1) << animal;
    }

    for (int i = 0; i < 5; ++i) {
        const NavigationIcon& expected = kNavigation[i];
        // For i = 1 the caption is child 17 and its button child 18.
        CInstance* caption = children[15 + 2 * i];
        CInstance* icon = children[16 + 2 * i];
        ASSERT_EQ(caption->objectIndex, objects::obj_lightui_label) << expected.id;
        const Value text = Global(expected.caption);
        EXPECT_EQ(Of(caption, var::_t), text) << expected.id;
        // Half the width is a whole number: a caption 85 pixels wide gives 42, so over the first
        // button it starts at 55 + 40 - 42 = 53.
        const long half = static_cast<long>(TextWidth(text)) / 2;
        EXPECT_EQ(Number(caption, var::_x), expected.x + 40 - half) << expected.id;
        // The caption stands 36 pixels above the buttons' top: 474 - 36 = 438.
        EXPECT_EQ(Number(caption, var::_y), 438) << expected.id;
        EXPECT_EQ(Number(caption, var::_color), 0x26425E) << expected.id;  // (94, 66, 38), red in the low byte
        ASSERT_EQ(icon->objectIndex, objects::obj_lightui_icon_button) << expected.id;
        EXPECT_EQ(Of(icon, var::_id), expected.id);
        EXPECT_EQ(Number(icon, var::_x), expected.x) << expected.id;
        EXPECT_EQ(Number(icon, var::_y), 474) << expected.id;
        EXPECT_EQ(Number(icon, var::_sprite), sprites::spr_255_icon_button_sheet) << expected.id;
        EXPECT_EQ(Number(icon, var::_index), expected.frame) << expected.id;
        EXPECT_EQ(Number(icon, var::_cb), scripts::RoomOptionsButtonCallback) << expected.id;
    }
}

// A guest sees no welcome text, but the button with the guest name still leads to the players screen; a long name
// is shortened on a wider button.
TEST_F(MainMenuScreen, TheNameButtonFollowsTheNameAndAGuestGetsNoWelcome) {
    EnterMainMenu("Ann");
    // The width is kept as a number because the screen is built again below, and the list of
    // children is read anew after each build.
    const double annWidth = Number(Children()[1], var::_w);

    SetGlobal(var::CfgPlayerName, Global(var::CfgGuestName));
    BuildAgain();
    std::vector<CInstance*> children = Children();
    ASSERT_EQ(children.size(), 25u);
    EXPECT_EQ(Of(children[0], var::_t), "");
    EXPECT_EQ(Of(children[1], var::_t), "  Enter Your Name  ");
    EXPECT_EQ(Of(children[1], var::_id), "ButtonNameChange");
    EXPECT_EQ(Number(children[1], var::_w), TextWidth("  Enter Your Name  ") + 10);

    SetGlobal(var::CfgPlayerName, "Maximilian Longname-Smith");
    BuildAgain();
    children = Children();
    // The expected text comes from the same script the screen calls, so the check does not depend
    // on how a long name is shortened.
    const Value shown = kzl::Value("  ") + Call(kzl_Script_GetFormatUserName, Global(var::CfgPlayerName)) + "  ";
    EXPECT_EQ(Of(children[1], var::_t), shown);
    EXPECT_EQ(Number(children[1], var::_w), TextWidth(shown) + 10);
    EXPECT_GT(Number(children[1], var::_w), annWidth);
    EXPECT_EQ(Of(children[0], var::_t), "Welcome back ");
}

TEST_F(MainMenuScreen, EnteringWithTheMusicOffStopsEverySound) {
    EnterMainMenu("Ann");
    for (const int music : {1, 0}) {
        SetGlobal(var::CfgMusic, music);
        // A new recorder for each pass, so that only the calls of that one build are counted.
        game_testing::BuiltinRecorder audio{"audio_stop_all"};
        BuildAgain();
        EXPECT_EQ(audio.Calls().size(), music == 0 ? 1u : 0u) << "music " << music;
    }
}

// The level is applied again for the animal: one beyond the last is brought back into range.
TEST_F(MainMenuScreen, EnteringAppliesTheLevelAgain) {
    EnterMainMenu("Ann");
    // Levels count from 0, so the last one is MaxLevels - 1: with 10 levels, 13 would come back as
    // 9.
    SetGlobal(var::CfgLevel, Global(var::MaxLevels).Real() + 3);
    BuildAgain();
    EXPECT_EQ(Global(var::CfgLevel).Real(), Global(var::MaxLevels).Real() - 1);
}

class MainMenuScreenDrawn : public game_testing::MainMenuRunTest {
protected:
    // The pixels of the rectangle that are not black.
    static int Lit(const game_testing::SavedScreen& screen, int left, int top, int width, int height) {
        int lit = 0;
        for (int y = top; y < top + height; ++y) {
            for (int x = left; x < left + width; ++x) {
                // A pixel counts as soon as one of its three channels is above zero, however dark
                // it looks.
                if (screen.Channel(x, y, 0) + screen.Channel(x, y, 1) + screen.Channel(x, y, 2) > 0) ++lit;
            }
        }
        return lit;
    }
};

TEST_F(MainMenuScreenDrawn, TheFrameShowsThePortraitsTheNavigationIconsAndTheNameButton) {
    EnterMainMenu("Ann");
    // The widgets exist once the menu is entered, but the picture needs a frame to be drawn before
    // it is saved.
    harness->RunFrames(1);
    const game_testing::SavedScreen screen = game_testing::SaveScreen(home, "main_menu.png");
    // The pixel places below hold only at this size. The furthest rectangle, the help button's,
    // ends at 36 + 815 + 80 = 931 across and 34 + 474 + 64 = 572 down, inside 1024 by 600.
    ASSERT_EQ(screen.width, 1024);
    ASSERT_EQ(screen.height, 600);
    for (int animal = 0; animal < 13; ++animal) {
        const Place& p = kAnimalPlaces[animal];
        // More than half of the square must be lit: over 512 of its 1024 pixels.
        EXPECT_GT(Lit(screen, kWindowX + p.x, kWindowY + p.y, kPortraitSize, kPortraitSize),
                  kPortraitSize * kPortraitSize / 2)
            << animal;
    }
    for (const NavigationIcon& icon : kNavigation) {
        EXPECT_GT(Lit(screen, kWindowX + icon.x, kWindowY + 474, kIconWidth, kIconHeight), kIconWidth * kIconHeight / 2)
            << icon.id;
    }
    CInstance* name = Children()[1];
    // The width is read from the button because it follows the name; one lit pixel in the 20 rows
    // from its top is enough.
    EXPECT_GT(Lit(screen, kWindowX + 570, kWindowY + 44, static_cast<int>(Of(name, var::_w).Real()), 20), 0);
}

TEST_F(MainMenuScreenDrawn, AClickOnTheOptionsIconLeadsToTheOptionsScreen) {
    EnterMainMenu("Ann");
    // The middle of the options button: 36 + 245 + 40 = 321 across and 34 + 474 + 32 = 540 down.
    const int x = kWindowX + 245 + kIconWidth / 2, y = kWindowY + 474 + kIconHeight / 2;
    game_testing::PushPointerTo(x, y);
    // Pointer, press and release are pushed apart with frames between them, so that the widgets
    // see each change in a step of its own.
    harness->RunFrames(2);
    game_testing::PushButton(true, x, y);
    harness->RunFrames(2);
    game_testing::PushButton(false, x, y);
    // Waits at most 10 frames for the room to change and stops as soon as it has; if it never
    // does, the check below fails rather than the test hanging.
    for (int frame = 0; frame < 10 && run::currentRoomIndex != rooms::RoomOptions; ++frame) harness->RunFrames(1);
    EXPECT_EQ(run::currentRoomIndex, rooms::RoomOptions);
}

}  // namespace main_menu_screen_run_test
