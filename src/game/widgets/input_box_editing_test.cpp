#include "game/widgets/input_box_editing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/testing/builtin_calls.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/replaced_builtins.h"
#include "game/testing/room_builtin_variables.h"
#include "game/widgets/testing/input_box_fixture.h"
#include "input/io_state.h"

namespace input_box_editing_test {

using Strings = std::vector<std::string>;

// The virtual-key codes the tests press.
constexpr int kBackspace = 8, kTab = 9, kEnter = 13, kEscape = 27, kEnd = 35, kHome = 36, kLeft = 37, kRight = 39,
              kDelete = 46, kA = 65, kC = 67, kQ = 81, kV = 86, kX = 88, kY = 89, kZ = 90, kComma = 188;

enum Held { kNone, kShift, kCtrl, kBoth };

// The machine's side, as the built-ins the box asks see it.
bool g_shift = false;
bool g_ctrl = false;
std::optional<std::string> g_clipboard;
std::vector<double> g_fontsSet;

void KeyboardCheck(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const double key = Value_GetReal(&args[0]);
    Value_InitBool(&result, (key == 16 && g_shift) || (key == 17 && g_ctrl));
}
void ClipboardHasText(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitBool(&result, g_clipboard.has_value() && !g_clipboard->empty());
}
void ClipboardGetText(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_MakeString(&result, g_clipboard.value_or("").c_str());
}
void ClipboardSetText(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    g_clipboard = Value_GetStringText(&args[0]);
    Value_InitReal(&result, 0);
}
struct KeyboardVariableNames {
    static constexpr std::string_view kList[] = {"keyboard_lastkey", "keyboard_lastchar"};
};

void DrawSetFont(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    g_fontsSet.push_back(Value_GetReal(&args[0]));
    Value_InitReal(&result, 0);
}

class InputBoxEditing : public widgets_testing::InputBoxTest {
protected:
    void SetUp() override {
        InputBoxTest::SetUp();
        machine.Replace("keyboard_check", KeyboardCheck);
        machine.Replace("clipboard_has_text", ClipboardHasText);
        machine.Replace("clipboard_get_text", ClipboardGetText);
        machine.Replace("clipboard_set_text", ClipboardSetText);
        machine.Replace("draw_set_font", DrawSetFont);
        g_shift = g_ctrl = false;
        g_clipboard.reset();
        g_fontsSet.clear();
        IO_SetLastKey(-1);
        IO_SetLastChar(0);
        // The pointer away from every box, nothing pressed, a mouse.
        Global(var::UnivX) = 500;
        Global(var::UnivY) = 500;
        Global(var::UnivPressed) = false;
        Global(var::UnivReleased) = false;
        Global(var::UnivPressing) = false;
        Global(var::UnivMouseType) = 0;
    }
    void TearDown() override {
        IO_SetLastKey(-1);
        IO_SetLastChar(0);
        InputBoxTest::TearDown();
    }

    // A focused box at (0, 0), 200 x 30 with margins 5, in font 7, holding text with the carets where given; the
    // undo stack holds the text over the empty one.
    CInstance* FocusedBox(const char* text, double caret, double secondary) {
        CInstance* box = Create(0, 0, 200, 30, 5, 5, text, 7);
        Var(box, var::InputBoxActive) = true;
        Var(box, var::InputBoxCursorPosition) = caret;
        Var(box, var::InputBoxCursorSecondaryPosition) = secondary;
        return box;
    }

    static void Step(CInstance* box) { kzl_Object_ObjInputBoxNoSurface_Step_0(box, box); }

    // One step with the key (and the character the platform reports for it) last reported and the modifiers held.
    static void Key(CInstance* box, int key, const char* typed = "", Held held = kNone) {
        g_shift = held == kShift || held == kBoth;
        g_ctrl = held == kCtrl || held == kBoth;
        IO_SetLastKey(key);
        IO_SetLastChar(static_cast<int8_t>(typed[0]));
        Step(box);
        g_shift = g_ctrl = false;
    }
    static void Type(CInstance* box, const std::string& letters) {
        for (char c : letters) Key(box, std::toupper(static_cast<unsigned char>(c)), std::string(1, c).c_str());
    }
    static void Ctrl(CInstance* box, int key, int times = 1) {
        const char control[] = {static_cast<char>(key - 'A' + 1), '\0'};
        for (int i = 0; i < times; ++i) Key(box, key, control, kCtrl);
    }

    static double Caret(CInstance* box) { return Real(box, var::InputBoxCursorPosition); }
    static double Secondary(CInstance* box) { return Real(box, var::InputBoxCursorSecondaryPosition); }
    static std::string BoxText(CInstance* box) { return Text(box, var::InputBoxText); }
    static size_t Pushes(CInstance* box) { return Stack(box, var::InputBoxHistory0).size(); }

    // A press of the pointer at (x, y) in one step.
    static void Press(CInstance* box, double x, double y) {
        kzl::Slot(GlobalObject, var::UnivX) = x;
        kzl::Slot(GlobalObject, var::UnivY) = y;
        kzl::Slot(GlobalObject, var::UnivPressed) = true;
        kzl::Slot(GlobalObject, var::UnivPressing) = true;
        Step(box);
        kzl::Slot(GlobalObject, var::UnivPressed) = false;
    }

    game_testing::ReplacedBuiltins machine;
    game_testing::ChosenBuiltinVariables<KeyboardVariableNames> keyboardVariables;
};

// Every key of the table, each in one step from the state given; "pushed" is whether an undo record was added.
TEST_F(InputBoxEditing, EachKeyMovesTheCaretsOrEditsAsItsModifiersSay) {
    const struct {
        const char* what;
        const char* text;
        double caret, secondary;
        int key;
        const char* typed;
        Held held;
        const char* after;
        double caretAfter, secondaryAfter;
        bool pushed;
    } cases[] = {
        {"Home", "abcdef", 4, 2, kHome, "", kNone, "abcdef", 0, 0, false},
        {"End", "abcdef", 1, 1, kEnd, "", kNone, "abcdef", 6, 6, false},
        {"Shift+Left selects one", "abcdef", 4, 4, kLeft, "", kShift, "abcdef", 4, 3, false},
        {"Left collapses to the start", "abcdef", 4, 3, kLeft, "", kNone, "abcdef", 3, 3, false},
        {"Right collapses to the end", "abcdef", 2, 5, kRight, "", kNone, "abcdef", 5, 5, false},
        {"Left moves by one", "abcdef", 4, 4, kLeft, "", kNone, "abcdef", 3, 3, false},
        {"Left stops at 0", "abcdef", 0, 0, kLeft, "", kNone, "abcdef", 0, 0, false},
        {"Shift+Right grows the selection", "abcdef", 1, 3, kRight, "", kShift, "abcdef", 1, 4, false},
        {"Ctrl+Shift moves the secondary and the caret follows", "abcdef", 4, 4, kLeft, "", kBoth, "abcdef", 3, 3,
         false},
        {"Ctrl+Left mid-word goes to its start", "hello world", 8, 8, kLeft, "", kCtrl, "hello world", 6, 6, false},
        {"Ctrl+Right right after a word stays", "ab cd", 2, 2, kRight, "", kCtrl, "ab cd", 2, 2, false},
        {"Ctrl+Right in a word goes to its end", "hello world", 7, 7, kRight, "", kCtrl, "hello world", 11, 11,
         false},
        {"Backspace", "abc", 2, 2, kBackspace, "", kNone, "ac", 1, 1, true},
        {"Backspace at 0", "abc", 0, 0, kBackspace, "", kNone, "abc", 0, 0, true},
        {"Backspace over a selection", "abcdef", 4, 1, kBackspace, "", kNone, "aef", 1, 1, true},
        {"Ctrl+Backspace at the end", "ab cd", 5, 5, kBackspace, "", kCtrl, "ab ", 3, 3, true},
        {"Delete", "abc", 1, 1, kDelete, "", kNone, "ac", 1, 1, true},
        {"Delete at the end", "abc", 3, 3, kDelete, "", kNone, "abc", 3, 3, true},
        {"Ctrl+Delete to the word's end", "abcde fg", 3, 3, kDelete, "", kCtrl, "abc fg", 3, 3, true},
        {"a letter", "ac", 1, 1, 'B', "b", kNone, "abc", 2, 2, true},
        {"a letter over a selection", "abcd", 1, 3, 'X', "x", kNone, "axd", 2, 2, true},
        {"a digit with Shift", "ac", 1, 1, '1', "!", kShift, "a!c", 2, 2, true},
        {"a key above 122", "ac", 1, 1, kComma, ",", kNone, "ac", 1, 1, false},
        {"Tab", "abcd", 1, 3, kTab, "\t", kNone, "abcd", 1, 3, false},
        {"Escape", "abcd", 1, 3, kEscape, "\x1b", kNone, "abcd", 1, 3, false},
        {"Ctrl+Q with a selection", "abcd", 1, 3, kQ, "\x11", kCtrl, "abcd", 1, 3, false},
        {"Ctrl+C without a selection", "abcd", 2, 2, kC, "\x03", kCtrl, "abcd", 2, 2, false},
    };
    for (const auto& c : cases) {
        CInstance* box = FocusedBox(c.text, c.caret, c.secondary);
        const size_t before = Pushes(box);
        Key(box, c.key, c.typed, c.held);
        EXPECT_EQ(BoxText(box), c.after) << c.what;
        EXPECT_EQ(Caret(box), c.caretAfter) << c.what;
        EXPECT_EQ(Secondary(box), c.secondaryAfter) << c.what;
        EXPECT_EQ(Pushes(box), before + (c.pushed ? 1 : 0)) << c.what;
        EXPECT_EQ(IO_GetLastKey(), -1) << c.what;
        EXPECT_EQ(IO_GetLastChar(), 0) << c.what;
    }
    EXPECT_TRUE(errors.All().empty());
}

// One key is handled once; Enter and an unfocused box handle none and leave the key reported.
TEST_F(InputBoxEditing, AKeyIsHandledOnceAndOnlyByAFocusedBox) {
    CInstance* box = FocusedBox("ab", 2, 2);
    Key(box, 'C', "c");
    Step(box);
    EXPECT_EQ(BoxText(box), "abc");

    Key(box, kEnter, "\r");
    EXPECT_EQ(IO_GetLastKey(), kEnter);
    Step(box);
    EXPECT_EQ(BoxText(box), "abc");

    Var(box, var::InputBoxActive) = false;
    Key(box, 'D', "d");
    EXPECT_EQ(BoxText(box), "abc");
    EXPECT_EQ(IO_GetLastKey(), 'D');
}

TEST_F(InputBoxEditing, UndoAndRedoWalkTheWholeTexts) {
    CInstance* box = FocusedBox("", 0, 0);
    Type(box, "hello");
    Ctrl(box, kZ, 5);
    EXPECT_EQ(BoxText(box), "");
    Ctrl(box, kY, 5);
    EXPECT_EQ(BoxText(box), "hello");
    Ctrl(box, kY);  // nothing left to redo, and its control character types nothing
    EXPECT_EQ(BoxText(box), "hello");

    // Ctrl+A pushes a copy, so undoing right after it changes nothing; it selects everything.
    Ctrl(box, kA);
    EXPECT_EQ(Caret(box), 0);
    EXPECT_EQ(Secondary(box), 5);
    Ctrl(box, kZ);
    EXPECT_EQ(BoxText(box), "hello");
    EXPECT_EQ(Stack(box, var::InputBoxHistory1), Strings{"hello"});
}

// The 31st text on a stack empties both at the end of its step, and only the current text can be undone to.
TEST_F(InputBoxEditing, AHistoryPastThirtyTextsStartsAgainFromTheCurrentOne) {
    CInstance* box = FocusedBox("", 0, 0);  // the undo stack holds "" and ""
    Type(box, std::string(28, 'a'));
    EXPECT_EQ(Pushes(box), 30u);
    Type(box, "b");
    EXPECT_EQ(Stack(box, var::InputBoxHistory0), Strings{std::string(28, 'a') + "b"});
    EXPECT_EQ(Stack(box, var::InputBoxHistory1), Strings{});
    Ctrl(box, kZ);
    EXPECT_EQ(BoxText(box), std::string(28, 'a') + "b");
}

TEST_F(InputBoxEditing, CopyCutAndPasteGoThroughTheClipboard) {
    CInstance* box = FocusedBox("abcdef", 1, 3);
    Ctrl(box, kC);
    EXPECT_EQ(g_clipboard, "bc");
    EXPECT_EQ(BoxText(box), "abcdef");

    Ctrl(box, kX);
    EXPECT_EQ(g_clipboard, "bc");
    EXPECT_EQ(BoxText(box), "adef");
    EXPECT_EQ(Caret(box), 1);

    Key(box, kEnd);
    Ctrl(box, kV);
    EXPECT_EQ(BoxText(box), "adefbc");
    EXPECT_EQ(Caret(box), 6);

    // Pasted over a selection, without line breaks and '#'; the caret first moves the clipboard's whole length,
    // then back within the shorter text.
    g_clipboard = "a\r\nb#c";
    Var(box, var::InputBoxCursorPosition) = 4;
    Var(box, var::InputBoxCursorSecondaryPosition) = 6;
    Ctrl(box, kV);
    EXPECT_EQ(BoxText(box), "adefabc");
    EXPECT_EQ(Caret(box), 7);

    // An empty clipboard lets the key through, and its control character types nothing.
    g_clipboard = "";
    Ctrl(box, kV);
    EXPECT_EQ(BoxText(box), "adefabc");
}

// The box keeps no more of a name than the configuration stores (32 characters), however it comes: typed past the
// end, typed in the middle, or pasted; the carets stay within the text kept.
TEST_F(InputBoxEditing, TheTextStaysWithinTheLengthThatIsStored) {
    const std::string full(32, 'n');
    CInstance* box = FocusedBox(full.c_str(), 32, 32);
    Type(box, "xy");
    EXPECT_EQ(BoxText(box), full);
    EXPECT_EQ(Caret(box), 32);

    Var(box, var::InputBoxCursorPosition) = 2;
    Var(box, var::InputBoxCursorSecondaryPosition) = 2;
    Type(box, "x");
    EXPECT_EQ(BoxText(box), "nnx" + std::string(29, 'n'));

    g_clipboard = std::string(1200, 'p');
    Ctrl(box, kA);
    Ctrl(box, kV);
    EXPECT_EQ(BoxText(box), std::string(32, 'p'));
    EXPECT_EQ(Caret(box), 32);
    EXPECT_EQ(Secondary(box), 32);
}

// A press puts the caret at the nearest boundary (10 pixels a letter from x 5), a second one at the same x within
// 20 steps selects the word, a press outside only takes the focus away.
TEST_F(InputBoxEditing, ThePointerFocusesPlacesDragsAndSelectsWords) {
    CInstance* box = Create(0, 0, 200, 30, 5, 5, "ab cd", 7);
    Press(box, 29, 10);
    EXPECT_EQ(Real(box, var::InputBoxActive), 1);
    EXPECT_EQ(Caret(box), 2);
    EXPECT_EQ(Secondary(box), 2);
    EXPECT_EQ(Real(box, var::InputBoxDoubleClickTimer), 19);
    EXPECT_EQ(Real(box, var::InputBoxCursorFlash), 1);

    // Dragging on, past the right edge: the secondary end goes to the text's end and nothing scrolls.
    Global(var::UnivX) = 400;
    Step(box);
    EXPECT_EQ(Caret(box), 2);
    EXPECT_EQ(Secondary(box), 5);
    EXPECT_EQ(Real(box, var::InputBoxScroll), 0);
    EXPECT_EQ(Real(box, var::InputBoxDoubleClickTimer), -1);  // the pointer moved across
    Global(var::UnivPressing) = false;
    Step(box);
    EXPECT_EQ(Real(box, var::InputBoxCursorDrag), 0);

    // Two presses at one x within the window select the run around the caret: "cd".
    Press(box, 41, 10);
    for (int i = 0; i < 18; ++i) Step(box);
    Press(box, 41, 10);
    EXPECT_EQ(Caret(box), 3);
    EXPECT_EQ(Secondary(box), 5);
    EXPECT_EQ(Real(box, var::InputBoxCursorDrag), 0);
    EXPECT_EQ(Real(box, var::InputBoxDoubleClickTimer), -1);

    // Too late: 21 steps after the first press the second is a first press again.
    Press(box, 41, 10);
    for (int i = 0; i < 20; ++i) Step(box);
    Press(box, 41, 10);
    EXPECT_EQ(Caret(box), 4);
    EXPECT_EQ(Secondary(box), 4);

    Global(var::UnivPressing) = false;
    Step(box);
    Var(box, var::InputBoxCursorSecondaryPosition) = 1;
    Press(box, 300, 10);
    EXPECT_EQ(Real(box, var::InputBoxActive), 0);
    EXPECT_EQ(BoxText(box), "ab cd");
    EXPECT_EQ(Caret(box), 4);
    EXPECT_EQ(Secondary(box), 1);
}

TEST_F(InputBoxEditing, TheCaretBlinksTwentyFourStepsOnAndOff) {
    CInstance* box = Create(0, 0, 200, 30, 5, 5, "", 7);
    std::vector<bool> shown;
    for (int i = 0; i < 72; ++i) {
        Step(box);
        shown.push_back(Real(box, var::InputBoxCursorFlash) != 0);
    }
    for (int i = 0; i < 72; ++i) EXPECT_EQ(shown[i], (i >= 23 && i < 47) || i == 71) << i;
}

// The moving end is kept between the margins (inner width 190, 10 pixels a letter), touching the edge it crossed;
// after each handled key the font is the box's.
TEST_F(InputBoxEditing, AHandledKeyScrollsTheMovingEndIntoView) {
    CInstance* box = FocusedBox("abcdefghijklmnopqrstuvwxy", 0, 0);  // 250 pixels
    Key(box, kEnd);
    EXPECT_EQ(Real(box, var::InputBoxScrollMaximum), 60);
    EXPECT_EQ(Real(box, var::InputBoxScroll), 60);
    Key(box, kLeft);
    EXPECT_EQ(Real(box, var::InputBoxScroll), 60);
    Key(box, kHome);
    EXPECT_EQ(Real(box, var::InputBoxScroll), 0);
    Key(box, kEnd);
    Ctrl(box, kA);
    Key(box, kBackspace);
    EXPECT_EQ(Real(box, var::InputBoxScrollMaximum), 0);
    EXPECT_EQ(Real(box, var::InputBoxScroll), 0);
    EXPECT_EQ(g_fontsSet, (std::vector<double>(6, 7)));
}

// A box goes with its screen many times in a session: its histories go with it, each once, whichever of Clean Up
// and Game End comes first; a structure that takes a freed index afterwards is left alone.
TEST_F(InputBoxEditing, ABoxThatGoesFreesBothHistoriesOnce) {
    constexpr double kStackType = 3;
    const auto exists = [](double stack) { return core_testing::Call("ds_exists", {stack, kStackType}).v.real == 1; };
    CInstance* destroyed = FocusedBox("ab", 0, 0);
    const double undo = Real(destroyed, var::InputBoxHistory0), redo = Real(destroyed, var::InputBoxHistory1);
    ASSERT_TRUE(exists(undo) && exists(redo));
    core_testing::Call("instance_destroy", {Id(destroyed)});
    EXPECT_FALSE(exists(undo));
    EXPECT_FALSE(exists(redo));

    for (const bool gameEndFirst : {true, false}) {
        CInstance* box = FocusedBox("cd", 0, 0);
        const double histories[] = {Real(box, var::InputBoxHistory0), Real(box, var::InputBoxHistory1)};
        if (gameEndFirst) {
            kzl_Object_ObjInputBoxNoSurface_Other_3(box, box);
        } else {
            kzl_Object_ObjInputBoxNoSurface_CleanUp_0(box, box);
        }
        const double later = core_testing::Call("ds_stack_create").v.real;
        EXPECT_TRUE(later == histories[0] || later == histories[1]) << later;
        if (gameEndFirst) {
            kzl_Object_ObjInputBoxNoSurface_CleanUp_0(box, box);
        } else {
            kzl_Object_ObjInputBoxNoSurface_Other_3(box, box);
        }
        EXPECT_TRUE(exists(later)) << gameEndFirst;
        core_testing::Call("ds_stack_destroy", {later});
    }
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(InputBoxEditing, TheGameEndDestroysBothHistories) {
    CInstance* box = FocusedBox("ab", 0, 0);
    const double undo = Real(box, var::InputBoxHistory0);
    const double redo = Real(box, var::InputBoxHistory1);
    constexpr double kStackType = 3;
    ASSERT_EQ(core_testing::Call("ds_exists", {undo, kStackType}).v.real, 1);
    ASSERT_EQ(core_testing::Call("ds_exists", {redo, kStackType}).v.real, 1);
    kzl_Object_ObjInputBoxNoSurface_Other_3(box, box);
    EXPECT_EQ(core_testing::Call("ds_exists", {undo, kStackType}).v.real, 0);
    EXPECT_EQ(core_testing::Call("ds_exists", {redo, kStackType}).v.real, 0);
}

}  // namespace input_box_editing_test
