/*
 * Drives a text box one step at a time and checks which record it has reached and how many
 * characters of it are shown. A test queues tagged text with Give, calls Step with or without a
 * press, then compares (record, position) pairs and the box's variables. Record numbers count
 * words, single spaces and command tags in the order the layout queued them, while colour tags
 * take no number. Position, speed and pause live on the box, so the order of steps and presses
 * within a test matters.
 */
#include "game/widgets/tagged_text_box.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/instance.h"
#include "core/testing/builtin_calls.h"
#include "game/game_variables.h"
#include "game/widgets/testing/tagged_text_fixture.h"

namespace tagged_text_box_test {

using widgets_testing::TaggedTextTest;

constexpr int kDsTypeMap = 1;

class TaggedTextBox : public TaggedTextTest {
protected:
    // The record being revealed and how many of its characters are shown.
    std::pair<int, int> Typed() const {
        // The position can be fractional, since the speed may be below 1; its floor is the number
        // of whole characters shown.
        return {static_cast<int>(Real(var::current_word)), static_cast<int>(std::floor(Real(var::current_pos)))};
    }
    // Steps without a press from wherever the box stands, so a second call continues the first.
    std::vector<std::pair<int, int>> TypedOverSteps(int steps) {
        std::vector<std::pair<int, int>> typed;
        for (int i = 0; i < steps; ++i) {
            Step();
            typed.push_back(Typed());
        }
        return typed;
    }
    bool BoxLives() const { return Instance_IsActive(box); }
};

TEST_F(TaggedTextBox, ANewBoxHasItsDefaultsAndTheTablesTheirFirstEntries) {
    const struct {
        var::Slot slot;
        double value;
    } defaults[] = {{var::text_speed, 1},     {var::pause, 0},          {var::pause_timer, -1},
                    {var::current_message, -4}, {var::current_word, 0},   {var::current_pos, 1},
                    {var::tag_on, 1},          {var::icon_typing, -4},   {var::icon_finished, -4},
                    {var::icon_frame, 0},      {var::icon_speed, 2},     {var::padding_left, 0}};
    for (const auto& d : defaults) EXPECT_EQ(Real(d.slot), d.value) << d.slot;
    EXPECT_EQ(kzl::Value(Global(var::CTB_NextMsg)).Real(), 32);
    EXPECT_EQ(kzl::Value(Global(var::CBT_Init)).Real(), 1);
    // Reads a shared table directly, so what is registered can be checked apart from any box.
    const auto find = [](var::Slot map, const char* key) {
        return core_testing::Call("ds_map_find_value", {core_testing::Arg(*kzl::Value(kzl::Slot(GlobalObject, map)).Raw()), key})
            .v.real;
    };
    EXPECT_EQ(find(var::CTB_Colors, "default"), 0x808080);
    EXPECT_EQ(find(var::CTB_Commands, "speed"), scripts::ctb_cmd_speed);
    EXPECT_EQ(find(var::CTB_Commands, "sound"), scripts::ctb_cmd_sound);
    EXPECT_EQ(find(var::CTB_Commands, "pause"), scripts::ctb_cmd_pause);

    // A second box keeps the tables and what was registered in them.
    RunAs(box, kzl_Script_ctb_add_color, "red", 255);
    NewBox();
    EXPECT_EQ(find(var::CTB_Colors, "red"), 255);
    EXPECT_EQ(Real(var::padding_left), 0);
}

TEST_F(TaggedTextBox, TheFirstWordOfAMessageStartsAheadAndALaterWordFromItsFirstCharacter) {
    Give("hello world");
    // The records are "hello", " " and "world". The box starts at position 1 and the first step
    // already advances it, giving (0,2), while entering a later word uses a whole step at position
    // 1. Record 3 is one past the end: the text is finished and the position stays at 5.
    EXPECT_EQ(TypedOverSteps(12), (std::vector<std::pair<int, int>>{
                                      {0, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 1}, {2, 1},
                                      {2, 2}, {2, 3}, {2, 4}, {2, 5}, {3, 5}, {3, 5}}));
}

TEST_F(TaggedTextBox, TheSpeedCommandReadsTheNumberAtTheStartOfItsValue) {
    const struct {
        const char* value;
        double speed;
    } cases[] = {{"2", 2}, {"0.5", 0.5}, {"0", 1}, {"-3", 1}, {"5x", 5}, {"fast", 3}, {"a1", 3}, {"nan1", 3}, {"", 3}};
    for (const auto& c : cases) {
        // Starting each case at 3 tells an unchanged speed from the fallback of 1.
        kzl::Slot(box, var::text_speed) = 3;
        RunAs(box, kzl_Script_ctb_cmd_speed, c.value);
        EXPECT_EQ(Real(var::text_speed), c.speed) << c.value;
    }
    EXPECT_TRUE(errors.All().empty()) << errors.Last();
    // The log shows the number that was read, not the 1 that was stored in its place.
    EXPECT_TRUE(Printed("Changed text speed to 0\n"));
    EXPECT_TRUE(Printed("Changed text speed to -3\n"));
}

TEST_F(TaggedTextBox, AtHalfSpeedACharacterShowsEverySecondStep) {
    Give("[speed:0.5]hello");
    const std::vector<std::pair<int, int>> typed = TypedOverSteps(5);
    // Record 0 is the command, run in the same step that enters "hello". The position then goes 1,
    // 1.5, 2, 2.5, 3.
    EXPECT_EQ(typed, (std::vector<std::pair<int, int>>{{1, 1}, {1, 1}, {1, 2}, {1, 2}, {1, 3}}));
}

TEST_F(TaggedTextBox, APauseHoldsTheTypingForItsStepsAndAPressOnlyEndsIt) {
    Give("ab [pause:30]cd");
    // Record 2 is the pause, so the third step runs it and stops at the first character of "cd".
    EXPECT_EQ(TypedOverSteps(3), (std::vector<std::pair<int, int>>{{0, 2}, {1, 1}, {3, 1}}));
    EXPECT_EQ(Real(var::pause), 1);
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_EQ(Typed(), std::make_pair(3, 1));
    Step();
    EXPECT_EQ(Typed(), std::make_pair(3, 2));

    NewBox();
    Give("ab [pause:30]cd");
    // Three steps reach the pause and two more pass inside it, so the press comes well before its
    // 30 steps are over.
    TypedOverSteps(5);
    Step(true);
    EXPECT_EQ(Real(var::pause), 0);
    EXPECT_EQ(Typed(), std::make_pair(3, 1));
    Step();
    EXPECT_EQ(Typed(), std::make_pair(3, 2));
}

TEST_F(TaggedTextBox, APauseWithoutANumberOrAtTheEndOfItsMessageDoesNothing) {
    // The first text has nothing after its pause to hold back; in the other two the value does not
    // start with a number, even where a digit follows.
    for (const char* text : {"ab[pause:30]", "ab [pause:x]cd", "ab [pause:x1]cd"}) {
        NewBox();
        Give(text);
        TypedOverSteps(4);
        EXPECT_EQ(Real(var::pause), 0) << text;
    }
    EXPECT_TRUE(errors.All().empty()) << errors.Last();
}

TEST_F(TaggedTextBox, AnEscapedHashIsNeverSplitAndLeadsAWordWithItsBackslashAlone) {
    Give("[x#]");
    EXPECT_EQ(TypedOverSteps(3), (std::vector<std::pair<int, int>>{{0, 2}, {0, 4}, {0, 5}}));

    NewBox();
    Give("a [#]");
    // "a" is a single character, so the first step already moves on to the space. The escaped hash
    // is record 2, and entering it at position 1 shows only the backslash.
    EXPECT_EQ(TypedOverSteps(3), (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {2, 2}}));
}

TEST_F(TaggedTextBox, APressCompletesTheMessageRunningItsCommandsAndTheNextPressMovesOn) {
    Give("ab [speed:3]cd [speed:2]");
    Give("next");
    Step(true);
    // There are six records, 0 to 5, so 6 means that all are done. Both speed commands ran in
    // order, which leaves the later value, 2.
    EXPECT_EQ(Typed(), std::make_pair(6, 2));
    EXPECT_EQ(Real(var::text_speed), 2);
    Step();
    EXPECT_EQ(Typed(), std::make_pair(6, 2));
    Step(true);
    EXPECT_EQ(Typed(), std::make_pair(0, 1));
    EXPECT_EQ(Queued().size(), 0u);
    Step();
    // The speed set in the previous message still holds: 1 + 2 = 3.
    EXPECT_EQ(Typed(), std::make_pair(0, 3));
    Step(true);
    EXPECT_EQ(Typed(), std::make_pair(1, 4));
    EXPECT_TRUE(BoxLives());
    Step(true);
    EXPECT_FALSE(BoxLives());
}

TEST_F(TaggedTextBox, AColouredPausedTextTypesOutAndItsLastPressClosesTheBox) {
    RunAs(box, kzl_Script_ctb_add_color, "red", 0x0000FF);
    Give("[c:red]Hi [pause:30]there");
    EXPECT_EQ(TypedOverSteps(3), (std::vector<std::pair<int, int>>{{0, 2}, {1, 1}, {3, 1}}));
    EXPECT_EQ(Real(var::pause), 1);
    Step(true);
    EXPECT_EQ(Real(var::pause), 0);
    EXPECT_EQ(TypedOverSteps(2), (std::vector<std::pair<int, int>>{{3, 2}, {3, 3}}));
    Step(true);
    EXPECT_EQ(Typed(), std::make_pair(4, 5));
    EXPECT_TRUE(BoxLives());
    Step(true);
    EXPECT_FALSE(BoxLives());
}

TEST_F(TaggedTextBox, APauseAmongTheCompletedCommandsTakesOneMorePressToEnd) {
    Give("ab [pause:10]cd");
    // Completing the message runs its pause too, so the second press is spent on ending that pause
    // and only the third closes the box.
    Step(true);
    EXPECT_EQ(Real(var::pause), 1);
    Step(true);
    EXPECT_EQ(Real(var::pause), 0);
    EXPECT_TRUE(BoxLives());
    Step(true);
    EXPECT_FALSE(BoxLives());
}

TEST_F(TaggedTextBox, TheIconMovesOneFramePerStepPausedOrNot) {
    TypedOverSteps(3);
    EXPECT_EQ(Real(var::icon_frame), 3);
    Give("ab [pause:30]cd");
    TypedOverSteps(10);
    EXPECT_EQ(Real(var::pause), 1);
    // Three steps without a message, then ten that reach the pause on their third: 3 + 10 = 13.
    EXPECT_EQ(Real(var::icon_frame), 13);
}

TEST_F(TaggedTextBox, OnlyTheThreeCommandScriptsRunFromTheCommandTable) {
    RunAs(box, kzl_Script_ctb_add_command, "x", widgets_testing::kNotACommand);
    RunAs(box, kzl_Script_ctb_add_command, "quick", scripts::ctb_cmd_speed);
    Global(var::Diagn) = 1;
    // The layout accepts both tags because their names are in the table; the check on the script
    // comes only when the command is reached.
    Give("[x:1][quick:4]a");
    TypedOverSteps(3);
    EXPECT_EQ(widgets_testing::NotACommandRuns, 0);
    EXPECT_EQ(Real(var::text_speed), 4);
    EXPECT_TRUE(Printed("Tagged text: not a command script: x"));
    EXPECT_TRUE(errors.All().empty()) << errors.Last();

    // A colour name never registered keeps the colour, without an error.
    Give("[c:Red]b");
    // The name is looked up with its case kept and finds nothing, and the colour tag itself leaves
    // no record in the message.
    EXPECT_EQ(Queued().back(), (std::vector<std::string>{"0,0:b"}));
    EXPECT_TRUE(errors.All().empty()) << errors.Last();
}

TEST_F(TaggedTextBox, AHundredMessagesTypedAndClosedLeaveNoListBehind) {
    for (int i = 0; i < 100; ++i) Give("m");
    int steps = 0;
    // The limit ends the loop if the box never closes.
    while (BoxLives() && steps < 1000) {
        Step(true);
        ++steps;
    }
    // A one-character message is finished and left within one pressed step, so 100 messages take
    // exactly 100 steps.
    EXPECT_EQ(steps, 100);
    // Each queued message is a list owned by the box, so both moving on and closing have to free
    // it.
    EXPECT_EQ(LiveLists(), 0);
}

TEST_F(TaggedTextBox, UnregisteredOrMissingSoundsPlayNothing) {
    RunAs(box, kzl_Script_ctb_add_sound, "beep", 9999);
    for (const char* name : {"beep", "Beep", "none"}) RunAs(box, kzl_Script_ctb_cmd_sound, name);
    EXPECT_TRUE(errors.All().empty()) << errors.Last();
}

TEST_F(TaggedTextBox, TheTablesGoOnceAndTheyStayMade) {
    // The handles are kept from before the tables are destroyed, so that those same maps can be
    // looked up afterwards.
    std::vector<kzl::Value> maps;
    for (var::Slot table : {var::CTB_Colors, var::CTB_Fonts, var::CTB_Sounds, var::CTB_Commands}) {
        maps.push_back(Global(table));
    }
    RunAs(box, kzl_Script_cbt_destroy);
    // The second call finds the tables already gone and must not raise an error.
    RunAs(box, kzl_Script_cbt_destroy);
    for (const kzl::Value& map : maps) {
        EXPECT_EQ(core_testing::Call("ds_exists", {core_testing::Arg(*map.Raw()), kDsTypeMap}).v.real, 0);
    }
    EXPECT_EQ(kzl::Value(Global(var::CBT_Init)).Real(), 1);
    EXPECT_TRUE(errors.All().empty()) << errors.Last();
}

}  // namespace tagged_text_box_test
