/*
 * Checks the text-entry box through its scripts: creation, setting the text, selection and
 * deletion, colours, and the accessors. A test makes a box through the fixture, runs scripts on it
 * by id, then reads the box's variables, its two history stacks and the recorded errors. Stacks
 * are listed from the top, so the newest text comes first. Several tests write carets or text
 * straight into the variables to reach a state without going through a script, which also keeps
 * the undo history out of play.
 */
#include "game/widgets/input_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "game/widgets/testing/input_box_fixture.h"
#include "game/widgets/input_box_editing.h"

namespace input_box_test {

using kzl::Value;
using Strings = std::vector<std::string>;

class InputBox : public widgets_testing::InputBoxTest {
protected:
    // Ten characters of 10 pixels, in a box at (30, 40) of 200 x 30 with margins 6 and 4, in font 2.
    CInstance* TenLetterBox() { return Create(30, 40, 200, 30, 6, 4, "abcdefghij", 2); }

    // Opens a scope with the box as both self and other, so the built-in variable is resolved on
    // that instance and not on a caller.
    static double Builtin(CInstance* box, const VariableRecord& variable) {
        kzl::Scope s(box, box, "test");
        return s.Var(variable).Real();
    }
};

// Every variable the Create gives a value, with that value; the create arguments as inputbox_create gave them.
TEST_F(InputBox, ANewBoxHasItsArgumentsOverTheCreateDefaults) {
    CInstance* box = Create(186, 95, 270, 40, 5, 2, "Bob", 1);
    // Stops the test here on failure, since the reads that follow need a real instance.
    ASSERT_NE(box, nullptr);
    // The size, margins and font come from the arguments above, 270 x 40, 5 and 2, and 1; the
    // other rows are defaults that the arguments must leave alone. The alarm starts at 24, equal
    // to the flash speed, and the double-click timer at -1.
    const struct {
        var::Slot slot;
        double value;
    } numbers[] = {
        {var::InputBoxCursorPosition, 0},
        {var::InputBoxCursorSecondaryPosition, 0},
        {var::InputBoxActive, 0},
        {var::InputBoxWidth, 270},
        {var::InputBoxHeight, 40},
        {var::InputBoxOffsetX, 5},
        {var::InputBoxOffsetY, 2},
        {var::InputBoxFont, 1},
        {var::InputBoxFillColour, 0xFFFFFF},
        {var::InputBoxFillAlpha, 0.6},
        {var::InputBoxStrokeColour, 0xFFFFFF},
        {var::InputBoxStrokeAlpha, 1},
        {var::InputBoxStrokeWidth, 2},
        {var::InputBoxFontColour, 0},
        {var::InputBoxFontAlpha, 1},
        {var::InputBoxCursorColour, 0},
        {var::InputBoxCursorAlpha, 1},
        {var::InputBoxCursorWidth, 2},
        {var::InputBoxCursorFlashSpeed, 24},
        {var::InputBoxCursorAlarm, 24},
        {var::InputBoxCursorFlash, 0},
        {var::InputBoxCursorSelectColour, 0},
        {var::InputBoxCursorSelectAlpha, 1},
        {var::InputBoxCursorSelectTextColour, 0xFFFFFF},
        {var::InputBoxCursorSelectTextAlpha, 1},
        {var::InputBoxCursorDrag, 0},
        {var::InputBoxDoubleClickTimer, -1},
        {var::InputBoxDoubleClickDelay, 20},
        {var::InputBoxDoubleClickX, kPointerX},
        {var::InputBoxScroll, 0},
        {var::InputBoxScrollMaximum, 0},
    };
    // The slot is printed on failure because the loop gives the same source line for each row.
    for (const auto& n : numbers) EXPECT_EQ(Real(box, n.slot), n.value) << n.slot;
    EXPECT_EQ(Text(box, var::InputBoxText), "Bob");
    // Two entries for one new box: the Create event leaves the empty string at the bottom, and
    // inputbox_create puts the given text above it.
    EXPECT_EQ(Stack(box, var::InputBoxHistory0), (Strings{"Bob", ""}));
    EXPECT_EQ(Stack(box, var::InputBoxHistory1), Strings{});
    // The variables hold stack handles. Were they equal, a push for undo would also show up in the
    // other history.
    EXPECT_NE(Real(box, var::InputBoxHistory0), Real(box, var::InputBoxHistory1));
    EXPECT_EQ(Builtin(box, builtin_var::x), 186);
    EXPECT_EQ(Builtin(box, builtin_var::y), 95);
    EXPECT_EQ(Builtin(box, builtin_var::depth), -100000);
    EXPECT_EQ(Real(box, var::_LayerId), -100000);
    EXPECT_TRUE(errors.All().empty());
}

// Until inputbox_create gives it a size, the box takes its sprite's at its scale.
TEST_F(InputBox, TheCreateSizesTheBoxByItsScaledSprite) {
    // The scale has to be in place before the Create event computes the size, so the test sets the
    // sprite and scales first and then calls the handler by hand. Width 30 at scale 3 and height 5
    // at scale 0.5 both come from a sprite of 10 x 10.
    CInstance* box = world.Create(objects::ObjInputBoxNoSurface);
    box->spriteIndex = 0;
    box->imageXscale = 3;
    box->imageYscale = 0.5f;
    kzl_Object_ObjInputBoxNoSurface_Create_0(box, box);
    EXPECT_EQ(Real(box, var::InputBoxWidth), 30);
    EXPECT_EQ(Real(box, var::InputBoxHeight), 5);
    EXPECT_EQ(Text(box, var::InputBoxText), "");
    // A single empty entry, because inputbox_create has not run to push a text of its own.
    EXPECT_EQ(Stack(box, var::InputBoxHistory0), Strings{""});
}

// One undo after setting the text gives back the old one; the carets may then lie past the shorter text.
TEST_F(InputBox, SettingTheTextPushesItAndLeavesFocusCaretsAndScroll) {
    CInstance* box = Create(0, 0, 100, 20, 5, 5, "Bob", 0);
    // Puts an entry in the second history first; without it the later check that setting the text
    // empties that stack would pass even if nothing were cleared.
    core_testing::Call("ds_stack_push", {Real(box, var::InputBoxHistory1), "redo"});
    // Values that differ from the created ones, with two unequal carets, so that a reset of focus,
    // carets or scroll would be noticed.
    Var(box, var::InputBoxActive) = true;
    Var(box, var::InputBoxCursorPosition) = 3;
    Var(box, var::InputBoxCursorSecondaryPosition) = 1;
    Var(box, var::InputBoxScroll) = 7;
    EXPECT_EQ(Run(kzl_Script_inputbox_set_text, Id(box), "Ann").Real(), 0);
    EXPECT_EQ(Text(box, var::InputBoxText), "Ann");
    EXPECT_EQ(Stack(box, var::InputBoxHistory0), (Strings{"Ann", "Bob", ""}));
    EXPECT_EQ(Stack(box, var::InputBoxHistory1), Strings{});
    EXPECT_EQ(Real(box, var::InputBoxActive), 1);
    EXPECT_EQ(Real(box, var::InputBoxCursorPosition), 3);
    EXPECT_EQ(Real(box, var::InputBoxCursorSecondaryPosition), 1);
    EXPECT_EQ(Real(box, var::InputBoxScroll), 7);

    // An empty text is recorded like any other: it goes on top of "Ann", and the caret stays at 3
    // although the text now has length 0.
    Run(kzl_Script_inputbox_set_text, Id(box), "");
    EXPECT_EQ(Run(kzl_Script_inputbox_get_text, Id(box)).Text(), std::string());
    EXPECT_EQ(Real(box, var::InputBoxCursorPosition), 3);
    EXPECT_EQ(Stack(box, var::InputBoxHistory0), (Strings{"", "Ann", "Bob", ""}));
}

// Either caret may be the greater; deleting runs as the box and records nothing for undo.
TEST_F(InputBox, TheSelectionIsTheTextBetweenTheCarets) {
    // A caret counts the characters before it, so 5 and 2 in "abcdefg" enclose the third to fifth
    // characters, "cde", and both carets end at the smaller value, 2. Equal carets select nothing
    // and delete nothing. The last row shows that positions count characters and not bytes: 1 to 4
    // takes three characters that fill six bytes in UTF-8.
    const struct {
        const char* text;
        double caret, secondary;
        const char* selection;
        const char* left;  // after deleting it
        double position;   // both carets after deleting
    } cases[] = {
        {"abcdefg", 5, 2, "cde", "abfg", 2},
        {"abcdefg", 2, 5, "cde", "abfg", 2},
        {"abcdefg", 0, 7, "abcdefg", "", 0},
        {"abcdefg", 6, 7, "g", "abcdef", 6},
        {"abcdefg", 3, 3, "", "abcdefg", 3},
        {"", 0, 0, "", "", 0},
        {"añb€c", 1, 4, "ñb€", "ac", 1},
    };
    CInstance* box = Create(0, 0, 100, 20, 5, 5, "", 0);
    for (const auto& c : cases) {
        // Written to the variable directly, not with inputbox_set_text, which would push a history
        // entry for each row and spoil the final check.
        Var(box, var::InputBoxText) = c.text;
        Var(box, var::InputBoxCursorPosition) = c.caret;
        Var(box, var::InputBoxCursorSecondaryPosition) = c.secondary;
        // The selection has to be read before the deletion, which removes it and brings the carets
        // together.
        EXPECT_EQ(game_testing::Text(Run(kzl_Script_inputbox_get_selection, Id(box))), c.selection) << c.text;
        EXPECT_EQ(Run(kzl_Script_inputbox_delete_selection, Id(box)).Real(), 0);
        EXPECT_EQ(Text(box, var::InputBoxText), c.left) << c.text << " " << c.caret << "-" << c.secondary;
        EXPECT_EQ(Real(box, var::InputBoxCursorPosition), c.position) << c.text;
        EXPECT_EQ(Real(box, var::InputBoxCursorSecondaryPosition), c.position) << c.text;
    }
    // The same two entries as at creation, one from the Create event and one from the empty text
    // given to it, so none of the seven deletions was recorded.
    EXPECT_EQ(Stack(box, var::InputBoxHistory0), (Strings{"", ""}));
}

// Only the box named is changed, whoever calls.
TEST_F(InputBox, DeletingTheSelectionTouchesOnlyTheBoxNamed) {
    CInstance* first = TenLetterBox();
    CInstance* second = TenLetterBox();
    // With the first caret still at 0, this selects "abcd" in both boxes, so a deletion in the
    // wrong one would show.
    for (CInstance* box : {first, second}) Var(box, var::InputBoxCursorSecondaryPosition) = 4;
    // The first box is the caller and the second is the argument; a script that worked on its
    // caller would shorten the first.
    RunAs(first, kzl_Script_inputbox_delete_selection, Id(second));
    EXPECT_EQ(Text(first, var::InputBoxText), "abcdefghij");
    EXPECT_EQ(Real(first, var::InputBoxCursorSecondaryPosition), 4);
    EXPECT_EQ(Text(second, var::InputBoxText), "efghij");
}

// The twelve values differ from one another and from the defaults of their variables, so two
// swapped arguments or one left unwritten would fail. The pairs run stroke, fill, font, cursor,
// selection, selected text, with the colour before the alpha.
TEST_F(InputBox, SetColoursSetsTheTwelveValuesInItsArgumentsOrder) {
    CInstance* box = TenLetterBox();
    Run(kzl_Script_inputbox_set_colours, Id(box), 11, 0.1, 12, 0.7, 13, 0.3, 14, 0.4, 15, 0.5, 16, 0.6);
    const var::Slot order[] = {var::InputBoxStrokeColour,          var::InputBoxStrokeAlpha,
                               var::InputBoxFillColour,            var::InputBoxFillAlpha,
                               var::InputBoxFontColour,            var::InputBoxFontAlpha,
                               var::InputBoxCursorColour,          var::InputBoxCursorAlpha,
                               var::InputBoxCursorSelectColour,    var::InputBoxCursorSelectAlpha,
                               var::InputBoxCursorSelectTextColour, var::InputBoxCursorSelectTextAlpha};
    const double given[] = {11, 0.1, 12, 0.7, 13, 0.3, 14, 0.4, 15, 0.5, 16, 0.6};
    for (size_t i = 0; i < std::size(order); ++i) EXPECT_EQ(Real(box, order[i]), given[i]) << i;
    // The stroke width is not among the arguments and keeps its created value.
    EXPECT_EQ(Real(box, var::InputBoxStrokeWidth), 2);
}

// Each setter writes what its getters read back; the position moves the instance itself.
TEST_F(InputBox, TheAccessorsReadBackWhatTheSettersWrote) {
    CInstance* box = TenLetterBox();
    // Read before any setter runs, so the getters are first checked against the create arguments.
    const struct {
        CompiledScript getter;
        double created;
    } created[] = {
        {kzl_Script_inputbox_get_font, 2},     {kzl_Script_inputbox_get_stroke, 2},
        {kzl_Script_inputbox_get_width, 200},  {kzl_Script_inputbox_get_height, 30},
        {kzl_Script_inputbox_get_margin_x, 6}, {kzl_Script_inputbox_get_margin_y, 4},
        {kzl_Script_inputbox_get_x, 30},       {kzl_Script_inputbox_get_y, 40},
    };
    for (const auto& c : created) EXPECT_EQ(Run(c.getter, Id(box)).Real(), c.created);

    // The setters run while this braced list is built, from left to right, so they are done before
    // the table below is checked. Each one answers 0.
    for (double answer : {Run(kzl_Script_inputbox_set_font, Id(box), 3).Real(),
                          Run(kzl_Script_inputbox_set_stroke, Id(box), 5).Real(),
                          Run(kzl_Script_inputbox_set_size, Id(box), 150, 25).Real(),
                          Run(kzl_Script_inputbox_set_margins, Id(box), 8, 1).Real(),
                          Run(kzl_Script_inputbox_set_position, Id(box), 310, 220).Real()}) {
        EXPECT_EQ(answer, 0);
    }
    // The values differ from the created ones, and each is checked twice, through the getter and
    // in the variable, so a getter and setter that agreed on a wrong variable would still fail.
    const struct {
        CompiledScript getter;
        var::Slot slot;
        double value;
    } changed[] = {
        {kzl_Script_inputbox_get_font, var::InputBoxFont, 3},
        {kzl_Script_inputbox_get_stroke, var::InputBoxStrokeWidth, 5},
        {kzl_Script_inputbox_get_width, var::InputBoxWidth, 150},
        {kzl_Script_inputbox_get_height, var::InputBoxHeight, 25},
        {kzl_Script_inputbox_get_margin_x, var::InputBoxOffsetX, 8},
        {kzl_Script_inputbox_get_margin_y, var::InputBoxOffsetY, 1},
    };
    for (const auto& c : changed) {
        EXPECT_EQ(Run(c.getter, Id(box)).Real(), c.value) << c.slot;
        EXPECT_EQ(Real(box, c.slot), c.value) << c.slot;
    }
    EXPECT_EQ(Run(kzl_Script_inputbox_get_x, Id(box)).Real(), 310);
    EXPECT_EQ(Run(kzl_Script_inputbox_get_y, Id(box)).Real(), 220);
    // The position has no variable of its own in the table above; it is checked on the instance's
    // x and y fields.
    EXPECT_EQ(box->x, 310);
    EXPECT_EQ(box->y, 220);
    EXPECT_EQ(Text(box, var::InputBoxText), "abcdefghij");
    EXPECT_TRUE(errors.All().empty());
}

// A box that no longer exists surfaces as the runtime's error for the variable, not as a crash.
TEST_F(InputBox, AGoneBoxIsTheVariableAccessError) {
    CInstance* box = TenLetterBox();
    const double id = Id(box);
    // A call on the live box comes first to show that it records no error, so the error found at
    // the end belongs to the call with id 123456.
    Run(kzl_Script_inputbox_set_text, id, "x");
    EXPECT_TRUE(errors.All().empty());
    EXPECT_EQ(Run(kzl_Script_inputbox_get_text, 123456).Raw()->kind, VALUE_UNDEFINED);
    EXPECT_FALSE(errors.All().empty());
}

}  // namespace input_box_test
