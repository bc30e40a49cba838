/*
 * Builds the options screen in the create event, from the outside in: a window, a scroll box
 * inside it, the rows inside the box, and last the close button on the window. Each level is
 * filled through WithEach, which makes the new widget the scope that the next calls run in, so
 * positions count from the widget that holds them. A row reads its setting when it is built and
 * gives its widget an id and a callback; from then on changes travel through the callback. The
 * step event only watches for the input that leaves the screen.
 */
#include "game/menus/options_screen.h"

#include <initializer_list>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/menus/room_navigation.h"
#include "game/menus/screen_controls.h"
#include "game/shell/player_settings.h"
#include "game/utility/with_each.h"
#include "game/widgets/widget_creation.h"
#include "game/widgets/widget_tree.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

constexpr int kOptionsLayer = -100000;
constexpr int kOptionsBoxX = 10;
constexpr int kOptionsBoxY = 70;
// Taken off the window's width: a window 952 wide gives a box of 896.
constexpr int kOptionsBoxNarrower = 56;
// Taken off the window's height: 524 gives a box of 394.
constexpr int kOptionsBoxShorter = 130;
constexpr int kOptionsScrollStep = 16;
constexpr int kOptionsHeadingX = 34;
constexpr int kOptionsLabelX = 70;
constexpr int kOptionsControlX = 316;
constexpr int kOptionsSliderWidth = 500;
// Colours hold red in the lowest byte and blue in the highest, which is why 0x00FFFF below is
// yellow and not cyan.
constexpr int kOptionsHeadingColour = 0x000000;
constexpr int kOptionsSettingColour = 0x00FFFF;  // yellow

// One radio of a row: its place, caption, value and tooltip.
struct OptionRadio {
    int x;
    // The slot of a global and not the text itself; it is read when the row is built.
    var::Slot caption;
    int value;
    var::Slot tooltip;
};

void AddOptionLabel(kzl::Scope& box, const char* name, var::Slot text, int x, int y, const Value& colour) {
    AddScreenLabel(box, name, x, y, box.Global(text), colour);
}

// The tooltip is written into the control after its creation, with the control as scope, because
// the create calls take no tooltip.
void SetOptionTooltip(kzl::Scope& box, const char* name, const Value& control, var::Slot tooltip) {
    WithEach(box, control, name, [&](kzl::Scope& c) { c.Self(var::_tooltipText) = c.Global(tooltip); });
}

// A toggle stands 6 pixels below its label.
void AddToggleRow(kzl::Scope& box, const char* name, var::Slot text, int y, const Value& colour, var::Slot setting,
                  const char* id, var::Slot tooltip) {
    AddOptionLabel(box, name, text, kOptionsLabelX, y, colour);
    // The setting's present value becomes the toggle's starting state. The id must be one the
    // toggle callback knows, or a click changes nothing.
    const Value toggle = kzl::CallScript(box, kzl_Script_lightui_create_toggle, kOptionsControlX, y + 6,
                                         box.Global(setting), id, scripts::RoomOptionsToggleCallback);
    SetOptionTooltip(box, name, toggle, tooltip);
}

// The radio whose value the setting holds is on; a setting that is none of them leaves them all off. The
// difficulty's values are 64-bit integers, the speed's plain numbers.
void AddRadioRow(kzl::Scope& box, const char* name, var::Slot text, int y, int labelDown, const Value& colour,
                 var::Slot setting, const char* id, int callback, bool wholeValues,
                 std::initializer_list<OptionRadio> radios) {
    // Moves the label down against the radios: the speed row at 232 with 6 puts its label at 238,
    // the difficulty row at 288 with 4 at 292.
    AddOptionLabel(box, name, text, kOptionsLabelX, y + labelDown, colour);
    for (const OptionRadio& r : radios) {
        // The kind matters beyond the comparison: the radio hands this value to its callback, and
        // the game-mode branch passes it on unconverted.
        const Value value = wholeValues ? Value::Int64(r.value) : Value(r.value);
        // With a setting of 2 the values 0, 1 and 2 give off, off, on; with 7 all three are off.
        const int on = Value(box.Global(setting)) == value ? 1 : 0;
        const Value radio = kzl::CallScript(box, kzl_Script_lightui_create_radio, r.x, y, on, box.Global(r.caption),
                                            value, id, callback);
        // Run with the radio as scope, so that the white applies to this radio's caption and not
        // to the box.
        WithEach(box, radio, name, [&](kzl::Scope& c) {
            kzl::CallScript(c, kzl_Script_lightui_set_font_color, kWhite);
            c.Self(var::_tooltipText) = c.Global(r.tooltip);
        });
    }
}

// The slider stands level with its label and, unlike toggles and radios, gets no tooltip.
void AddSliderRow(kzl::Scope& box, const char* name, var::Slot text, int y, const Value& colour, var::Slot setting,
                  const char* id) {
    AddOptionLabel(box, name, text, kOptionsLabelX, y, colour);
    kzl::CallScript(box, kzl_Script_lightui_create_slider, kOptionsControlX, y, kOptionsSliderWidth,
                    box.Global(setting), id, scripts::RoomOptionsCallback);
}

// The box shows or hides each widget by its own extent, so a label and its controls have to end in
// the same scroll step. Moving one y or offset alone can leave a switch showing without its label.
void AddOptionRows(kzl::Scope& box, const char* name) {
    // Light grey, 0xF0F0F0. It comes from a runtime call, so it cannot stand among the constants
    // above.
    const Value preference = fn::make_colour_rgb(box, 240, 240, 240);
    // The negative y lifts the heading 12 pixels above the point the rows are measured from.
    AddOptionLabel(box, name, var::TextGameOptions, kOptionsHeadingX, -12, kOptionsHeadingColour);
    AddToggleRow(box, name, var::TextScreenToggle, 26, kOptionsSettingColour, var::CfgFullScreen, "FullScreenToggle",
                 var::TextTooltipFullScreen);
    AddToggleRow(box, name, var::TextCustomCursorToggle, 82, kOptionsSettingColour, var::CfgCustomCursor,
                 "CustomCursorToggle", var::TextTooltipCustomCursor);
    AddToggleRow(box, name, var::TextGameTrainToggle, 138, kOptionsSettingColour, var::CfgGameTrain,
                 "TextGameTrainToggle", var::TextTooltipGameTrain);
    AddOptionLabel(box, name, var::TextUserPreferences, kOptionsHeadingX, 194, kOptionsHeadingColour);
    AddRadioRow(box, name, var::TextLabelSpeed, 232, 6, preference, var::CfgGameSpeed, "GameSpeedRadio",
                scripts::RoomOptionsCallback, false,
                {{kOptionsControlX, var::TextLabelSpeedNormal, 0, var::TextTooltipSpeedNormal},
                 {492, var::TextLabelSpeedFast, 1, var::TextTooltipSpeedFast}});
    // Sent to the toggle callback although these are radios, because that is where
    // "GameModeChange" is handled; the slider callback would ignore it.
    AddRadioRow(box, name, var::TextGameDifficulty, 288, 4, preference, var::CfgMode, "GameModeChange",
                scripts::RoomOptionsToggleCallback, true,
                {{kOptionsControlX, var::TextGameDifficultyEasy, 0, var::TextTooltipEasy},
                 {492, var::TextGameDifficultyMedium, 1, var::TextTooltipMedium},
                 {672, var::TextGameDifficultyHard, 2, var::TextTooltipHard}});
    // The slider ids are looked up in the slider callback's table, which also holds the speed
    // radios' id.
    AddSliderRow(box, name, var::TextLabelMusic, 354, preference, var::CfgMusic, "MusicSlider");
    AddSliderRow(box, name, var::TextLabelSound, 422, preference, var::CfgSound, "SoundSlider");
    AddToggleRow(box, name, var::TextIdlePlayToggle, 478, preference, var::CfgIdlePlay, "IdlePlayToggle",
                 var::TextTooltipIdlePlay);
    AddToggleRow(box, name, var::TextAuraOptionToggle, 540, preference, var::CfgAuraOption, "AuraOptionToggle",
                 var::TextTooltipAura);
}

}  // namespace

// Adds nothing to the inherited event.
void kzl_Object_ObjRoomOptions_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomOptions_PreCreate_0");
    fn::event_inherited(s);
}

void kzl_Object_ObjRoomOptions_Create_0(CInstance* self, CInstance* other) {
    constexpr const char* kName = "kzl_Object_ObjRoomOptions_Create_0";
    kzl::Scope s(self, other, kName);
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_SetLayerId, kOptionsLayer);
    // The _Menu members, like _OkX and _OkY below, are not set in this function, so they must hold
    // their values by the time the inherited event has returned.
    const Value window = kzl::CallScript(s, kzl_Script_lightui_create_window, s.Self(var::_MenuX), s.Self(var::_MenuY),
                                         s.Self(var::_MenuW), s.Self(var::_MenuH), s.Global(var::TextMenuUserOptions),
                                         s.Self(var::_MenuType));
    // Copied out while the controller is still the scope; inside WithEach, Self means the window.
    const Value okX = s.Self(var::_OkX);
    const Value okY = s.Self(var::_OkY);
    WithEach(s, window, kName, [&](kzl::Scope& w) {
        kzl::CallScript(w, kzl_Script_lightui_set_font_color, kWhite);
        // Sized from the window's own width and height, so the box follows any change to the
        // window's measures.
        const Value box = kzl::CallScript(w, kzl_Script_lightui_create_scroll_box, kOptionsBoxX, kOptionsBoxY,
                                          w.Self(var::_w) - kOptionsBoxNarrower, w.Self(var::_h) - kOptionsBoxShorter,
                                          kOptionsScrollStep);
        WithEach(w, box, kName, [&](kzl::Scope& b) { AddOptionRows(b, kName); });
        // Created in the window's scope and not the box's, so the button stays in place while the
        // rows scroll.
        AddScreenCloseButton(w, kName, okX, okY, "ButtonOK", scripts::RoomOptionsButtonCallback,
                             var::TextTooltipReturn);
    });
}

void kzl_Object_ObjRoomOptions_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomOptions_Step_0");
    // Passes the close button's id, so that keys and button leave by the same path.
    if (ScreenLeavePressed(s)) kzl::CallScript(s, kzl_Script_RoomOptionsButtonCallback, "ButtonOK");
}
