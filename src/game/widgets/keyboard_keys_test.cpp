/*
 * Runs key_button directly, with no game loop, by writing the pointer and style variables it reads
 * into the global object and then calling the script. Each test sets the pointer, starts a
 * recorder for the drawing built-ins, calls the key, and compares three results: the answered
 * state, the text gathered in _KeyString and the recorded draw calls. The variables keep their
 * values between calls within a test, so a test that calls the key more than once resets them or
 * counts on what was left.
 */
#include "game/widgets/keyboard_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/game_code_fixture.h"

namespace keyboard_keys_test {

using game_testing::BuiltinRecorder;
using game_testing::Text;
using kzl::Value;

// Values for the pressing flag alone; pressed and released are written as plain 0 or 1.
constexpr double kUp = 0, kHeld = 1;

// The flags are independent and may be set together, as pressing and pressed are in the step of a
// press. key_button checks them in the order of these fields and the last one set wins.
struct Pointer {
    double x, y;
    double pressing, pressed, released;
};

// The keyboard screen as the keys see it: the global object stands in for its controller.
class KeyboardKeys : public game_testing::GameCodeTest {
protected:
    // A fade and a scale of 1 leave alphas and sizes unchanged, so a test sets only the one it is
    // about. The highlight colours differ from the key's own blue and red, which lets a recorded
    // call be recognised by its colour: 0x00AA00 is written as 43520 and 0x005500 as 21760.
    void SetUp() override {
        GameCodeTest::SetUp();
        Global(var::_KeyString) = "";
        Global(var::ease_fase) = 1;
        Global(var::global_dpi) = 1;
        Global(var::highlight_a) = 0x00AA00;
        Global(var::highlight_b) = 0x005500;
    }

    // Writes all five values, so no flag of an earlier case survives. A release stays set until
    // the next call, and every key called meanwhile sees it.
    void PointAt(const Pointer& p) {
        Global(var::UnivX) = p.x;
        Global(var::UnivY) = p.y;
        Global(var::UnivPressing) = p.pressing;
        Global(var::UnivPressed) = p.pressed;
        Global(var::UnivReleased) = p.released;
    }

    // key_button at (200, 200), 100 x 100, in blue shading to red.
    double Key(const char* text, int kind, double w = 100, double h = 100) {
        return Run(kzl_Script_key_button, 200, 200, w, h, text, 0xFF0000, 0x0000FF, kind).Real();
    }

    std::string Typed() { return Text(Global(var::_KeyString)); }

    // Covers the seven built-ins key_button draws with. The helpers it calls to compute the scale
    // and the line breaks are left out, so they add nothing to the call lists and counts.
    static BuiltinRecorder DrawingRecorder() {
        return BuiltinRecorder({"draw_set_alpha", "draw_rectangle_color", "draw_line_width_color", "draw_set_halign",
                                "draw_set_valign", "draw_sprite_ext", "draw_text_color"});
    }
};

// A step in which the button goes down reports 1 even while it is also held; one in which it goes up reports 2.
TEST_F(KeyboardKeys, TheStateFollowsThePointerStrictlyInsideTheKey) {
    const struct {
        Pointer pointer;
        int kind;
        double state;
        const char* typed;
    } cases[] = {
        {{250, 250, kUp, 0, 0}, 1, -1, ""},        // hovered, button up
        {{250, 250, kHeld, 0, 0}, 1, 0, ""},       // held
        {{250, 250, kHeld, 1, 0}, 1, 1, ""},       // pressed
        {{250, 250, kUp, 0, 1}, 1, 2, "a"},        // released: typed once
        {{250, 250, kUp, 0, 1}, 0, 2, ""},         // a command key types nothing
        {{200, 250, kUp, 0, 1}, 1, -1, ""},        // left edge
        {{300, 250, kHeld, 1, 0}, 1, -1, ""},      // right edge
        {{250, 200, kHeld, 0, 0}, 1, -1, ""},      // top edge
        {{250, 299.999999, kUp, 0, 1}, 1, -1, ""}, // within the epsilon of the bottom edge
        {{150, 250, kUp, 0, 1}, 1, -1, ""},        // outside
    };
    for (const auto& c : cases) {
        // A release appends to the string, so without this the "a" of one row would still be there
        // in the rows that expect nothing typed.
        Global(var::_KeyString) = "";
        PointAt(c.pointer);
        BuiltinRecorder quiet = DrawingRecorder();
        EXPECT_EQ(Key("a", c.kind), c.state) << c.pointer.x << ", " << c.pointer.y;
        EXPECT_EQ(Typed(), c.typed) << c.pointer.x << ", " << c.pointer.y;
    }
}

// Two keys side by side: the pointer on their shared edge is over neither.
TEST_F(KeyboardKeys, KeysSharingAnEdgeNeverBothReact) {
    // The first key spans 200 to 300 and the second 300 to 400. Half a pixel further right, only
    // the second contains the pointer.
    PointAt({300, 250, kUp, 0, 1});
    BuiltinRecorder quiet = DrawingRecorder();
    EXPECT_EQ(Run(kzl_Script_key_button, 200, 200, 100, 100, "a", 0, 0, 1).Real(), -1);
    EXPECT_EQ(Run(kzl_Script_key_button, 300, 200, 100, 100, "b", 0, 0, 1).Real(), -1);
    PointAt({300.5, 250, kUp, 0, 1});
    EXPECT_EQ(Run(kzl_Script_key_button, 200, 200, 100, 100, "a", 0, 0, 1).Real(), -1);
    EXPECT_EQ(Run(kzl_Script_key_button, 300, 200, 100, 100, "b", 0, 0, 1).Real(), 2);
    // Nothing cleared the string in between, so a lone "b" also shows that the three idle answers
    // typed nothing.
    EXPECT_EQ(Typed(), "b");
}

TEST_F(KeyboardKeys, AHeldCharacterKeyIsHighlightedWithItsBubbleAndText) {
    // Half fade gives alpha 0.5 for the body and 0.5 * 0.5 = 0.25 for the edge lines. Scale 2
    // doubles the bubble and lifts its text to 200 - 40 * 2 = 120. The "#" becomes a line break in
    // both the label and the bubble.
    Global(var::ease_fase) = 0.5;
    Global(var::global_dpi) = 2;
    PointAt({250, 250, kHeld, 0, 0});
    BuiltinRecorder drawing = DrawingRecorder();
    EXPECT_EQ(Key("a#b", 1), 0);
    EXPECT_EQ(drawing.Calls(), (std::vector<std::string>{
                                   "draw_set_alpha(0.5)",
                                   "draw_rectangle_color(200, 200, 300, 300, 16711680, 255, 255, 255, 0)",
                                   "draw_rectangle_color(200, 200, 300, 300, 43520, 43520, 21760, 21760, 0)",
                                   "draw_set_alpha(0.25)",
                                   "draw_line_width_color(200, 200, 300, 200, 1, 16777215, 16777215)",
                                   "draw_line_width_color(200, 300, 300, 300, 1, 0, 0)",
                                   "draw_set_alpha(0.5)",
                                   "draw_set_halign(1)",
                                   "draw_set_valign(1)",
                                   "draw_text_color(250, 250, \"a\r\nb\", 16777215, 16777215, 16777215, 16777215, 0.5)",
                                   "draw_sprite_ext(273, 0, 250, 200, 2, 2, 0, 16777215, 0.5)",
                                   "draw_text_color(250, 120, \"a\r\nb\", 16777215, 16777215, 16777215, 16777215, 0.5)",
                               }));
}

// Hovered with the button up: body, edges and label only.
TEST_F(KeyboardKeys, AnIdleKeyHasNoHighlightAndNoBubble) {
    PointAt({250, 250, kUp, 0, 0});
    BuiltinRecorder drawing = DrawingRecorder();
    EXPECT_EQ(Key("a", 1), -1);
    // Three alpha settings, the body, two edge lines, two alignments and the label make nine.
    EXPECT_EQ(drawing.Calls().size(), 9u);
    for (const std::string& call : drawing.Calls()) {
        EXPECT_EQ(call.find("43520"), std::string::npos) << call;
        EXPECT_EQ(call.find("draw_sprite_ext"), std::string::npos) << call;
    }
}

// A release is not idle, so any other character would show its bubble here. The label being the
// last call shows that no bubble text follows it.
TEST_F(KeyboardKeys, TheSpaceKeyTypesASpaceWithoutABubble) {
    Global(var::_KeyString) = "ab";
    PointAt({250, 250, kUp, 0, 1});
    BuiltinRecorder drawing = DrawingRecorder();
    EXPECT_EQ(Key(" ", 1), 2);
    EXPECT_EQ(Typed(), "ab ");
    for (const std::string& call : drawing.Calls()) EXPECT_EQ(call.find("draw_sprite_ext"), std::string::npos) << call;
    EXPECT_EQ(drawing.Calls().back(),
              "draw_text_color(250, 250, \" \", 16777215, 16777215, 16777215, 16777215, 1)");
}

// The icons scale with the longer side over 64 and are drawn at the fade itself; the scale stays in sc.
TEST_F(KeyboardKeys, ShiftAndBackspaceAreIconsScaledWithTheLongerSide) {
    // SHIFT: the longer side 80 / 64 gives 1.25, centred at 200 + 80 / 2 = 240 and 200 + 60 / 2 =
    // 230. BACKSPACE takes its height instead, 96 / 64 = 1.5.
    const struct {
        const char* text;
        double w, h;
        const char* icon;
        double scale;
    } cases[] = {
        {"SHIFT", 80, 60, "draw_sprite_ext(276, 0, 240, 230, 1.25, 1.25, 0, 16777215, 1)", 1.25},
        {"BACKSPACE", 32, 96, "draw_sprite_ext(276, 1, 216, 248, 1.5, 1.5, 0, 16777215, 1)", 1.5},
    };
    // This point lies inside both keys, even the one only 32 wide. Both are released, yet as
    // command keys they leave the string empty.
    PointAt({210, 210, kUp, 0, 1});
    for (const auto& c : cases) {
        BuiltinRecorder drawing = DrawingRecorder();
        EXPECT_EQ(Key(c.text, 0, c.w, c.h), 2);
        EXPECT_EQ(drawing.Calls().back(), c.icon);
        EXPECT_EQ(Value(Global(var::sc)).Real(), c.scale);
        for (const std::string& call : drawing.Calls()) EXPECT_EQ(call.find("draw_text"), std::string::npos) << call;
    }
    EXPECT_EQ(Typed(), "");
}

// With the fade at 0 every piece is drawn at alpha 0, and the key still reacts.
TEST_F(KeyboardKeys, AKeyFadedOutStillReacts) {
    // The fade only multiplies alphas and the input test never reads it, so a caller that wants a
    // hidden key to be inert has to stop calling key_button.
    Global(var::ease_fase) = 0;
    PointAt({250, 250, kUp, 0, 1});
    BuiltinRecorder drawing = DrawingRecorder();
    EXPECT_EQ(Key("q", 1), 2);
    EXPECT_EQ(Typed(), "q");
    for (const std::string& call : drawing.Calls()) {
        // Rectangles and lines carry no alpha of their own and follow draw_set_alpha, so only
        // these three calls are checked. Sprites and texts take alpha as their last argument.
        if (call.starts_with("draw_set_alpha") || call.starts_with("draw_sprite_ext") ||
            call.starts_with("draw_text_color")) {
            EXPECT_TRUE(call.ends_with(", 0)") || call == "draw_set_alpha(0)") << call;
        }
    }
}

}  // namespace keyboard_keys_test
