/*
 * Checks both overlay scripts by what they draw: a test sets instance and global variables, runs
 * one script while a Drawing object records the chosen drawing calls as text, and compares the
 * list in order. One fixture builds a unit with a sprite, the other only opens a stage for a grid.
 * Tests that cut a piece from a unit's list rely on positions: three calls for the text, three for
 * the frame, then the lines, and three resets at the end.
 */
#include "game/units/unit_debug_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/testing/instance_world.h"
#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/replaced_builtins.h"
#include "game/testing/search_maps.h"
#include "shell/builtins_registration.h"
#include "sprites/testing/written_sprites.h"

namespace unit_debug_display_test {

using kzl::Value;

// Has to equal the unset value that the script compares _LTargetX with; otherwise the script would
// draw a line to a far cell instead of the stick.
constexpr double kNoTarget = 999999999;

// The drawing calls of the overlay, recorded. The draw colour reads back as the last one set (black before any).
class Drawing {
public:
    Drawing()
        : m_recorder({"draw_set_font", "draw_set_colour", "draw_set_alpha", "draw_set_halign", "draw_set_valign",
                      "draw_text", "draw_rectangle", "draw_line_color"}) {
        Active() = &m_recorder;
        // The lambda captures nothing, so it reaches the recorder through Active(). It goes
        // through the calls so far and keeps the last colour; the prefix is 16 characters long,
        // and stod stops at the closing bracket.
        m_colour.Replace("draw_get_color", [](TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
            double colour = 0;
            for (const std::string& call : Active()->Calls()) {
                if (call.starts_with("draw_set_colour(")) colour = std::stod(call.substr(16));
            }
            Value_InitReal(&result, colour);
        });
    }
    // Clears the pointer before the recorder it refers to is destroyed. As there is a single
    // pointer, two Drawing objects must not live at once.
    ~Drawing() { Active() = nullptr; }
    std::vector<std::string> Take() { return m_recorder.Take(); }

private:
    static game_testing::BuiltinRecorder*& Active() {
        static game_testing::BuiltinRecorder* active = nullptr;
        return active;
    }
    game_testing::BuiltinRecorder m_recorder;
    game_testing::ReplacedBuiltins m_colour;
};

// Ten significant digits keep a colour such as 16777215 whole, where plain %g would give
// 1.67772e+07, and whole values carry no decimal point, as in the recorded calls.
std::string Number(double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", x);
    return text;
}

class UnitDebugDisplay : public game_testing::GameCodeTest {
protected:
    static constexpr int kParentUnit = 48;

    void SetUp() override {
        BuiltinVariables_RegisterGroups();
        GameCodeTest::SetUp();
        // Adds 49 objects, so that index 48, which the script knows as ObjParentUnit, exists and
        // can be the parent.
        for (int i = 0; i <= kParentUnit; ++i) world.AddObject();
        unitObject = world.AddObject(kParentUnit);
        Object_Find(unitObject)->SetName("ObjDeer");
        // Its direct parent is unitObject, not ObjParentUnit, which is enough to lose the state
        // text.
        grandchildObject = world.AddObject(unitObject);
        // The fractions lie on both sides of one half, so x is rounded down to 100 and y up to
        // 201.
        unit = world.Create(unitObject, 0, 100.4f, 200.6f);
        unit->spriteIndex = 0;
        Global(var::GState) = 1;
        Global(var::Debug) = 1;
        Global(var::DebugBlockedX) = kNoTarget;
        Global(var::DebugBlockedY) = kNoTarget;
        // The plain case that the tests start from: an NPC at rest, without signals, target or
        // category.
        const struct {
            var::Slot slot;
            double value;
        } values[] = {{var::_UnitType, 16},          {var::_UState, 1},
                      {var::_SignalThreatRecently, 0}, {var::_SignalChaseRecently, 0},
                      {var::_SignalMotionSlowDown, 0}, {var::_LTargetX, kNoTarget},
                      {var::_LTargetY, kNoTarget},   {var::_Cat, 0}};
        for (const auto& v : values) Var(v.slot) = v.value;
    }

    kzl::Slot Var(var::Slot slot) { return kzl::Slot(unit, slot); }
    double BuiltinValue(const VariableRecord& variable) {
        kzl::Scope s(unit, unit, "test");
        return s.Var(variable).Real();
    }
    std::vector<std::string> Info() {
        // Each call has a fresh recorder, so a loop of cases sees only the calls of its own run.
        Drawing drawing;
        RunAs(unit, kzl_Script_DisplayUnitDebugInfo);
        return drawing.Take();
    }
    // The two-pixel frame along the inside of the unit's bounding box.
    std::vector<std::string> Frame(double colour) {
        // The corners are read from the runtime rather than worked out here, so only the inset and
        // the colour are under test.
        const double left = BuiltinValue(builtin_var::bbox_left), top = BuiltinValue(builtin_var::bbox_top);
        const double right = BuiltinValue(builtin_var::bbox_right), bottom = BuiltinValue(builtin_var::bbox_bottom);
        return {"draw_set_colour(" + Number(colour) + ")",
                "draw_rectangle(" + Number(left) + ", " + Number(top) + ", " + Number(right) + ", " + Number(bottom) +
                    ", 1)",
                "draw_rectangle(" + Number(left + 1) + ", " + Number(top + 1) + ", " + Number(right - 1) + ", " +
                    Number(bottom - 1) + ", 1)"};
    }

    // A 16 x 16 sprite whose origin is (8, 12).
    static datafile::SpriteInfo UnitSprite() {
        datafile::SpriteInfo sprite = WrittenSprites::Sheet("spr_unit", 1);
        sprite.width = sprite.height = 16;
        sprite.xOrigin = 8;
        sprite.yOrigin = 12;
        sprite.bboxRight = sprite.bboxBottom = 15;
        return sprite;
    }

    WrittenSprites sprites{SpriteStrip{16, 16, {0xFFFFFFFFu}}, {UnitSprite()}};
    InstanceWorld world{var::kSlotCount};
    int32_t unitObject = 0, grandchildObject = 0;
    CInstance* unit = nullptr;
};

// The recorded calls that SetDefaultAlignment makes; they end an overlay that got past its guards.
const std::vector<std::string> kDefaultAlignment = {"draw_set_font(1)", "draw_set_halign(0)", "draw_set_valign(0)"};

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST_F(UnitDebugDisplay, AThreatenedRestingUnitShowsItsStateInRedAboveTheSpriteInAWhiteFrame) {
    Var(var::_SignalThreatRecently) = 1;
    Var(var::_SignalChaseRecently) = 1;
    // x 100.4 and y 200.6 round to 100 and 201; the sprite's corner is 8 left and 12 up of them.
    EXPECT_EQ(Info(), Joined({{"draw_set_font(3)", "draw_set_colour(255)", "draw_text(92, 179, \"r:?[0]\")"},
                              Frame(16777215),
                              {"draw_line_color(100, 201, 100, 137, 0, 0)"},
                              kDefaultAlignment}));
}

TEST_F(UnitDebugDisplay, AMovingUnitWithoutATargetHasARedFrameAndABlackStickAboveItsOrigin) {
    Var(var::_UState) = 4;
    EXPECT_EQ(Info(), Joined({{"draw_set_font(3)", "draw_set_colour(0)", "draw_text(92, 179, \"m:?[0]\")"}, Frame(255),
                              {"draw_line_color(100, 201, 100, 137, 0, 0)"}, kDefaultAlignment}));
}

TEST_F(UnitDebugDisplay, TheTextColourFollowsTheSignalsOfAnNpcOnly) {
    const struct {
        double unitType, threat, chase;
        const char* colour;
    } cases[] = {{16, 0, 1, "draw_set_colour(16711935)"}, {16, 0, 0, "draw_set_colour(0)"},
                 {1, 1, 1, "draw_set_colour(0)"}};
    Global(var::Debug) = 0;  // no blocked-cell marker for the player's animal
    for (const auto& c : cases) {
        Var(var::_UnitType) = c.unitType;
        Var(var::_SignalThreatRecently) = c.threat;
        Var(var::_SignalChaseRecently) = c.chase;
        // Entry 1 is the text colour, following the font. The last case, the player's animal with
        // both signals on, still expects black.
        EXPECT_EQ(Info().at(1), c.colour) << c.unitType << " " << c.threat << " " << c.chase;
    }
}

TEST_F(UnitDebugDisplay, TheFrameColourFollowsTheState) {
    // The last case, 4.9, is cut to 4 and so takes the colour of a moving unit.
    const struct {
        double state, colour;
    } cases[] = {{4, 255}, {16, 16435450}, {2, 16711680}, {1, 16777215}, {8, 16776960}, {4.9, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        Var(var::_UState) = c.state;
        const std::vector<std::string> calls = Info();
        const std::vector<std::string> frame(calls.begin() + 3, calls.begin() + 6);
        EXPECT_EQ(frame, Frame(c.colour));
    }
    EXPECT_TRUE(Lines().empty());
}

TEST_F(UnitDebugDisplay, AnIllegalStateIsLoggedAsAnErrorAndFramedInBlack) {
    Var(var::_UState) = 32;
    const std::vector<std::string> calls = Info();
    EXPECT_EQ(std::vector<std::string>(calls.begin() + 3, calls.begin() + 6), Frame(0));
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_TRUE(Lines()[0].starts_with("*ERR*"));
    EXPECT_EQ(Logged()[0], "[Error@DisplayUnitInfo() ObjDeer has Illegal _UState: ] [32] \n");
}

TEST_F(UnitDebugDisplay, TheTargetLineGoesToTheMiddleOfTheTargetCellWithAShadowWhileSlowed) {
    Var(var::_LTargetX) = 320;
    Var(var::_LTargetY) = 64;
    const struct {
        double threat, chase, slowDown;
        std::vector<std::string> lines;
    } cases[] = {
        {0, 0, 0, {"draw_line_color(100, 201, 336, 80, 16711935, 16711935)"}},
        {1, 1, 0, {"draw_line_color(100, 201, 336, 80, 255, 255)"}},
        {0, 1, 0, {"draw_line_color(100, 201, 336, 80, 65535, 65535)"}},
        {0, 0, 3,
         {"draw_line_color(101, 202, 337, 81, 0, 0)", "draw_line_color(100, 201, 336, 80, 16711935, 16711935)"}},
    };
    for (const auto& c : cases) {
        Var(var::_SignalThreatRecently) = c.threat;
        Var(var::_SignalChaseRecently) = c.chase;
        Var(var::_SignalMotionSlowDown) = c.slowDown;
        const std::vector<std::string> calls = Info();
        // Leaves out the six calls of text and frame and the three resets, so that the slice holds
        // just the lines. In the last case their order matters: the shadow has to come first.
        EXPECT_EQ(std::vector<std::string>(calls.begin() + 6, calls.end() - 3), c.lines)
            << c.threat << " " << c.chase << " " << c.slowDown;
    }
}

TEST_F(UnitDebugDisplay, AnImmobileFoodSourceHasNoTargetLineAndAGrandchildNoStateText) {
    // 0x41 contains the immobile-food bit, so the frame is followed directly by the resets.
    Var(var::_Cat) = 0x41;
    EXPECT_EQ(Info(), Joined({{"draw_set_font(3)", "draw_set_colour(0)", "draw_text(92, 179, \"r:?[0]\")"},
                              Frame(16777215), kDefaultAlignment}));
    // From here the unit is a grandchild; the category is cleared so that the line comes back and
    // only the text is missing.
    unit->objectIndex = grandchildObject;
    Var(var::_Cat) = 0;
    EXPECT_EQ(Info(), Joined({Frame(16777215), {"draw_line_color(100, 201, 100, 137, 0, 0)"}, kDefaultAlignment}));
}

TEST_F(UnitDebugDisplay, ThePlayersAnimalMarksTheBlockedCellHalfTransparentWhileDebugIsOn) {
    Var(var::_UnitType) = 1;
    Global(var::DebugBlockedX) = 64;
    Global(var::DebugBlockedY) = 96;
    const std::vector<std::string> calls = Info();
    // Text 3, frame 3, stick 1, marker 3 and resets 3 make 13, so the marker starts at entry 7.
    ASSERT_EQ(calls.size(), 13u);
    EXPECT_EQ(calls[7], "draw_set_alpha(0.5)");
    // The script picks at random, so any of its five colours is accepted.
    const std::vector<std::string> greys = {"draw_set_colour(16777215)", "draw_set_colour(8421504)",
                                            "draw_set_colour(4210752)", "draw_set_colour(12632256)",
                                            "draw_set_colour(0)"};
    EXPECT_NE(std::find(greys.begin(), greys.end(), calls[8]), greys.end()) << calls[8];
    EXPECT_EQ(calls[9], "draw_rectangle(64, 96, 96, 128, 0)");
}

TEST_F(UnitDebugDisplay, NothingIsDrawnUnlessTheGameIsReady) {
    // Even states have the lowest bit clear. 3 has it set together with another bit and still
    // draws, which an equality test would refuse.
    for (double state : {2.0, 4.0, 6.0}) {
        Global(var::GState) = state;
        EXPECT_TRUE(Info().empty()) << state;
    }
    Global(var::GState) = 3;
    EXPECT_FALSE(Info().empty());
}

// The grid script reads only its arguments and global variables, so no unit is built. The stage is
// large enough for the first test's marks to lie inside it.
class UnitGridDisplay : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        GameCodeTest::SetUp();
        Global(var::Debug) = 1;
        Global(var::StageLeft) = 0;
        Global(var::StageTop) = 0;
        Global(var::StageRight) = 1000;
        Global(var::StageBottom) = 1000;
    }
    std::vector<std::string> Show(const Value& grid, double x0, double y0) {
        Drawing drawing;
        Run(kzl_Script_DisplayUnitGrid, grid, x0, y0);
        return drawing.Take();
    }
};

TEST_F(UnitGridDisplay, EachKnownCodeHasItsLabelAndColourAndAnyOtherShowsItsNumberInYellow) {
    // 4.5 and 2.5 show the two uses of a value: the lookup takes the whole part, so 4.5 is @0, but
    // an unmatched value is written in full.
    const struct {
        double value;
        const char* label;
        double colour;
    } cases[] = {
        {4, "@0", 65280},           {4.5, "@0", 65280},       {5, "5", 65535},         {4096, "", 12632256},
        {1073741824, "", 0},        {8, "@1", 16776960},      {16, "@2", 15774900},    {32, "@3", 12632256},
        {64, "@4", 12632256},       {16777216, "!0", 255},    {8388608, "!1", 128},    {4194304, "!2", 13158648},
        {2097152, "!3", 4235519},   {1048576, "!4", 13158648}, {32768, "elv", 701660}, {2.5, "2.50", 65535},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // For black no colour call is expected: with none set before, the colour reads back as 0
        // and the script sees no change.
        const Value grid = game_testing::Grid(1, 1, c.value);
        // The cell at (64, 32): its point 18 px in at (82, 50), the square back to (78, 46), the label at (74, 42).
        const std::vector<std::string> expected = Joined(
            {{"draw_set_alpha(0.8)", "draw_set_font(3)"},
             c.colour != 0 ? std::vector<std::string>{"draw_set_colour(" + Number(c.colour) + ")"}
                           : std::vector<std::string>{},
             {"draw_rectangle(82, 50, 78, 46, 0)", std::string("draw_text(74, 42, \"") + c.label + "\")"},
             kDefaultAlignment});
        EXPECT_EQ(Show(grid, 64, 32), expected);
    }
}

TEST_F(UnitGridDisplay, OnlyCellsStrictlyInsideTheStageAreDrawnAndTheColourIsSetOnlyWhenItChanges) {
    // Three columns of 4, 4 and 5 in one row at x0 0: points at 18, 50 and 82.
    const Value grid = game_testing::Grid(3, 1, 4, {{2, 0, 5}});
    // The first mark, at x 18, lies on the edge and is left out without setting a colour, so green
    // is first set for the second column.
    Global(var::StageLeft) = 18;
    EXPECT_EQ(Show(grid, 0, 0), Joined({{"draw_set_alpha(0.8)", "draw_set_font(3)", "draw_set_colour(65280)",
                                         "draw_rectangle(50, 18, 46, 14, 0)", "draw_text(42, 10, \"@0\")",
                                         "draw_set_colour(65535)", "draw_rectangle(82, 18, 78, 14, 0)",
                                         "draw_text(74, 10, \"5\")"},
                                        kDefaultAlignment}));
    // Now 18 > 17 lets the first column pass on the left, but the marks' y of 18 equals the bottom
    // edge, so none is drawn; alpha, font and resets are still called.
    Global(var::StageLeft) = 17;
    Global(var::StageBottom) = 18;
    EXPECT_EQ(Show(grid, 0, 0), Joined({{"draw_set_alpha(0.8)", "draw_set_font(3)"}, kDefaultAlignment}));
}

TEST_F(UnitGridDisplay, NothingIsDrawnWithDebugOff) {
    Global(var::Debug) = 0;
    // Not even the alpha is set, because the guard comes before the first drawing call.
    EXPECT_TRUE(Show(game_testing::Grid(2, 2, 4), 0, 0).empty());
}

}  // namespace unit_debug_display_test
