/*
 * Calls the interaction built-ins by their registered names and checks the answer, the printed
 * text or the lasting effect of each. The fixture adds the group to the function table, makes the
 * platform headless and starts input afresh, so dialogs take their answers from
 * Dialog_ScriptAnswer instead of from a person. A test hands over the answer first and makes the
 * call after it. Input events go in through IO_OnKeyDown and are read back once IO_Update has run.
 */
#include "services/interaction_builtins.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/testing/builtin_calls.h"
#include "files/load_save.h"
#include "files/testing/temp_sandbox.h"
#include "graphics/texture_slots.h"
#include "input/io_state.h"
#include "platform/dialogs.h"
#include "platform/message_box.h"
#include "text/text.h"

namespace interaction_builtins_test {

using core_testing::Arg;
using core_testing::Result;

class Interaction : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUp runs before each test, while the group is to be added to the function table just
        // once, so the adding goes through RegisterOnce under one of the group's own names.
        core_testing::RegisterOnce("show_message_ext", [] { Function_AddGroup(InteractionBuiltins()); });
        platform::SetHeadless(true);
        Dialog_ClearScript();
        IO_Init();
        io::firstRead = false;
    }
    // Undoes SetUp in reverse, so that neither a leftover scripted answer nor the headless switch
    // reaches the next test in the same process.
    void TearDown() override {
        IO_End();
        Dialog_ClearScript();
        platform::SetHeadless(false);
    }
    static Result Call(const char* name, std::initializer_list<Arg> args = {}) {
        return core_testing::CallByName<Result>(name, core_testing::ValuesOf(args));
    }
    // An unknown name marks the test as failed but does not stop it; the id starts at -1 so that
    // it is never read uninitialised.
    static int32_t Index(const char* name) {
        int32_t id = -1;
        EXPECT_TRUE(Function_Find(name, id)) << name;
        return id;
    }
};

// Positions are measured from the group's first entry, so groups registered earlier do not matter.
// An entry inserted or dropped shifts those behind it: one more before io_clear would put it at
// first + 35 and fail here.
TEST_F(Interaction, TheGroupIsRegisteredInItsOrderWithItsCounts) {
    const int32_t first = Index("browser_input_capture");
    EXPECT_EQ(Index("keyboard_check"), first + 1);
    EXPECT_EQ(Index("io_clear"), first + 34);
    EXPECT_EQ(Index("splash_show_video"), first + 83);
    const char* name = nullptr;
    BuiltinRoutine routine = nullptr;
    int32_t count = -1;
    ASSERT_TRUE(Function_Get(Index("device_mouse_dbclick_enable"), name, routine, count));
    EXPECT_EQ(count, 1);
    ASSERT_TRUE(Function_Get(Index("highscore_show_ext"), name, routine, count));
    EXPECT_EQ(count, 7);
}

// The table's corners may lie anywhere in 32 bits: the line step (a tenth of the height) and the right edge the
// scores end at are reckoned without overflowing.
TEST_F(Interaction, HighScoresDrawBetweenCornersAtTheEndsOfThirtyTwoBits) {
    // From low to high is 4294967295, which does not fit a signed 32-bit integer. The second row
    // swaps the corners and the third runs from 0 down to low, so differences of both signs occur.
    // No answer is compared; the calls have to come back.
    const double low = INT32_MIN, high = INT32_MAX;
    const double corners[][4] = {{low, low, high, high}, {high, high, low, low}, {0, low, low, high}};
    for (const auto& c : corners) Call("draw_highscore", {c[0], c[1], c[2], c[3]});
    // The default font the table was written in goes with its texture, as at shut-down.
    Text_Shutdown();
    GR_Texture_FreeAll();
}

// Code 0 asks whether no key is down and code 1 whether some key is, so their answers swap once A
// is held. Codes outside the key range, 256 and -5, answer 0 in both states.
TEST_F(Interaction, KeyboardCheckTakesNoKeyAnyKeyAndOneKey) {
    const struct {
        double key;
        double idle, holdingA;
    } cases[] = {{0, 1, 0}, {1, 0, 1}, {'A', 0, 1}, {'B', 0, 0}, {256, 0, 0}, {-5, 0, 0}};
    for (const auto& c : cases) EXPECT_EQ(Call("keyboard_check", {c.key}).v.real, c.idle) << c.key;
    IO_OnKeyDown('A', 0, false);
    IO_Update();
    for (const auto& c : cases) EXPECT_EQ(Call("keyboard_check", {c.key}).v.real, c.holdingA) << c.key;
    EXPECT_EQ(Call("keyboard_check_pressed", {1}).v.real, 1);
    // A second update without a new event ends the press but not the hold: pressed falls to 0
    // while keyboard_check stays 1.
    IO_Update();
    EXPECT_EQ(Call("keyboard_check_pressed", {1}).v.real, 0);
    EXPECT_EQ(Call("keyboard_check", {1}).v.real, 1);
}

TEST_F(Interaction, InputDialogsAnswerTextNumbersOrNothing) {
    const struct {
        DialogAnswer answer;
        bool hasNumber;
        double number;
        const char* text;
    } cases[] = {
        {{true, "12abc", ""}, true, 12, "12abc"},
        {{true, "-2.5e1x", ""}, true, -25, "-2.5e1x"},
        {{true, "abc", ""}, true, 0, "abc"},
        {{true, "", ""}, true, 0, ""},
        {{false, "", ""}, false, 0, ""},
    };
    for (const auto& c : cases) {
        Dialog_ScriptAnswer(c.answer);
        const Result number = Call("get_integer", {"How many?", 3});
        EXPECT_EQ(number.v.kind, c.hasNumber ? VALUE_REAL : VALUE_UNDEFINED) << c.answer.text;
        if (c.hasNumber) {
            EXPECT_EQ(number.v.real, c.number) << c.answer.text;
        }
        // The same answer is scripted again because the get_integer dialog has already had its
        // own.
        Dialog_ScriptAnswer(c.answer);
        const Result text = Call("get_string", {"Name?", "default"});
        ASSERT_EQ(text.v.kind, VALUE_STRING);
        EXPECT_STREQ(Value_GetStringText(&text.v), c.text);
    }
}

TEST_F(Interaction, AHeadlessQuestionPrintsItselfAndAnswersYes) {
    ::testing::internal::CaptureStderr();
    const Result answer = Call("show_question", {"Quit the level?"});
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Quit the level?"), std::string::npos);
    EXPECT_EQ(answer.v.real, 1);
    // A scripted refusal takes precedence over the headless yes.
    Dialog_ScriptAnswer({false, "", ""});
    EXPECT_EQ(Call("show_question", {"Again?"}).v.real, 0);
}

TEST_F(Interaction, EntriesWithoutEffectSayTheirTextAndAnswerTheirValue) {
    const struct {
        const char* name;
        std::vector<Arg> args;
        // Compared whole, so spelling, spacing and the line end all count; an empty text means
        // that nothing may be printed.
        const char* said;
        int answerKind;  // VALUE_UNDEFINED: none
        double answer;
    } cases[] = {
        {"show_message_ext", {"m", "a", "b", "c"}, "show_message_ext(str,but1,but2,but3) not impleneted\n", VALUE_REAL, 1},
        {"get_color", {0}, "get_color(def) is not implemented\n", VALUE_REAL, 0},
        {"get_directory", {""}, "get_directory(dname) not implemented.\n", VALUE_STRING, 0},
        {"get_directory_alt", {"c", "r"}, "get_directory_alt(capt,root) not implemented.\n", VALUE_STRING, 0},
        {"load_info", {"f"}, "load_info(str) not supported\n", VALUE_REAL, 0},
        {"show_info", {}, "show_info(str) not supported\n", VALUE_UNDEFINED, 0},
        {"show_menu", {"a|b", 0}, "show_menu(str,default) not implemented.\n", VALUE_REAL, 0},
        {"show_menu_pos", {1, 2, "a|b", 0}, "show_menu_pos(X,Y,str,default) not implemented.\n", VALUE_REAL, 0},
        {"message_alpha", {1}, "message_alpha(alpha) not impleneted\n", VALUE_UNDEFINED, 0},
        {"message_size", {1, 2}, "message_size(w,h)not impleneted\n", VALUE_UNDEFINED, 0},
        {"message_text_font", {"f", 1, 2, 3}, "message_text_font(name,size,color,style) not impleneted\n",
         VALUE_UNDEFINED, 0},
        {"gpio_set", {1, 2}, "", VALUE_UNDEFINED, 0},
        {"splash_set_size", {320, 240}, "", VALUE_UNDEFINED, 0},
        {"show_image", {"splash.png", 1, 100}, "", VALUE_UNDEFINED, 0},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStdout();
        // Goes past the fixture's Call, which takes an initializer list, because the arguments
        // here are held in a vector.
        const Result r = core_testing::CallByName<Result>(c.name, core_testing::ValuesOf(c.args));
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.said) << c.name;
        // The mask leaves just the kind bits of the field for the comparison.
        EXPECT_EQ(r.v.kind & VALUE_KIND_MASK, static_cast<uint32_t>(c.answerKind)) << c.name;
        if (c.answerKind == VALUE_REAL) {
            EXPECT_EQ(r.v.real, c.answer) << c.name;
        } else if (c.answerKind == VALUE_STRING) {
            EXPECT_STREQ(Value_GetStringText(&r.v), "") << c.name;
        }
    }
}

TEST_F(Interaction, AFileChosenForSavingOutsideTheSaveAreaCanBeWritten) {
    TempSandbox sandbox;
    const std::string outside = sandbox.Root() + "/elsewhere.txt";
    // Refused before the dialog, so the later success on the same path can come only from the
    // choice made in it.
    EXPECT_EQ(LoadSave_WritePath(outside.c_str()), "");
    Dialog_ScriptAnswer({true, outside, ""});
    const Result chosen = Call("get_save_filename", {"Text|*.txt", "elsewhere.txt"});
    EXPECT_EQ(std::string(Value_GetStringText(&chosen.v)), outside);
    EXPECT_EQ(LoadSave_WritePath(outside.c_str()), outside);
    // A cancelled chooser grants nothing and answers an empty text.
    const std::string other = sandbox.Root() + "/other.txt";
    // No answer is scripted for this chooser, and headless that counts as cancelling.
    const Result cancelled = Call("get_open_filename", {"", other.c_str()});
    EXPECT_STREQ(Value_GetStringText(&cancelled.v), "");
    EXPECT_EQ(LoadSave_ReadPath(other.c_str()), "");
}

}  // namespace interaction_builtins_test
