// The input state between the window's messages and the step: typed text and its limits, the current key, the
// pressed and released flags that last one step, the polled shift keys, and the mouse button tests.
#include "input/io_state.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

namespace io_state_test {

constexpr int32_t VK_SHIFT = 16, VK_LSHIFT = 160, VK_RSHIFT = 161;
constexpr int32_t kA = 'A', kB = 'B';

class IOStateTest : public testing::Test {
protected:
    void SetUp() override {
        SDL_SetModState(KMOD_NONE);
        IO_Init();
        io::firstRead = false;  // the first merge would copy the step copy over the messages sent here
    }
    void TearDown() override {
        SDL_SetModState(KMOD_NONE);
        IO_End();
    }
};

TEST_F(IOStateTest, TypedTextKeepsItsLastCharactersAndBackspaceOnEmptyOnlySetsTheLastCharacter) {
    IO_OnChar(8);
    IO_Update();
    EXPECT_STREQ(IO_GetKeyboardString(), "");
    EXPECT_EQ(IO_GetLastChar(), 8);

    // 1030 characters cycling through the alphabet: the string is cut back whenever it reaches 1023.
    std::string typed;
    for (int i = 0; i < 1030; ++i) {
        const char c = static_cast<char>('a' + i % 26);
        typed += c;
        IO_OnChar(c);
    }
    IO_Update();
    EXPECT_EQ(std::string(IO_GetKeyboardString()), typed.substr(1022)) << "the 1023rd to the 1030th";
    EXPECT_EQ(io::keyboardStringLength, 8);

    IO_OnChar(13);  // control characters are not stored
    IO_OnChar(8);
    IO_Update();
    EXPECT_EQ(std::string(IO_GetKeyboardString()), typed.substr(1022, 7));
    EXPECT_EQ(IO_GetLastChar(), 8);
}

TEST_F(IOStateTest, AssignedTextKeepsTheFirst1024CharactersInBothCopies) {
    std::string text;
    for (int i = 0; i < 2000; ++i) text += i < 1000 ? "x" : "\xC3\xA9";  // 1000 one-byte and 1000 two-byte characters
    IO_SetKeyboardString(text.c_str());
    EXPECT_EQ(std::string(IO_GetKeyboardString()), text.substr(0, 1000 + 24 * 2));
    IO_Update();  // the merge copies the incoming string: it must hold the same text
    EXPECT_EQ(std::string(IO_GetKeyboardString()), text.substr(0, 1000 + 24 * 2));
    IO_SetKeyboardString(nullptr);
    EXPECT_STREQ(IO_GetKeyboardString(), "");
}

TEST_F(IOStateTest, CurrentKeyFollowsTheKeysStillHeldAndIgnoresOutOfRangeAssignments) {
    IO_OnKeyDown(kA, 0, false);
    IO_OnKeyDown(kB, 0, false);
    IO_Update();
    EXPECT_EQ(IO_GetCurrentKey(), kB);
    IO_OnKeyUp(kB, 0);
    IO_Update();
    EXPECT_EQ(IO_GetCurrentKey(), kA);
    for (int32_t bad : {300, -1}) {
        IO_SetCurrentKey(bad);
        EXPECT_EQ(IO_GetCurrentKey(), kA) << bad;
    }
    IO_OnKeyUp(kA, 0);
    IO_Update();
    EXPECT_EQ(IO_GetCurrentKey(), 0);
    EXPECT_EQ(IO_GetLastKey(), kB);
}

TEST_F(IOStateTest, PressedAndReleasedLastOneStepAndAutoRepeatDoesNotPressAgain) {
    IO_OnKeyDown(kA, 0, false);
    IO_Update();
    EXPECT_EQ(IO_KeyCheckPressed(kA), 1);
    EXPECT_EQ(IO_KeyCheckPressed(1), 1);
    for (int step = 0; step < 2; ++step) {
        IO_OnKeyDown(kA, 0, true);
        IO_Update();
        EXPECT_EQ(IO_KeyCheck(kA), 1);
        EXPECT_EQ(IO_KeyCheckPressed(kA), 0) << "a repeat is not a press";
        EXPECT_EQ(IO_KeyCheckPressed(1), 0);
        EXPECT_EQ(IO_KeyCheck(0), 0);
    }
    IO_OnKeyUp(kA, 0);
    IO_Update();
    EXPECT_EQ(IO_KeyCheckReleased(kA), 1);
    EXPECT_EQ(IO_KeyCheck(0), 1);
    IO_Update();
    EXPECT_EQ(IO_KeyCheckReleased(kA), 0);
    for (int32_t bad : {256, -5}) EXPECT_EQ(IO_KeyCheck(bad), 0) << bad;
}

TEST_F(IOStateTest, EachShiftKeyIsPolledWhileTheMessagesCarryOnlyTheSharedKey) {
    SDL_SetModState(KMOD_LSHIFT);
    IO_OnKeyDown(VK_SHIFT, 1, false);
    IO_Update();
    EXPECT_EQ(IO_KeyPressed(VK_SHIFT), 1);
    EXPECT_EQ(IO_KeyPressed(VK_LSHIFT), 1);
    EXPECT_EQ(IO_KeyDown(VK_RSHIFT), 0);

    SDL_SetModState(static_cast<SDL_Keymod>(KMOD_LSHIFT | KMOD_RSHIFT));
    IO_OnKeyDown(VK_SHIFT, 1, false);
    IO_Update();
    EXPECT_EQ(IO_KeyPressed(VK_RSHIFT), 1);
    EXPECT_EQ(IO_KeyPressed(VK_LSHIFT), 0) << "still held: pressed only once";
    EXPECT_EQ(IO_KeyDown(VK_LSHIFT), 1);

    SDL_SetModState(KMOD_NONE);
    IO_OnKeyUp(VK_SHIFT, 0);
    IO_Update();
    EXPECT_EQ(IO_KeyReleased(VK_LSHIFT), 1);
    EXPECT_EQ(IO_KeyReleased(VK_RSHIFT), 1);
    EXPECT_EQ(IO_KeyReleased(VK_SHIFT), 1);
}

// A press and its release between two steps (a click quicker than a step) reach the game as a press in one step
// and the release in the next, never both in one step nor the release alone.
TEST_F(IOStateTest, AClickBetweenTwoStepsIsPressedInOneStepAndReleasedInTheNextAndTheButtonTestsReadAnyAndNone) {
    EXPECT_EQ(Mouse_CheckButton(0, 0), 1);
    IO_OnMouseDown(1, 10, 20);
    IO_OnMouseUp(1, 10, 20);
    IO_Update();
    EXPECT_EQ(Mouse_CheckButtonPressed(1, 0), 1);
    EXPECT_EQ(Mouse_CheckButton(1, 0), 1);
    EXPECT_EQ(Mouse_CheckButtonReleased(1, 0), 0);
    EXPECT_EQ(IO_GetMouseButton(0), 1);
    IO_Update();
    EXPECT_EQ(Mouse_CheckButtonReleased(1, 0), 1);
    EXPECT_EQ(Mouse_CheckButtonPressed(1, 0), 0);
    EXPECT_EQ(Mouse_CheckButton(1, 0), 0);
    EXPECT_EQ(IO_GetLastButton(0), 1);
    EXPECT_EQ(IO_GetMouseButton(0), 0);
    IO_Update();
    EXPECT_EQ(Mouse_CheckButtonReleased(1, 0), 0) << "released once";

    // A release after its press's step goes at once; one whose press was cleared (the focus went) never comes.
    IO_OnMouseDown(3, 0, 0);
    IO_Update();
    IO_OnMouseUp(3, 0, 0);
    IO_Update();
    EXPECT_EQ(Mouse_CheckButtonReleased(3, 0), 1);
    IO_OnMouseDown(1, 0, 0);
    IO_OnMouseUp(1, 0, 0);
    IO_OnActivate();
    IO_Update();
    IO_Update();
    EXPECT_EQ(Mouse_CheckButtonPressed(1, 0) + Mouse_CheckButtonReleased(1, 0) + Mouse_CheckButton(1, 0), 0);

    IO_OnMouseDown(2, 0, 0);
    IO_Update();
    const struct {
        int32_t button, device, down, pressed;
    } cases[] = {
        {-1, 0, 1, 1}, {0, 0, 0, 0}, {2, 0, 1, 1}, {1, 0, 0, 0}, {3, 0, 0, 0}, {4, 0, 0, 0}, {2, 10, 0, 0},
        {0, 10, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mouse_CheckButton(c.button, c.device), c.down) << c.button << " device " << c.device;
        EXPECT_EQ(Mouse_CheckButtonPressed(c.button, c.device), c.pressed) << c.button << " device " << c.device;
    }
    IO_Update();
    EXPECT_EQ(Mouse_CheckButtonPressed(-1, 0), 0);
    EXPECT_EQ(Mouse_CheckButton(2, 0), 1);
}

TEST_F(IOStateTest, KeyMapTranslatesMessagesAndLosingTheFocusClearsWhatIsHeld) {
    IO_SetKeyMap(kA, kB);
    IO_OnKeyDown(kA, 0, false);
    IO_Update();
    EXPECT_EQ(IO_KeyDown(kB), 1);
    EXPECT_EQ(IO_KeyDown(kA), 0);
    IO_SetKeyMap(kB, 300);  // a translation beyond the table drops the key
    IO_OnKeyDown(kB, 0, false);
    IO_ResetKeyMap();
    EXPECT_EQ(IO_GetKeyMap(kA), kA);
    EXPECT_EQ(IO_GetKeyMap(999), 999);

    IO_OnMouseDown(1, 0, 0);
    IO_OnActivate();
    IO_Update();
    EXPECT_EQ(IO_KeyCheck(1), 0);
    EXPECT_EQ(Mouse_CheckButton(-1, 0), 0);
}

}  // namespace io_state_test
