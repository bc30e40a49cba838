/*
 * Drives DialogForm with hand-built SDL events, so no window is needed. Key, Text and Click make
 * the events, Feed hands them over in order, and SmallForm gives a fresh form with the focus on
 * its edit. The later tests build the input and login forms and check their layout and text
 * limits; the prompt test also needs the real font for measuring.
 */
#include "platform/dialog_form.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialog_font.h"
#include "platform/dialog_forms.h"

namespace dialog_form_test {

constexpr int kRow = 10;

SDL_Event Key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    return event;
}

SDL_Event Text(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // The event starts zeroed and the copy stops one byte short, so the text always ends in a
    // null.
    std::strncpy(event.text.text, text, sizeof(event.text.text) - 1);
    return event;
}

SDL_Event Click(const SDL_Rect& rect, int row = 0, int clicks = 1) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.clicks = static_cast<Uint8>(clicks);
    event.button.x = rect.x + 2;
    // Two pixels inside the row: row 1 of a list at y 30 gives 42, which the form turns back into
    // (42 - 30) / 10 = 1.
    event.button.y = rect.y + row * kRow + 2;
    return event;
}

void Feed(DialogForm& form, const std::vector<SDL_Event>& events) {
    for (const SDL_Event& event : events) form.HandleEvent(event, kRow);
}

// An edit, a list of five rows (three shown), OK and Cancel.
DialogForm SmallForm() {
    // Tab order follows the order of adding: edit, list, OK, Cancel. The label is passed over.
    DialogForm form("c", {0, 0, 200, 100}, kDialogOk);
    form.Add(DialogControl::kLabel, 10, {0, 0, 100, 10}, "Name");
    form.Add(DialogControl::kEdit, 11, {0, 10, 100, 14});
    form.Add(DialogControl::kList, 12, {0, 30, 100, 3 * kRow}).rows = {"a", "b", "c", "d", "e"};
    form.Add(DialogControl::kButton, kDialogOk, {0, 70, 40, 14}, "OK");
    form.Add(DialogControl::kButton, kDialogCancel, {50, 70, 40, 14}, "Cancel");
    return form;
}

TEST(DialogForm, KeysTypeIntoTheFocusedEditAndEnterOrEscapeClose) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        int closedWith;
        const char* typed;
    };
    // Focus starts on the edit, so three Tabs reach Cancel, and one Shift-Tab skips the label and
    // wraps round to Cancel as well. In the case of text away from an edit, "zz" meets the list
    // and is dropped before the next Tab reaches OK.
    const Case cases[] = {
        {"enter answers OK", {Text("ab"), Key(SDLK_BACKSPACE), Text("c"), Key(SDLK_RETURN)}, kDialogOk, "ac"},
        {"escape answers Cancel", {Text("x"), Key(SDLK_ESCAPE)}, kDialogCancel, "x"},
        {"the close box answers Cancel", {[] {
             SDL_Event close{};
             close.type = SDL_WINDOWEVENT;
             close.window.event = SDL_WINDOWEVENT_CLOSE;
             return close;
         }()},
         kDialogCancel, ""},
        {"enter on a focused button presses it", {Key(SDLK_TAB), Key(SDLK_TAB), Key(SDLK_TAB), Key(SDLK_RETURN)},
         kDialogCancel, ""},
        {"shift-tab goes back round", {Key(SDLK_TAB, KMOD_LSHIFT), Key(SDLK_SPACE)}, kDialogCancel, ""},
        {"text away from an edit is not typed", {Key(SDLK_TAB), Text("zz"), Key(SDLK_TAB), Key(SDLK_SPACE)},
         kDialogOk, ""},
        {"a click on a button presses it", {Click({0, 70, 40, 14})}, kDialogOk, ""},
        {"nothing closes it", {Text("still")}, 0, "still"},
    };
    for (const Case& c : cases) {
        DialogForm form = SmallForm();
        Feed(form, c.events);
        EXPECT_EQ(form.ClosedWith(), c.closedWith) << c.what;
        EXPECT_EQ(form.Find(11)->edit.Text(), c.typed) << c.what;
    }
}

TEST(DialogForm, TheListFollowsArrowsClicksAndKeepsItsSelectionInView) {
    DialogForm form = SmallForm();
    std::vector<std::pair<int, bool>> seen;
    form.onListRow = [&seen](DialogForm&, int row, bool activated) { seen.emplace_back(row, activated); };
    // Down goes from no selection to row 0, and End to row 4. Three rows fit, so the first shown
    // becomes 4 - 3 + 1 = 2.
    Feed(form, {Key(SDLK_TAB), Key(SDLK_DOWN), Key(SDLK_END)});
    DialogControl& list = *form.Find(12);
    EXPECT_EQ(list.selected, 4);
    EXPECT_EQ(list.firstShown, 2);
    // Up gives row 3, and Page Up goes back three to row 0, which scrolls the view to the top. The
    // double click then lands on row 1 and activates it, and Enter activates the same row again
    // without closing the form.
    Feed(form, {Key(SDLK_UP), Key(SDLK_PAGEUP), Click(list.rect, 1, 2), Key(SDLK_RETURN)});
    const std::vector<std::pair<int, bool>> expected = {{0, false}, {4, false}, {3, false},
                                                        {0, false}, {1, true},  {1, true}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(list.firstShown, 0);
    EXPECT_FALSE(form.Closed());
}

TEST(DialogForm, AButtonHookCanKeepTheDialogOpenButNotFromCancel) {
    DialogForm form = SmallForm();
    // Refuses whatever button it is asked about, so the closing by Cancel below shows that Cancel
    // bypasses the hook.
    form.onButton = [](DialogForm& shown, int) {
        shown.Find(10)->text = "refused";
        return false;
    };
    form.Press(kDialogOk);
    EXPECT_FALSE(form.Closed());
    EXPECT_EQ(form.Find(10)->text, "refused");
    form.Press(kDialogCancel);
    EXPECT_EQ(form.ClosedWith(), kDialogCancel);
}

TEST(DialogForm, AMultiLinePromptGrowsTheInputDialogAndMovesItsControlsDown) {
    std::unique_ptr<DialogFont> font = DialogFont::Open(12);
    ASSERT_NE(font, nullptr) << "the DejaVu font is part of the build's packages";
    const int line = font->LineHeight();
    // One short paragraph measures 1 + 1 = 2 lines and three measure 6, so the two dialogs differ
    // by 4 lines whatever height the label started with.
    DialogForm one = InputQueryForm("c", "Name?", "", *font);
    DialogForm three = InputQueryForm("c", "Name?\nAge?\nTown?", "", *font);
    // Each paragraph takes its lines and one more.
    EXPECT_EQ(three.Size().h - one.Size().h, 4 * line);
    for (int id : {kDialogOk, kDialogCancel, static_cast<int>(kInputEdit)}) {
        EXPECT_EQ(three.Find(id)->rect.y - one.Find(id)->rect.y, 4 * line) << id;
    }
    EXPECT_EQ(three.Find(kPromptLabel)->rect.h, 6 * line);
    // A paragraph too wide for the label wraps onto more lines.
    std::string wide;
    for (int i = 0; i < 40; ++i) wide += "word ";
    const DialogForm wrapped = InputQueryForm("c", wide, "", *font);
    // Heights grow by whole lines, so being more than one line taller means the prompt wrapped
    // onto at least three.
    EXPECT_GT(wrapped.Size().h, one.Size().h + line);
}

TEST(DialogForm, TheLoginFieldsShareOneBuffer) {
    std::string euros;
    // Each character takes three bytes in UTF-8, so the name fills 2000 * 3 = 6000 bytes of the
    // shared limit.
    for (int i = 0; i < 2000; ++i) euros += "\xE2\x82\xAC";
    DialogForm form = LoginForm(euros, std::string(3000, 'p'));
    EditField& user = form.Find(kUserEdit)->edit;
    EditField& password = form.Find(kPasswordEdit)->edit;
    EXPECT_EQ(password.Text().size(), kLoginBytes - 6000) << "the default password is cut to what the name leaves";
    form.Focus(kPasswordEdit);
    // The two fields together are already full, so this letter is turned away.
    Feed(form, {Text("x")});
    EXPECT_EQ(password.Text().size(), kLoginBytes - 6000);
    form.Focus(kUserEdit);
    // Backspace removes one whole character and so frees three bytes: of the four letters typed
    // next, "xyz" fits and "w" does not.
    Feed(form, {Key(SDLK_BACKSPACE)});
    form.Focus(kPasswordEdit);
    Feed(form, {Text("xyzw")});
    EXPECT_EQ(user.Text().size() + password.Text().size(), kLoginBytes);
    EXPECT_EQ(password.Text(), std::string(kLoginBytes - 6000, 'p') + "xyz");
    // The shown text starts with a bullet, three bytes long, in place of the password's first
    // letter.
    EXPECT_EQ(password.Shown().substr(0, 3), "\xE2\x80\xA2");
}

}  // namespace dialog_form_test
