/*
 * Runs the event code of three controller objects, one for each way a level can end, on top of
 * shared helpers. Each Create event calls StartOutcome, which resets the leave flag, starts alarm
 * 0 and stores the window's geometry on the controller; CreateOutcomeWindow then reads that
 * geometry, so the order matters. Alarm 0 only raises the flag, and the Step event acts on it or
 * on player input by calling LeaveForTheLevel. Draw is independent of that path and looks up the
 * animal's sprite again each time.
 */
#include "game/menus/level_outcome_screens.h"

#include <initializer_list>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_views.h"
#include "game/levels/level_build_state.h"
#include "game/menus/room_navigation.h"
#include "game/utility/logic_helpers.h"
#include "game/utility/with_each.h"
#include "game/widgets/widget_creation.h"
#include "game/widgets/widget_tree.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

constexpr int kOutcomeWindowWidth = 640;
constexpr int kOutcomeWindowHeight = 520;
constexpr int kOutcomeWindowLower = 4;
constexpr int kOutcomeWindowFramed = 31;
constexpr int kOutcomeViewWidth = 2;
constexpr int kOutcomeViewHeight = 3;
constexpr int kOutcomeFont = 1;
constexpr int kOutcomeEscapeKey = 27;

// The buttons stand on one line, each captioned 32 pixels to its left and above it; the corner button sits on the
// caption bar, 44 pixels in from the window's right edge.
constexpr int kOutcomeButtonY = 468;
constexpr int kOutcomeCaptionLeft = 32;
// Taken from the window width: 640 - 44 puts the corner button at x = 596.
constexpr int kOutcomeCornerInset = 44;
constexpr int kOutcomeCornerY = -36;
constexpr int kOutcomeCornerFrame = 0;

constexpr int kOutcomePaleBlue = 0xF0B4B4;  // (180, 180, 240), red in the low byte

// The animal: twice its size, its left 16 pixels before the room's middle.
constexpr int kOutcomeAnimalLeft = 16;
constexpr int kOutcomeAnimalScale = 2;

// One button and the label above it. The coordinates are relative to the window, and captionY is
// given separately because the label height differs between screens (422 or 430). The caption is a
// global slot, so its text is read when the window is built. The colour applies to the label only.
struct OutcomeChoice {
    int buttonX;
    int frame;
    const char* id;
    int captionY;
    var::Slot caption;
    int red, green, blue;
};
constexpr int kOutcomeMainMenuFrame = 6;
constexpr int kOutcomeGoOnFrame = 7;

// Its id repeats that of one of the screen's choices, so the corner button is a second way to the
// same action. The tooltip is a slot too, read when the window is built.
struct OutcomeCorner {
    const char* id;
    var::Slot tooltip;
};

// The second pass over the animal, none on the won screen.
struct OutcomeWash {
    // The colour multiplies the sprite's own, so white leaves it unchanged; alpha 1 is opaque.
    int colour;
    double alpha;
};

// The given global holds a map keyed by the animal's index. SelectTag yields the name for the
// caption and SelectSpec the sprite for drawing, so both maps need an entry for the same index.
Value OutcomeAnimal(kzl::Scope& s, var::Slot map) {
    return fn::ds_map_find_value(s, s.Global(map), s.Global(var::CfgDoruzuIndex));
}

// The controller's state and idle time-out, and its window's place: centred in view 0 (not in the room), 4 lower.
void StartOutcome(kzl::Scope& s, const Value& idleSteps) {
    s.Self(var::_LeaveTheRoomState) = 0;
    s.SetVar(builtin_var::alarm, idleSteps, 0);
    // The size must be stored before the position, whose formulas read it back.
    s.Self(var::_MenuW) = kOutcomeWindowWidth;
    s.Self(var::_MenuH) = kOutcomeWindowHeight;
    // In a view 1024 wide this gives (1024 - 640) / 2 = 192.
    s.Self(var::_MenuX) =
        kzl::Div(kzl::CallScript(s, kzl_Script___view_get, kOutcomeViewWidth, 0) - s.Self(var::_MenuW), 2);
    // In a view 600 high this gives (600 - 520) / 2 + 4 = 44.
    s.Self(var::_MenuY) =
        kzl::Div(kzl::CallScript(s, kzl_Script___view_get, kOutcomeViewHeight, 0) - s.Self(var::_MenuH), 2) +
        kOutcomeWindowLower;
    s.Self(var::_MenuType) = Value::Int64(kOutcomeWindowFramed);
}

// Alarms count steps, not seconds: 40 seconds at room speed 50 are 2000 steps. The count is fixed
// at creation and doesn't follow a later change of room speed.
Value OutcomeIdleSteps(kzl::Scope& s, int seconds) { return Value(seconds) * s.Var(builtin_var::room_speed); }

// Needs StartOutcome to have run on the same controller. The widgets are created with the window
// as self and in a fixed order: button and label for each choice, then the corner button.
void CreateOutcomeWindow(kzl::Scope& s, const char* name, const Value& caption,
                         std::initializer_list<OutcomeChoice> choices, const OutcomeCorner& corner) {
    const Value window = kzl::CallScript(s, kzl_Script_lightui_create_window, s.Self(var::_MenuX), s.Self(var::_MenuY),
                                         s.Self(var::_MenuW), s.Self(var::_MenuH), caption, s.Self(var::_MenuType));
    // Worked out before entering the window, because _MenuW belongs to the controller and self in
    // the block below is the window.
    const Value cornerX = Value(s.Self(var::_MenuW)) - kOutcomeCornerInset;
    WithEach(s, window, name, [&](kzl::Scope& w) {
        kzl::CallScript(w, kzl_Script_lightui_set_font_color, kWhite);
        for (const OutcomeChoice& choice : choices) {
            // The buttons share one callback, so the id is what tells their actions apart.
            kzl::CallScript(w, kzl_Script_lightui_create_icon_button, choice.buttonX, kOutcomeButtonY,
                            sprites::spr_255_icon_button_sheet, choice.frame, choice.id,
                            scripts::RoomGameMenuButtonCallback);
            const Value label =
                kzl::CallScript(w, kzl_Script_lightui_create_label, choice.buttonX - kOutcomeCaptionLeft,
                                choice.captionY, w.Global(choice.caption), kOutcomeFont);
            // Packed with red in the low byte: (248, 200, 200) becomes 0xC8C8F8.
            const Value colour = fn::make_colour_rgb(w, choice.red, choice.green, choice.blue);
            // Set on the label itself, so the window's caption keeps its white.
            WithEach(w, label, name,
                     [&](kzl::Scope& l) { kzl::CallScript(l, kzl_Script_lightui_set_font_color, colour); });
        }
        const Value button = kzl::CallScript(w, kzl_Script_lightui_create_icon_button, cornerX, kOutcomeCornerY,
                                             sprites::spr_255_icon_button_sheet, kOutcomeCornerFrame, corner.id,
                                             scripts::RoomGameMenuButtonCallback);
        const Value tooltip = w.Global(corner.tooltip);
        // The creating call takes no tooltip, so it is set on the finished button.
        WithEach(w, button, name, [&](kzl::Scope& b) { b.Self(var::_tooltipText) = tooltip; });
    });
}

bool OutcomeLeaveAsked(kzl::Scope& s) {
    // True only in the step in which the key goes down, so holding Escape doesn't count again.
    return fn::keyboard_check_pressed(s, kOutcomeEscapeKey) > 0.5 ||
           static_cast<bool>(Value(s.Global(var::UnivConfirm)));
}

// Every sound stops before the loading room builds the level again.
void LeaveForTheLevel(kzl::Scope& s) {
    fn::audio_stop_all(s);
    // Borrows the options screen's play action instead of naming a room here; it requests the
    // loading room.
    kzl::CallScript(s, kzl_Script_RoomOptionsButtonCallback, "ButtonPlay");
}

// The height is measured up from the room's bottom: in a room of 1024 by 600, 148 gives y = 452,
// and x is 512 - 16 = 496. The inherited event draws first, so the animal lies on top of it.
void DrawOutcomeAnimal(kzl::Scope& s, int above, std::initializer_list<OutcomeWash> passes) {
    fn::event_inherited(s);
    const Value sprite = OutcomeAnimal(s, var::SelectSpec);
    const Value x = kzl::Div(s.Var(builtin_var::room_width), 2) - kOutcomeAnimalLeft;
    const Value y = s.Var(builtin_var::room_height) - above;
    // Order matters: the opaque pass comes first and a translucent one tints it. Since the wash is
    // the same sprite redrawn, it colours the animal's shape and not the background around it.
    for (const OutcomeWash& pass : passes) {
        fn::draw_sprite_ext(s, sprite, 0, x, y, kOutcomeAnimalScale, kOutcomeAnimalScale, 0, pass.colour, pass.alpha);
    }
}

// Each name serves both the event's own scope and the nested blocks that build its window.
constexpr const char* kLostCreate = "kzl_Object_ObjRoomLost_Create_0";
constexpr const char* kNextLevelCreate = "kzl_Object_ObjRoomNextLevel_Create_0";
constexpr const char* kWonCreate = "kzl_Object_ObjRoomWon_Create_0";

}  // namespace

void kzl_Object_ObjRoomLost_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomLost_PreCreate_0");
    fn::event_inherited(s);
}

// The shell's automatic test mode waits only 5 seconds.
void kzl_Object_ObjRoomLost_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, kLostCreate);
    fn::event_inherited(s);
    StartOutcome(
        s, kzl::CallScript(s, kzl_Script_Iff, s.Global(var::TestQATimeout) > 0, OutcomeIdleSteps(s, 5), OutcomeIdleSteps(s, 40)));
    // Reads like "Rabbit - Level 7 Incomplete" when the stored level is 6. No space is added
    // before the last text, so it has to bring its own.
    const Value caption = OutcomeAnimal(s, var::SelectTag) + " - " + s.Global(var::TextLevelLabel) + " " +
                          kzl::CallScript(s, kzl_Script_LevelToStr) + s.Global(var::TextIncompleteLevel);
    CreateOutcomeWindow(s, kLostCreate, caption,
                        {{38, kOutcomeMainMenuFrame, "ButtonAbandonGame", 422, var::TextMenuGameGotoMain, 248, 200, 200},
                         {508, kOutcomeGoOnFrame, "ButtonRestartGame", 422, var::TextMenuGameTryAgain, 192, 192, 192}},
                        {"ButtonRestartGame", var::TextMenuGameReturn});
}

void kzl_Object_ObjRoomLost_Alarm_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomLost_Alarm_0");
    // Alarms run before Step, so the room is left in the same step in which the time runs out.
    s.Self(var::_LeaveTheRoomState) = 1;
}

void kzl_Object_ObjRoomLost_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomLost_Step_0");
    // Input and time-out meet in one flag, so several of them in the same step still leave once.
    if (OutcomeLeaveAsked(s)) s.Self(var::_LeaveTheRoomState) = 1;
    // With TestQATimeout above 0 the first Step leaves, before the alarm has run down.
    if (Value(s.Self(var::_LeaveTheRoomState)) == 1 || s.Global(var::TestQATimeout) > 0) LeaveForTheLevel(s);
}

// The animal under a pale-blue veil.
void kzl_Object_ObjRoomLost_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomLost_Draw_0");
    DrawOutcomeAnimal(s, 148, {{kWhite, 1}, {kOutcomePaleBlue, 0.35}});
}

void kzl_Object_ObjRoomNextLevel_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomNextLevel_PreCreate_0");
    fn::event_inherited(s);
}

// The shell has made the next level current, so the caption names it.
void kzl_Object_ObjRoomNextLevel_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, kNextLevelCreate);
    fn::event_inherited(s);
    StartOutcome(s, OutcomeIdleSteps(s, 45));
    // No separators are added here, so the middle text must carry its spaces: "Rabbit moves to
    // Level 2".
    const Value caption = OutcomeAnimal(s, var::SelectTag) + s.Global(var::TextAdvanceToLevel) +
                          kzl::CallScript(s, kzl_Script_LevelToStr);
    CreateOutcomeWindow(s, kNextLevelCreate, caption,
                        {{38, kOutcomeMainMenuFrame, "ButtonAbandonGame", 430, var::TextMenuGameGotoMain, 248, 200, 200},
                         {502, kOutcomeGoOnFrame, "ButtonRestartGame", 430, var::TextMenuGameNextLevel, 192, 192, 192}},
                        {"ButtonRestartGame", var::TextMenuGameNextLevel});
}

void kzl_Object_ObjRoomNextLevel_Alarm_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomNextLevel_Alarm_0");
    s.Self(var::_LeaveTheRoomState) = 1;
}

void kzl_Object_ObjRoomNextLevel_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomNextLevel_Step_0");
    if (OutcomeLeaveAsked(s)) s.Self(var::_LeaveTheRoomState) = 1;
    // Unlike the lost screen, this one doesn't look at TestQATimeout and waits its full 45
    // seconds.
    if (Value(s.Self(var::_LeaveTheRoomState)) == 1) LeaveForTheLevel(s);
}

// The animal under a faint green wash.
void kzl_Object_ObjRoomNextLevel_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomNextLevel_Draw_0");
    // 142 sets the animal 6 pixels lower than on the other two screens.
    DrawOutcomeAnimal(s, 142, {{kWhite, 1}, {kGreen, 0.2}});
}

void kzl_Object_ObjRoomWon_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomWon_PreCreate_0");
    fn::event_inherited(s);
}

// Both buttons lead to the main menu; the corner one reads " Continue Game ".
void kzl_Object_ObjRoomWon_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, kWonCreate);
    fn::event_inherited(s);
    StartOutcome(s, OutcomeIdleSteps(s, 60));
    // The space added here joins one already in the text, so two appear after the name; the tests
    // expect both.
    const Value caption = OutcomeAnimal(s, var::SelectTag) + " " + s.Global(var::TextCompletedAllLevels);
    // There is no next level to offer, so a single choice is passed and the window has three
    // widgets.
    CreateOutcomeWindow(s, kWonCreate, caption,
                        {{38, kOutcomeMainMenuFrame, "ButtonAbandonGame", 422, var::TextMenuGameGotoMain, 248, 200, 200}},
                        {"ButtonAbandonGame", var::TextMenuGameReturn});
}

void kzl_Object_ObjRoomWon_Alarm_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomWon_Alarm_0");
    s.Self(var::_LeaveTheRoomState) = 1;
}

// Escape, the confirm input and the time-out all replay through the loading room.
void kzl_Object_ObjRoomWon_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomWon_Step_0");
    // Once the alarm has raised the flag, the input is not read.
    if (Value(s.Self(var::_LeaveTheRoomState)) || OutcomeLeaveAsked(s)) {
        s.Self(var::_LeaveTheRoomState) = 1;
        LeaveForTheLevel(s);
    }
}

void kzl_Object_ObjRoomWon_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomWon_Draw_0");
    DrawOutcomeAnimal(s, 148, {{kWhite, 1}});
}
