#include "game/widgets/tooltip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/testing/builtin_calls.h"
#include "core/testing/instance_world.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/hud/sprite_text_drawing.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/instance_builtin_variables.h"
#include "game/testing/replaced_builtins.h"

namespace tooltip_test {

using game_testing::Arguments;
using game_testing::BuiltinRecorder;
using kzl::Value;

using Calls = std::vector<std::string>;

// Every character of the current font is 10 pixels wide and every line 12 high.
constexpr int kCharWidth = 10;
constexpr int kLineHeight = 12;

double ViewX = 0;
double ViewY = 0;
constexpr double kViewWidth = 1024;

void Answer(TaggedValue& result, double value) { Value_InitReal(&result, value); }
void NoCamera(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Answer(result, 0); }
void CameraX(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Answer(result, ViewX); }
void CameraY(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Answer(result, ViewY); }
void CameraWidth(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Answer(result, kViewWidth); }

std::vector<std::string> Lines(const TaggedValue& text) {
    std::vector<std::string> lines{""};
    for (const char* c = Value_GetStringText(&text); c != nullptr && *c != '\0'; ++c) {
        if (*c == '\n') {
            lines.emplace_back();
        } else if (*c != '\r') {
            lines.back() += *c;
        }
    }
    return lines;
}
void StringWidth(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    size_t widest = 0;
    for (const std::string& line : Lines(args[0])) widest = std::max(widest, line.size());
    Answer(result, kCharWidth * static_cast<double>(widest));
}
void StringHeight(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Answer(result, kLineHeight * static_cast<double>(Lines(args[0]).size()));
}

// The draw state's setters: written down and also run, so the state can be read back. The font is only written
// down: there are no fonts here, and the stand-in font a missing one brings would outlive the test program's
// texture table.
const std::initializer_list<const char*> kStateSetters = {"draw_set_alpha", "draw_set_halign", "draw_set_valign",
                                                          "draw_set_colour"};

// The tooltip as the main controller makes it, with the global naming it; view 0 at (ViewX, ViewY), 1024 wide.
class Tooltip : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        GameCodeTest::SetUp();
        ViewX = ViewY = 0;
        replaced.Replace("view_get_camera", NoCamera);
        replaced.Replace("camera_get_view_x", CameraX);
        replaced.Replace("camera_get_view_y", CameraY);
        replaced.Replace("camera_get_view_width", CameraWidth);
        replaced.Replace("string_width", StringWidth);
        replaced.Replace("string_height", StringHeight);
        tip = world.Create(world.AddObject());
        kzl_Object_ObjToolTip_Create_0(tip, tip);
        Global(var::ToolTipInst) = tip->id;
    }

    // A widget's request, then the tooltip's Draw End; what the Draw End drew and set, in order.
    Calls Show(double x, double y, const char* text) {
        Run(kzl_Script_ShowTooltip, x, y, text);
        return DrawEnd();
    }
    Calls DrawEnd() {
        BuiltinRecorder recorder({"draw_set_font", "draw_roundrect_colour", "draw_text"}, kStateSetters);
        kzl_Object_ObjToolTip_Draw_73(tip, tip);
        return recorder.Take();
    }
    static std::vector<Calls> Boxes(const Calls& calls) {
        std::vector<Calls> boxes;
        for (const std::string& call : calls) {
            if (call.starts_with("draw_roundrect_colour(")) boxes.push_back({call});
        }
        return boxes;
    }
    double Tip(var::Slot slot) { return Value(kzl::Slot(tip, slot)).Real(); }
    static double State(const char* getter) { return core_testing::Call(getter).v.real; }

    game_testing::InstanceBuiltinVariables instanceVariables;
    InstanceWorld world{var::kSlotCount};
    game_testing::ReplacedBuiltins replaced;
    CInstance* tip = nullptr;
};

TEST_F(Tooltip, ItStartsHiddenInBlackOverYellowAboveEveryWidget) {
    const struct {
        var::Slot slot;
        double value;
    } defaults[] = {{var::_ShowTip, 0},       {var::_XLoc, 0},          {var::_YLoc, 0},
                    {var::_Font, 1},          {var::_TextColor, 0},     {var::_TooltipBg, 0x00F0F0},
                    {var::_TooltipOutline, 0xC0C0C0}, {var::_TooltipAlpha, 0.8}};
    for (const auto& d : defaults) EXPECT_EQ(Tip(d.slot), d.value) << d.slot;
    EXPECT_EQ(game_testing::Text(Value(kzl::Slot(tip, var::_Text))), "");
    EXPECT_EQ(tip->depth, -10000000);
}

// The box, its outline one pixel outside it, the text 3 pixels below the box's top at its left edge; then the
// default text state with the text colour kept.
TEST_F(Tooltip, ARequestDrawsTheBoxAboveAndRightOfTheAnchorThenTheDefaultTextState) {
    EXPECT_EQ(Show(300, 200, " Options "),
              (Calls{"draw_set_alpha(0.8)", "draw_set_font(1)", "draw_set_valign(2)", "draw_set_halign(0)",
                     "draw_roundrect_colour(302, 173, 397, 195, 61680, 12632256, 0)",
                     "draw_roundrect_colour(301, 172, 398, 196, 61680, 12632256, 1)", "draw_set_colour(0)",
                     "draw_text(302, 188, \" Options \")", "draw_set_font(1)", "draw_set_halign(0)",
                     "draw_set_valign(0)", "draw_set_alpha(1)"}));
    EXPECT_EQ(State("draw_get_halign"), 0);
    EXPECT_EQ(State("draw_get_valign"), 0);
    EXPECT_EQ(State("draw_get_alpha"), 1);
    EXPECT_EQ(State("draw_get_colour"), 0);
    EXPECT_TRUE(errors.All().empty());
}

// The anchor is clamped across against view 0 and down against the room's top; the adjusted anchor is kept. The
// box's left edge, top, right edge and bottom follow: w is the text's width + 5, h its height + 5.
TEST_F(Tooltip, TheBoxIsKeptInsideTheViewAcrossAndBelowTheRoomsTopRow) {
    const std::string hundred(10, 'x');  // 100 pixels
    const struct {
        const char* why;
        double viewX, viewY, x, y;
        std::string text;
        double left, top, right, bottom;
    } cases[] = {
        {"too near the left: in to 16", 0, 0, 30, 100, hundred, 16, 73, 121, 95},
        {"the left test is against w, the place 16", 500, 0, 520, 100, hundred, 516, 73, 621, 95},
        {"just clear of the left", 0, 0, 103, 100, hundred, 105, 73, 210, 95},
        {"too near the right: ends at the view's right", 0, 0, 1000, 100, hundred, 919, 73, 1024, 95},
        {"the right against a moved view", 500, 0, 1500, 100, hundred, 1419, 73, 1524, 95},
        {"above the room's row 10, whatever the view", 0, 40, 300, 4, hundred, 302, -17, 407, 5},
        {"two lines grow upward", 0, 0, 300, 100, "ab#cdef", 302, 61, 347, 95},
        {"an empty text is a box 5 wide", 0, 0, 300, 100, "", 302, 73, 307, 95},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ViewX = c.viewX;
        ViewY = c.viewY;
        const std::vector<Calls> boxes = Boxes(Show(c.x, c.y, c.text.c_str()));
        ASSERT_EQ(boxes.size(), 2u);
        const std::vector<double> box = Arguments(boxes[0][0]);
        const std::vector<double> outline = Arguments(boxes[1][0]);
        EXPECT_EQ(box, (std::vector<double>{c.left, c.top, c.right, c.bottom, 0x00F0F0, 0xC0C0C0, 0}));
        EXPECT_EQ(outline, (std::vector<double>{c.left - 1, c.top - 1, c.right + 1, c.bottom + 1, 0x00F0F0, 0xC0C0C0,
                                                1}));
        EXPECT_EQ(Tip(var::_XLoc), c.left);
        EXPECT_EQ(Tip(var::_YLoc), c.bottom + 5);
    }
}

TEST_F(Tooltip, TheBeginStepHidesItUntilAWidgetAsksAgain) {
    Run(kzl_Script_ShowTooltip, 300, 200, "first");
    Run(kzl_Script_ShowTooltip, 400, 300, "last");  // the last request of a frame wins
    EXPECT_EQ(Boxes(DrawEnd()).size(), 2u);
    EXPECT_EQ(Tip(var::_XLoc), 402);
    kzl_Object_ObjToolTip_Step_1(tip, tip);
    EXPECT_EQ(Tip(var::_ShowTip), 0);
    EXPECT_EQ(DrawEnd(), Calls{});
    EXPECT_EQ(Boxes(Show(300, 200, "again")).size(), 2u);
}

// A frame without a request leaves the caller's font, alignment, alpha and colour as they were.
TEST_F(Tooltip, WithoutARequestNothingIsDrawnAndTheDrawStateIsLeftAlone) {
    kzl::Scope s(Self(), Self(), "test");
    fn::draw_set_halign(s, 1);
    fn::draw_set_valign(s, 1);
    fn::draw_set_alpha(s, 0.5);
    fn::draw_set_colour(s, 255);
    kzl_Object_ObjToolTip_Step_1(tip, tip);
    EXPECT_EQ(DrawEnd(), Calls{});
    EXPECT_EQ(State("draw_get_halign"), 1);
    EXPECT_EQ(State("draw_get_valign"), 1);
    EXPECT_NEAR(State("draw_get_alpha"), 0.5, 1 / 255.0);  // kept as a byte once a device exists
    EXPECT_EQ(State("draw_get_colour"), 255);
    EXPECT_EQ(Tip(var::_XLoc), 0);
}

}  // namespace tooltip_test
