#include "game/menus/main_menu_screen.h"

#include <array>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/shell/player_names.h"
#include "game/shell/player_settings.h"
#include "game/utility/with_each.h"
#include "game/widgets/widget_creation.h"
#include "game/widgets/widget_tree.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

constexpr const char* kMainMenuCreate = "kzl_Object_ObjRoomMainMenu_Create_0";
constexpr int kMainMenuLayer = -100000;
// The window drops 6 pixels from the menu box's top, and draws neither its frame nor its caption band.
constexpr int kMainMenuWindowRaise = 6;
constexpr int kMainMenuWindowOptions = 0;
constexpr int kMainMenuFont = 1;

constexpr int kWelcomeX = 350;
constexpr int kWelcomeY = 60;
constexpr int kNameButtonX = kWelcomeX + 220;
constexpr int kNameButtonY = kWelcomeY - 16;
constexpr int kNameButtonPadding = 10;

constexpr int kMenuAnimals = 13;
constexpr int kAnimalGridTop = 25;

// The five navigation buttons sit 190 pixels apart, each under a caption centred over its 80 pixels.
constexpr int kNavigationLeft = 55;
constexpr int kNavigationStep = 190;
constexpr int kNavigationY = 474;
constexpr int kNavigationCaptionAbove = 36;
constexpr int kNavigationHalfWidth = 40;
struct NavigationIcon {
    var::Slot caption;
    const char* id;
    int frame;
};
constexpr NavigationIcon kNavigationIcons[] = {
    {var::TextTooltipQuitGame, "ButtonQuit", 1},       {var::TextTooltipGameOptions, "ButtonSelect", 2},
    {var::TextTooltipSelectALevel, "ButtonLevels", 3}, {var::TextTooltipHighScores, "ButtonScores", 4},
    {var::TextTooltipHelp, "ButtonHelp", 5},
};

struct GridPlace {
    int x;
    int y;
};

// The animals' places in the window, by animal: the rows from the top hold 1, 3, 4 and 5 animals, 100 pixels apart,
// with the icons 112 pixels apart; the numbering runs from the apex down to the bottom row's left end, so the
// first animal is bottom left. The apex stands 10 pixels right of the row below's middle.
constexpr std::array<GridPlace, kMenuAnimals> AnimalGrid() {
    constexpr int kColumnStep = 112, kRowStep = 100, kHalfStep = 52;
    constexpr struct {
        int offset;
        int count;
    } kRows[] = {{4 * kHalfStep + 10, 1}, {2 * kHalfStep, 3}, {kHalfStep, 4}, {0, 5}};
    std::array<GridPlace, kMenuAnimals> grid{};
    int animal = kMenuAnimals - 1;
    for (int row = 0; row < 4; ++row) {
        for (int column = kRows[row].count - 1; column >= 0; --column) {
            grid[animal--] = {kRows[row].offset + kColumnStep * column, kRowStep * row};
        }
    }
    return grid;
}
constexpr std::array<GridPlace, kMenuAnimals> kAnimalGrid = AnimalGrid();

void SetMainMenuFontColour(kzl::Scope& s, const Value& widget, int red, int green, int blue) {
    const Value colour = fn::make_colour_rgb(s, red, green, blue);
    WithEach(s, widget, kMainMenuCreate,
             [&](kzl::Scope& w) { kzl::CallScript(w, kzl_Script_lightui_set_font_color, colour); });
}

Value MainMenuTextWidth(kzl::Scope& s, const Value& text) {
    return fn::string_width(s, fn::string_hash_to_newline(s, text));
}

void CreatePlayerLine(kzl::Scope& w) {
    const Value welcome = Value(w.Global(var::CfgPlayerName)) == Value(w.Global(var::CfgGuestName))
                              ? Value("")
                              : Value(w.Global(var::TextMenuGamePlayerWelcome));
    SetMainMenuFontColour(
        w, kzl::CallScript(w, kzl_Script_lightui_create_label, kWelcomeX, kWelcomeY, welcome, kMainMenuFont), 240, 240,
        240);
    const Value name =
        Value("  ") + kzl::CallScript(w, kzl_Script_GetFormatUserName, w.Global(var::CfgPlayerName)) + Value("  ");
    const Value button = kzl::CallScript(w, kzl_Script_lightui_create_menu_button, kNameButtonX, kNameButtonY,
                                         MainMenuTextWidth(w, name) + kNameButtonPadding, name, "ButtonNameChange",
                                         scripts::RoomOptionsButtonCallback);
    const Value tooltip = w.Global(var::TextTooltipNameChange);
    WithEach(w, button, kMainMenuCreate, [&](kzl::Scope& b) { b.Self(var::_tooltipText) = tooltip; });
}

// Every animal takes presses and is outlined, whatever the player has reached with it.
void CreateAnimalButtons(kzl::Scope& w) {
    w.Global(var::MaxDoruzusSel) = kMenuAnimals;
    for (int animal = 0; animal < kMenuAnimals; ++animal) {
        const Value button = kzl::CallScript(
            w, kzl_Script_lightui_create_icon_button, kAnimalGrid[animal].x, kAnimalGridTop + kAnimalGrid[animal].y,
            sprites::spr_218_animal_portraits_main_menu_a, animal, Value("DORUZU_SEL") + fn::string(w, animal),
            scripts::RoomOptionsPlayerUnitSelectionCallback);
        WithEach(w, button, kMainMenuCreate, [](kzl::Scope& b) {
            b.Self(var::_active) = 1;
            b.Self(var::_outlined) = b.Self(var::_active);
        });
    }
}

void CreateNavigationRow(kzl::Scope& w) {
    int x = kNavigationLeft;
    for (const NavigationIcon& icon : kNavigationIcons) {
        const Value caption = w.Global(icon.caption);
        const Value offset = Value(kNavigationHalfWidth) - kzl::Div(MainMenuTextWidth(w, caption), 2);
        SetMainMenuFontColour(w,
                              kzl::CallScript(w, kzl_Script_lightui_create_label, Value(x) + offset,
                                              kNavigationY - kNavigationCaptionAbove, caption, kMainMenuFont),
                              94, 66, 38);
        kzl::CallScript(w, kzl_Script_lightui_create_icon_button, x, kNavigationY, sprites::spr_255_icon_button_sheet,
                        icon.frame, icon.id, scripts::RoomOptionsButtonCallback);
        x += kNavigationStep;
    }
}

// Run as the window, so that every widget becomes its child, placed relative to it. The texts are measured in the
// font they are drawn in.
void FillMainMenuWindow(kzl::Scope& w) {
    kzl::CallScript(w, kzl_Script_lightui_set_font_color, fn::make_colour_rgb(w, 230, 250, 230));
    fn::draw_set_font(w, kMainMenuFont);
    CreatePlayerLine(w);
    CreateAnimalButtons(w);
    CreateNavigationRow(w);
}

}  // namespace

void kzl_Object_ObjRoomMainMenu_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, kMainMenuCreate);
    WithEach(s, objects::ObjRoomMainMenu, kMainMenuCreate, [](kzl::Scope& c) {
        fn::event_inherited(c);
        kzl::CallScript(c, kzl_Script_SetLayerId, kMainMenuLayer);
        if (Value(c.Global(var::CfgMusic)) == 0) fn::audio_stop_all(c);
        kzl::CallScript(c, kzl_Script_MainSetGameLevel, c.Global(var::CfgLevel));
        c.Self(var::_MenuType) = Value::Int64(kMainMenuWindowOptions);
        const Value window = kzl::CallScript(
            c, kzl_Script_lightui_create_window, c.Self(var::_MenuX), Value(c.Self(var::_MenuY)) - kMainMenuWindowRaise,
            c.Self(var::_MenuW), c.Self(var::_MenuH), c.Global(var::TextMenuGameSelection), c.Self(var::_MenuType));
        WithEach(c, window, kMainMenuCreate, FillMainMenuWindow);
    });
}
