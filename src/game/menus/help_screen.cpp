/*
 * Creation builds the whole screen, and after that each step only checks whether the player wants
 * to leave. The inherited creation event has to run first, because the window's rectangle and the
 * close button's position are read from fields that nothing here sets. Building then goes inward
 * through nested scopes: the controller makes the window, the window makes its box and buttons,
 * and the box makes the labels.
 */
#include "game/menus/help_screen.h"

#include <cstdint>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/menus/room_navigation.h"
#include "game/menus/screen_controls.h"
#include "game/menus/web_links.h"
#include "game/utility/with_each.h"
#include "game/widgets/widget_creation.h"
#include "game/widgets/widget_tree.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

// Style bit 1 alone of the window's bits 1 and 2: a framed panel without a caption bar.
constexpr int kHelpWindowType = 5;
constexpr int kHelpBoxX = 10;
constexpr int kHelpBoxY = 90;
// Taken off the window's width and height: a 952 by 548 window gives a box of 896 by 378, which
// ends at y 468, 10 above the links.
constexpr int kHelpBoxNarrower = 56;
constexpr int kHelpBoxShorter = 170;
constexpr int kHelpScrollStep = 20;
constexpr int kHelpLineX = 8;
constexpr int kHelpLineHeight = 36;
constexpr int kHelpLinksX = 120;
constexpr int kHelpLinksY = 478;
constexpr int kHelpLinksStep = 200;

// The help text, one row per line: a number is the colour of the line after it and shares its row; a line without
// one is white. An entry that is neither still takes a row. A number that ends the text colours nothing.
void AddHelpLines(kzl::Scope& box, const char* name) {
    const Value lines = box.Global(var::TextHelpArr);
    int row = 0;
    for (int32_t i = 0; i < fn::array_length_1d(box, lines); ++i) {
        Value colour = kWhite;
        if (fn::is_real(box, kzl::Element(lines, i))) {
            colour = kzl::Element(lines, i);
            // Steps past the number to the line it colours. Of two numbers in a row the second is
            // taken as that line, so it gets no label but uses up a row, and the first colour is
            // lost.
            ++i;
            if (!(i < fn::array_length_1d(box, lines))) break;
        }
        const Value line = kzl::Element(lines, i);
        if (fn::is_string(box, line)) {
            AddScreenLabel(box, name, kHelpLineX, row * kHelpLineHeight, line, colour);
        }
        ++row;
    }
}

}  // namespace

void kzl_Object_ObjRoomHelp_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomHelp_PreCreate_0");
    fn::event_inherited(s);
}

void kzl_Object_ObjRoomHelp_Create_0(CInstance* self, CInstance* other) {
    constexpr const char* kName = "kzl_Object_ObjRoomHelp_Create_0";
    kzl::Scope s(self, other, kName);
    fn::event_inherited(s);
    // Read here because inside the blocks below the scope is the window, whose own fields Self
    // would give.
    const Value closeX = s.Self(var::_OkX);
    const Value closeY = s.Self(var::_OkY);
    s.Self(var::_MenuType) = Value::Int64(kHelpWindowType);
    const Value window = kzl::CallScript(s, kzl_Script_lightui_create_window, s.Self(var::_MenuX), s.Self(var::_MenuY),
                                         s.Self(var::_MenuW), s.Self(var::_MenuH), s.Global(var::TextMenuHelp),
                                         s.Self(var::_MenuType));
    WithEach(s, window, kName, [&](kzl::Scope& w) {
        kzl::CallScript(w, kzl_Script_lightui_set_font_color, kWhite);
        const Value box =
            kzl::CallScript(w, kzl_Script_lightui_create_scroll_box, kHelpBoxX, kHelpBoxY,
                            w.Self(var::_w) - kHelpBoxNarrower, w.Self(var::_h) - kHelpBoxShorter, kHelpScrollStep);
        // Run as the box, so that the labels go into it and scroll.
        WithEach(w, box, kName, [&](kzl::Scope& b) { AddHelpLines(b, kName); });
        kzl::CallScript(w, kzl_Script_CreateSocialMediaButtons, kHelpLinksX, kHelpLinksY, kHelpLinksStep);
        AddScreenCloseButton(w, kName, closeX, closeY, "ButtonOK", scripts::RoomOptionsButtonCallback,
                             var::TextTooltipReturn);
    });
}

void kzl_Object_ObjRoomHelp_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomHelp_Step_0");
    // The same callback and id as the close button, so both ways out behave alike.
    if (ScreenLeavePressed(s)) kzl::CallScript(s, kzl_Script_RoomOptionsButtonCallback, "ButtonOK");
}
