/*
 * Runs the dialogs without a display and checks their three sources of an outcome: the built-in
 * default, a scripted answer, and the cuts to the dialogs' buffers. The fixture switches headless
 * mode on, empties the script and captures stderr, so a test can check both what a call returned
 * and what it printed. Script and headless flag outlive a single test, which is why they are reset
 * on both sides of each one.
 */
#include "platform/dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/message_box.h"

namespace dialogs_test {

class HeadlessDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetHeadless(true);
        Dialog_ClearScript();
        ::testing::internal::CaptureStderr();
    }
    void TearDown() override {
        (void)Printed();
        Dialog_ClearScript();
        platform::SetHeadless(false);
    }
    std::string Printed() {
        // A capture can be fetched just once, so the flag lets TearDown end it when the test has
        // not, and makes a second call return an empty string.
        if (!m_capturing) return {};
        m_capturing = false;
        return ::testing::internal::GetCapturedStderr();
    }

private:
    bool m_capturing = true;
};

TEST_F(HeadlessDialogs, EachDialogPrintsItsRequestAndAnswersItsDefault) {
    EXPECT_TRUE(Dialog_Question("Caption", "Save before quitting?"));
    std::string entered = "untouched";
    EXPECT_FALSE(Dialog_InputQuery("Caption", "Your name?", "Ann", entered));
    // Cancel must leave the caller's string alone, hence a starting value that no dialog would
    // produce.
    EXPECT_EQ(entered, "untouched");
    Dialog_Message("Caption", "Level complete");
    const DialogAnswer login = Dialog_Login("ann", "secret-word");
    EXPECT_FALSE(login.ok);
    EXPECT_FALSE(Dialog_OpenFileName("Text|*.txt", "a.txt", "", "").has_value());
    EXPECT_FALSE(Dialog_SaveFileName("Text|*.txt", "a.txt", "", "Save level").has_value());

    const std::string printed = Printed();
    // The search is case-sensitive, so "Ann" stands for the input's default and "ann" for the
    // login's user name.
    for (const char* expected : {"Save before quitting?", "Your name?", "Ann", "Level complete", "ann", "a.txt",
                                 "Save level"}) {
        EXPECT_NE(printed.find(expected), std::string::npos) << expected;
    }
    EXPECT_EQ(printed.find("secret-word"), std::string::npos);
}

TEST_F(HeadlessDialogs, ScriptedAnswersAreTakenOldestFirst) {
    // One queue serves the different kinds of dialog: the input takes "42", the question takes the
    // No, and the save chooser takes the path.
    Dialog_ScriptAnswer({true, "42", ""});
    Dialog_ScriptAnswer({false, "", ""});
    Dialog_ScriptAnswer({true, "/tmp/chosen.txt", ""});
    std::string entered;
    EXPECT_TRUE(Dialog_InputQuery("c", "p", "d", entered));
    EXPECT_EQ(entered, "42");
    EXPECT_FALSE(Dialog_Question("c", "Really?"));
    EXPECT_EQ(Dialog_SaveFileName("", "x", "", ""), "/tmp/chosen.txt");
    // With the script used up, the default comes back.
    EXPECT_TRUE(Dialog_Question("c", "Again?"));
    EXPECT_NE(Printed().find("Again?"), std::string::npos);
}

TEST_F(HeadlessDialogs, EnteredTextKeepsToTheDialogsBuffers) {
    std::string euros;
    // 2732 characters of three bytes make 8196 bytes, one character more than the 8193-byte buffer
    // holds.
    for (int i = 0; i < 2732; ++i) euros += "\xE2\x82\xAC";
    struct Case {
        std::string typed;
        size_t keptBytes;
    };
    // One-byte characters reach the 4095-unit limit first; the three-byte ones reach the byte
    // limit first, at 2731 characters and as many units.
    const Case cases[] = {{std::string(4095, 'a'), 4095}, {std::string(4096, 'a'), 4095}, {euros, 8193}};
    for (const Case& c : cases) {
        Dialog_ScriptAnswer({true, c.typed, ""});
        std::string entered;
        EXPECT_TRUE(Dialog_InputQuery("c", "p", "", entered));
        EXPECT_EQ(entered, c.typed.substr(0, c.keptBytes));
    }

    // User name and password share 8192 bytes.
    Dialog_ScriptAnswer({true, euros.substr(0, 6000), std::string(3000, 'p')});
    const DialogAnswer login = Dialog_Login("", "");
    // The user name is served first: its 6000 bytes leave 8192 - 6000 = 2192 for the password,
    // which loses 808 of its 3000.
    EXPECT_EQ(login.text.size(), 6000u);
    EXPECT_EQ(login.password, std::string(2192, 'p'));

    // A file name is cut to 259 bytes before the chooser sees it.
    EXPECT_FALSE(Dialog_OpenFileName("", std::string(300, 'n'), "", "").has_value());
    // The text on both sides of the name pins its length, since a longer run of "n" would not
    // match.
    EXPECT_NE(Printed().find("file: " + std::string(259, 'n') + "  folder"), std::string::npos);
}

TEST_F(HeadlessDialogs, ModelessDialogsAnswerBeforeReturningWithoutADisplay) {
    std::vector<DialogAnswer> answers;
    const DialogDone record = [&answers](const DialogAnswer& answer) { answers.push_back(answer); };
    Dialog_InputQueryModeless("c", "Name?", "Ann", record);
    Dialog_QuestionModeless("c", "Sure?", record);
    Dialog_MessageModeless("c", "Done.", record);
    Dialog_LoginModeless("ann", "secret-word", record);
    // Scripted only now, because the first of the four calls above would have taken it instead of
    // its default.
    Dialog_ScriptAnswer({true, "Bob", ""});
    Dialog_InputQueryModeless("c", "Name?", "Ann", record);
    // Stops the test here when an answer is missing, as the lines below index the vector.
    ASSERT_EQ(answers.size(), 5u);
    EXPECT_FALSE(answers[0].ok);
    EXPECT_TRUE(answers[1].ok);
    EXPECT_TRUE(answers[2].ok);
    EXPECT_FALSE(answers[3].ok);
    EXPECT_TRUE(answers[4].ok);
    EXPECT_EQ(answers[4].text, "Bob");
    const std::string printed = Printed();
    EXPECT_NE(printed.find("Sure?"), std::string::npos);
    EXPECT_EQ(printed.find("secret-word"), std::string::npos);
}

}  // namespace dialogs_test
