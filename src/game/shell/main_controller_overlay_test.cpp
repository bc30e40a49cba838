// The overlay drawn in a running room whose view 0 stands at (512, 40): the draw calls are written down.
#include "game/shell/main_controller_overlay.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/replaced_builtins.h"
#include "game/testing/viewer_game.h"

namespace main_controller_overlay_test {

using kzl::Value;

// The button numbers are written out again here, so a wrong constant in the overlay's code shows
// up as a failure.
constexpr int mb_left = 1, mb_right = 2;
constexpr double kViewX = 512, kViewY = 40;
constexpr double kStripWidth = 200, kStripHeight = 22;

// The mouse's buttons held, and those of mouse device 0; whether the window fills the screen.
std::set<int> MouseButtons;
// These stand at file level because the replacement functions below are plain functions and have
// no other way to get at a test's settings.
std::set<int> DeviceButtons;
double Fullscreen = 0;

void MouseCheck(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, MouseButtons.contains(static_cast<int>(Value_GetReal(&args[0]))) ? 1 : 0);
}
// The device number comes first and the button second; a device other than 0 has nothing held.
void DeviceCheck(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const bool held = Value_GetReal(&args[0]) == 0 && DeviceButtons.contains(static_cast<int>(Value_GetReal(&args[1])));
    Value_InitReal(&result, held ? 1 : 0);
}
// The answer is a template argument because a plain function cannot carry a value of its own; each
// constant gets its own function.
template <int N>
void Answer(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, N);
}
void FullscreenNow(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, Fullscreen);
}

// One overlay in the running room with the settings the body gives: the draw calls it made.
template <typename Settings>
std::vector<std::string> Overlay(Settings settings, std::string* stdXY = nullptr) {
    // The body handed to ViewerCreate captures nothing, so the settings, the result and the
    // pointer for the room's mouse position reach it through statics. They outlive a call, which
    // is why each call fills them anew before the game runs.
    static std::vector<std::string> calls;
    static std::function<void(kzl::Scope&)> set;
    static std::string* roomPointer;
    calls.clear();
    set = settings;
    roomPointer = stdXY;
    game_testing::ViewerGame game;
    game_testing::ViewerCreate = [](kzl::Scope& s) {
        game_testing::ReplacedBuiltins machine;
        machine.Replace("mouse_check_button", MouseCheck);
        machine.Replace("device_mouse_check_button", DeviceCheck);
        // 7 and 9 are the window coordinates the pointer line must show as "GUI XY:7,9".
        machine.Replace("window_mouse_get_x", Answer<7>);
        machine.Replace("window_mouse_get_y", Answer<9>);
        machine.Replace("window_get_fullscreen", FullscreenNow);
        machine.Replace("sprite_get_width", Answer<static_cast<int>(kStripWidth)>);
        machine.Replace("sprite_get_height", Answer<static_cast<int>(kStripHeight)>);
        // Start values come before the caller's settings, so a test names only what it changes:
        // both switches off, a mouse as pointer, and the pointer at (30, 12).
        for (var::Slot off : {var::DebugMouse, var::BorderlessWindow}) s.Global(off) = 0;
        s.Global(var::UnivMouseType) = 1;
        s.Global(var::UnivX) = 30;
        s.Global(var::UnivY) = 12;
        set(s);
        // The room's mouse position is not fixed by the replacements, so it is read in the same
        // running room and handed back for the expected text.
        if (roomPointer != nullptr) {
            *roomPointer = std::string(fn::string(s, s.Var(builtin_var::mouse_x)).Text()) + "," +
                           fn::string(s, s.Var(builtin_var::mouse_y)).Text();
        }
        // Recording starts after the settings and the reading of the mouse, so the list holds the
        // overlay's own draw calls in their order.
        game_testing::BuiltinRecorder recorder{"draw_set_colour", "draw_text", "draw_sprite_ext"};
        kzl::CallScript(s, kzl_Script_MainDrawEnd);
        calls = recorder.Take();
    };
    game.Run(1);
    return calls;
}

class MainDrawEnd : public testing::Test {
protected:
    // The file-level settings last from one test to the next, so each test begins with no button
    // held and a window that does not fill the screen.
    void SetUp() override {
        MouseButtons.clear();
        DeviceButtons.clear();
        Fullscreen = 0;
    }
};

TEST_F(MainDrawEnd, WithBothSwitchesOffNothingIsDrawn) {
    EXPECT_TRUE(Overlay([](kzl::Scope&) {}).empty());
}

// The three pointer pairs, tagged and coloured by the first button held: the mouse's own before device 0's,
// left before right.
TEST_F(MainDrawEnd, ThePointerLineNamesTheButtonHeld) {
    // The second and fourth rows hold both buttons of one source, where left must win; the last
    // row holds none and expects yellow without a tag.
    const struct {
        std::set<int> mouse, device;
        const char* tag;
        int colour;
    } cases[] = {
        {{mb_left}, {}, " {l}", 255},          {{mb_left, mb_right}, {}, " {l}", 255}, {{mb_right}, {}, " {r}", 65280},
        {{}, {mb_left, mb_right}, " [L]", 255}, {{}, {mb_right}, " [R]", 65280},       {{}, {}, "", 65535},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        MouseButtons = c.mouse;
        DeviceButtons = c.device;
        std::string stdXY;
        const std::vector<std::string> calls =
            Overlay([](kzl::Scope& s) { s.Global(var::DebugMouse) = 1; }, &stdXY);
        const std::string text = "XY: 30,12 GUI XY:7,9 STD XY:" + stdXY + c.tag;
        // The colour must be set before the text is drawn. The place is the view's corner plus the
        // offsets: 512 + 50 = 562 and 40 + 566 = 606.
        EXPECT_EQ(calls, (std::vector<std::string>{"draw_set_colour(" + std::to_string(c.colour) + ")",
                                                   "draw_text(562, 606, \"" + text + "\")"}));
    }
}

// The strip's picture shows while the pointer is over its rectangle at the view's corner, edges included, for a
// mouse in a window.
TEST_F(MainDrawEnd, TheStripShowsWhileThePointerIsOverIt) {
    const std::string strip = "draw_sprite_ext(278, 0, 512, 40, 1, 1, 0, 16777215, 0.8)";
    // Static, so that the settings lambda can read them without a capture.
    static double x, y, mouseType;
    // The strip covers (512, 40) to (712, 62). Both corners count as over it, while 713, 63 and
    // 511 lie just outside. The last two rows are well inside, and only the full screen or the
    // pointer type keeps the picture away.
    const struct {
        double x, y, fullscreen, mouseType;
        bool shown;
    } cases[] = {
        {kViewX, kViewY, 0, 1, true},
        {kViewX + kStripWidth, kViewY + kStripHeight, 0, 1, true},
        {kViewX + kStripWidth + 1, kViewY, 0, 1, false},
        {kViewX, kViewY + kStripHeight + 1, 0, 1, false},
        {kViewX - 1, kViewY + 5, 0, 1, false},
        {kViewX + 5, kViewY + 5, 1, 1, false},
        {kViewX + 5, kViewY + 5, 0, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " fullscreen " << c.fullscreen << " pointer "
                                        << c.mouseType);
        x = c.x;
        y = c.y;
        mouseType = c.mouseType;
        Fullscreen = c.fullscreen;
        const std::vector<std::string> calls = Overlay([](kzl::Scope& s) {
            s.Global(var::BorderlessWindow) = 1;
            s.Global(var::UnivX) = x;
            s.Global(var::UnivY) = y;
            s.Global(var::UnivMouseType) = mouseType;
        });
        // An empty list also shows that the pointer line stays out, since its switch is off here.
        EXPECT_EQ(calls, c.shown ? std::vector<std::string>{strip} : std::vector<std::string>{});
    }
}

}  // namespace main_controller_overlay_test
