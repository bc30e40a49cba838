#include "platform/dialogs.h"

#include <gtest/gtest.h>

#include <string>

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
    EXPECT_EQ(entered, "untouched");
    Dialog_Message("Caption", "Level complete");
    const DialogAnswer login = Dialog_Login("ann", "secret-word");
    EXPECT_FALSE(login.ok);
    EXPECT_FALSE(Dialog_OpenFileName("Text|*.txt", "a.txt", "", "").has_value());
    EXPECT_FALSE(Dialog_SaveFileName("Text|*.txt", "a.txt", "", "Save level").has_value());

    const std::string printed = Printed();
    for (const char* expected : {"Save before quitting?", "Your name?", "Ann", "Level complete", "ann", "a.txt",
                                 "Save level"}) {
        EXPECT_NE(printed.find(expected), std::string::npos) << expected;
    }
    EXPECT_EQ(printed.find("secret-word"), std::string::npos);
}

TEST_F(HeadlessDialogs, ScriptedAnswersAreTakenOldestFirst) {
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

}  // namespace dialogs_test
