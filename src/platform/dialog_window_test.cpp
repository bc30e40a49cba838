/*
 * Runs the dialogs end to end by queueing SDL events and checking how the form closed and what its
 * edits hold. The modal tests queue their input before DialogWindow_Run, whose loop then reads it
 * in order, so no second thread is needed. The modeless test sends events to the login's window id
 * and lets Win32_ProcessMessages carry them there. The fixture empties the event queue before and
 * after each test, so that no input leaks from one into the next.
 */
#include "platform/dialog_window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "platform/dialog_forms.h"
#include "platform/dialogs.h"
#include "platform/game_window.h"
#include "platform/main_thread.h"

namespace dialog_window_test {

// Real windows on the offscreen driver, driven by events pushed into SDL's queue as the keyboard would.
class DialogWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        m_font = DialogFont::Open(kDialogFontPixels);
        ASSERT_NE(m_font, nullptr) << "the DejaVu font is part of the build's packages";
    }
    void TearDown() override {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    static void Type(const char* text, Uint32 window = 0) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = window;
        // The event starts zeroed and the last byte is not written, so the text stays terminated;
        // a longer one is cut.
        std::strncpy(event.text.text, text, sizeof(event.text.text) - 1);
        SDL_PushEvent(&event);
    }
    static void Press(SDL_Keycode key, Uint32 window = 0) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.windowID = window;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    }
    // The open window with the caption.
    static Uint32 WindowCaptioned(const std::string& caption) {
        // SDL hands out window ids from 1 upwards, which leaves 0 free to mean that no such window
        // is open.
        for (Uint32 id = 1; id < 1000; ++id) {
            SDL_Window* window = SDL_GetWindowFromID(id);
            if (window != nullptr && caption == SDL_GetWindowTitle(window)) return id;
        }
        return 0;
    }

    std::unique_ptr<DialogFont> m_font;
};

TEST_F(DialogWindows, TheInputDialogTakesTypingAndAnswersOkOrCancel) {
    struct Case {
        const char* what;
        void (*keys)();
        int closedWith;
        const char* text;
    };
    const Case cases[] = {
        {"typed and entered",
         [] {
             // From "Bo": typing gives "Bob", two backspaces leave "B", "Ann" makes "BAnn", and
             // after Home the "<" lands in front.
             Type("b");
             Press(SDLK_BACKSPACE);
             Press(SDLK_BACKSPACE);
             Type("Ann");
             Press(SDLK_HOME);
             Type("<");
             Press(SDLK_RETURN);
         },
         kDialogOk, "<BAnn"},
        {"escaped", [] { Press(SDLK_ESCAPE); }, kDialogCancel, "Bo"},
        {"tabbed to Cancel", [] {
             // Tab goes from the edit to OK and then to Cancel, where Space presses the button;
             // the typed "!" stays in the edit even though the dialog is cancelled.
             Type("!");
             Press(SDLK_TAB);
             Press(SDLK_TAB);
             Press(SDLK_SPACE);
         },
         kDialogCancel, "Bo!"},
    };
    for (const Case& c : cases) {
        DialogForm form = InputQueryForm("Caption", "Your name?", "Bo", *m_font);
        // The keys carry window 0, which a modal dialog takes as its own, so they can be queued
        // before its window exists.
        c.keys();
        ASSERT_TRUE(DialogWindow_Run(form, *m_font)) << SDL_GetError();
        EXPECT_EQ(form.ClosedWith(), c.closedWith) << c.what;
        EXPECT_EQ(form.Find(kInputEdit)->edit.Text(), c.text) << c.what;
    }
    EXPECT_EQ(WindowCaptioned("Caption"), 0u) << "the window is gone once answered";
}

TEST_F(DialogWindows, ARequestToQuitCancelsTheDialogAndIsHandedBack) {
    DialogForm form = InputQueryForm("Caption", "Your name?", "", *m_font);
    Type("half typed");
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    ASSERT_TRUE(DialogWindow_Run(form, *m_font));
    EXPECT_EQ(form.ClosedWith(), kDialogCancel);
    SDL_Event after{};
    // Takes the request out of the queue; the count is 1 only if DialogWindow_Run has put it back.
    EXPECT_EQ(SDL_PeepEvents(&after, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT), 1);
}

TEST_F(DialogWindows, AModelessLoginAnswersThroughTheGamePumpWhileOtherInputGoesOn) {
    Thread_MarkMain();
    std::optional<DialogAnswer> answered;
    // The callback writes to a local by reference, which works because it runs inside the second
    // Win32_ProcessMessages below.
    ASSERT_TRUE(DialogWindow_Open(LoginForm("ann", ""), DialogFont::Open(kDialogFontPixels), [&](DialogForm& form) {
        answered = DialogAnswer{form.ClosedWith() == kDialogOk, form.Find(kUserEdit)->edit.Text(),
                                form.Find(kPasswordEdit)->edit.Text()};
    }));
    const Uint32 login = WindowCaptioned("Login");
    ASSERT_NE(login, 0u);

    // Typing meant for the game (no window of the dialog's) does not reach it.
    std::string gameTyped;
    // A static can be used in the lambda without a capture, which is how it reaches the local
    // string.
    static std::string* s_gameTyped = &gameTyped;
    Window_SetInputHandlers({nullptr, [](const char* text) { *s_gameTyped += text; }, nullptr, nullptr, nullptr});
    Type("game");
    Type("x", login);
    Press(SDLK_TAB, login);
    Type("hunter2", login);
    Win32_ProcessMessages();
    // The text and the Tab have been delivered, but nothing has closed the form yet, so no answer
    // may have arrived.
    EXPECT_FALSE(answered.has_value());
    EXPECT_EQ(gameTyped, "game");

    Press(SDLK_RETURN, login);
    Win32_ProcessMessages();
    // Removes the handler that writes to gameTyped before that string goes out of scope.
    Window_SetInputHandlers({});
    ASSERT_TRUE(answered.has_value());
    EXPECT_TRUE(answered->ok);
    EXPECT_EQ(answered->text, "annx");
    EXPECT_EQ(answered->password, "hunter2");
    EXPECT_EQ(WindowCaptioned("Login"), 0u);
}

}  // namespace dialog_window_test
