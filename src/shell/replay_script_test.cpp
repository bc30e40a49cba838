// The replay script reader: every event with its numbers, relative and absolute frames, comments and blank lines;
// lines it refuses name their number and leave no half-read script; shot names cannot leave the shots folder.
#include <gtest/gtest.h>

#include <string>

#include "input/gamepad.h"
#include "shell/testing/replay_script.h"

namespace replay_script_test {

TEST(ReplayScript, ReadsEveryEventWithItsFrameAndNumbers) {
    const ReplayScript script = Replay_ParseScript(
        "# a comment line\n"
        "\n"
        "0 key down 16   # Shift\n"
        "+2 key up 65\r\n"
        "\t40  mouse move -3 700\n"
        "+0 mouse down 1\n"
        "+1 mouse up 3\n"
        "+1 mouse wheel up\n"
        "+1 mouse wheel down\n"
        "+1 pad connect\n"
        "+1 pad down 32769\n"
        "+1 pad up 32784\n"
        "+1 shot title-1_b\n"
        "+1 expect room 221\n"
        "+0 wait room 222 max 90000\n"
        "100 end\n"
        "# trailing comment\n");
    // A refused script comes back without lines, so the test stops here with the reader's message
    // before it compares entries that are not there.
    ASSERT_EQ(script.error, "");
    struct Expected {
        int32_t lineNumber;
        bool relative;
        int64_t frame;
        ReplayAction action;
        // Events with fewer numbers leave the rest at 0. A mouse move holds x and y, and a room
        // wait holds the room and the most frames to wait.
        int32_t first, second;
    };
    const Expected expected[] = {
        {3, false, 0, ReplayAction::kKeyDown, 16, 0},
        {4, true, 2, ReplayAction::kKeyUp, 65, 0},
        {5, false, 40, ReplayAction::kMouseMove, -3, 700},
        {6, true, 0, ReplayAction::kMouseDown, 1, 0},
        {7, true, 1, ReplayAction::kMouseUp, 3, 0},
        {8, true, 1, ReplayAction::kWheelUp, 0, 0},
        {9, true, 1, ReplayAction::kWheelDown, 0, 0},
        {10, true, 1, ReplayAction::kPadConnect, 0, 0},
        {11, true, 1, ReplayAction::kPadDown, gp_face1, 0},
        {12, true, 1, ReplayAction::kPadUp, gp_padr, 0},
        {13, true, 1, ReplayAction::kShot, 0, 0},
        {14, true, 1, ReplayAction::kExpectRoom, 221, 0},
        {15, true, 0, ReplayAction::kWaitRoom, 222, 90000},
        {16, false, 100, ReplayAction::kEnd, 0, 0},
    };
    // The loop and the shot name below index the lines without a check of their own, so a wrong
    // count has to end the test.
    ASSERT_EQ(script.lines.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const ReplayLine& line = script.lines[i];
        // Entry i comes from script line i + 3, because each line from 3 to 16 holds one event.
        SCOPED_TRACE(i);
        EXPECT_EQ(line.lineNumber, expected[i].lineNumber);
        EXPECT_EQ(line.relative, expected[i].relative);
        EXPECT_EQ(line.frame, expected[i].frame);
        EXPECT_EQ(line.action, expected[i].action);
        EXPECT_EQ(line.first, expected[i].first);
        EXPECT_EQ(line.second, expected[i].second);
    }
    EXPECT_EQ(script.lines[10].shotName, "title-1_b");
}

TEST(ReplayScript, RefusesAWrongLineByItsNumberAndKeepsNothing) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"0 key down 256\n1 end\n", "line 1: a key is a virtual-key code from 0 to 255"},
        {"0 key down -1\n1 end\n", "line 1: a key is a virtual-key code from 0 to 255"},
        {"0 key down 0x41\n1 end\n", "line 1: a key is a virtual-key code from 0 to 255"},
        {"0 key press 65\n1 end\n", "line 1: unknown event"},
        {"0 key down\n1 end\n", "line 1: unknown event"},
        {"0 key down 65 66\n1 end\n", "line 1: unknown event"},
        {"# c\n0 mouse down 4\n1 end\n", "line 2: a mouse button is 1 (left), 2 (right) or 3 (middle)"},
        {"0 mouse move 10\n1 end\n", "line 1: unknown event"},
        {"0 mouse move 10 2000000\n1 end\n", "line 1: mouse move takes two whole pixel numbers"},
        {"0 mouse wheel left\n1 end\n", "line 1: unknown event"},
        {"0 pad down 32768\n1 end\n", "line 1: a pad button is a code from gp_face1 to gp_padr"},
        {"0 shot ../escape\n1 end\n", "line 1: a shot name is 1 to 64 letters, digits, '-' or '_'"},
        {"0 shot a/b\n1 end\n", "line 1: a shot name is 1 to 64 letters, digits, '-' or '_'"},
        {"0 expect room -1\n1 end\n", "line 1: a room is a number from 0"},
        {"0 wait room 3 max 0\n1 end\n", "line 1: wait room takes a room from 0 and at most frames from 1"},
        {"0 wait room 3\n1 end\n", "line 1: unknown event"},
        {"-1 end\n", "line 1: a frame is a whole number from 0, or +N"},
        {"+-1 end\n", "line 1: a frame is a whole number from 0, or +N"},
        {"99999999999999999999 end\n", "line 1: a frame is a whole number from 0, or +N"},
        {"end\n", "line 1: a line is a frame and an event"},
        {"0 end extra\n", "line 1: unknown event"},
        {"0 key down 65\n", "line 1: the script has no end line"},
        {"", "line 0: the script has no end line"},
        {"0 end\n1 key down 65\n", "line 2: an event after the end line"},
    };
    for (const auto& [text, error] : cases) {
        const ReplayScript script = Replay_ParseScript(text);
        EXPECT_EQ(script.error, error) << text;
        EXPECT_TRUE(script.lines.empty()) << text;
    }
}

}  // namespace replay_script_test
