/*
 * Asks the user for text, a yes or no, a login or a file name, and returns the answer. A queued
 * scripted answer comes first and replaces the dialog; otherwise most calls build a form, run it
 * in a window and read the result from the closed form, while modal questions and messages go to
 * the platform's message box. Where a form cannot be shown, the request is printed and counts as
 * cancelled. The modeless calls report through done, either later when the window closes or, on
 * the fallback path, before they return.
 */
#include "platform/dialogs.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>

#include "platform/dialog_forms.h"
#include "platform/dialog_window.h"
#include "platform/file_chooser.h"
#include "platform/message_box.h"

namespace {

// Answers are used up in the order they were queued, one per dialog, whatever kind of dialog asks.
std::deque<DialogAnswer> g_script;

std::optional<DialogAnswer> TakeScripted() {
    if (g_script.empty()) return std::nullopt;
    DialogAnswer answer = std::move(g_script.front());
    g_script.pop_front();
    return answer;
}

// A dialog this platform cannot show: the request goes to stderr and the answer is Cancel.
void PrintRequest(const std::string& title, const std::string& request) {
    std::fprintf(stderr, "%s\n%s\n(cancelled: no dialog can be shown)\n", title.c_str(), request.c_str());
    std::fflush(stderr);
}

// The dialogs' font when a dialog window can be shown; none otherwise.
std::unique_ptr<DialogFont> FontToShow() {
    // DialogFont::Open may give null too; callers treat both cases alike, as no dialog to show.
    return platform::CanShowDialogs() ? DialogFont::Open(kDialogFontPixels) : nullptr;
}

DialogAnswer InputAnswer(DialogForm& form) {
    DialogAnswer answer;
    answer.ok = form.ClosedWith() == kDialogOk;
    // Text is read only after OK, so a cancelled dialog does not pass on what was typed.
    if (answer.ok) answer.text = form.Find(kInputEdit)->edit.Text();
    return answer;
}

DialogAnswer LoginAnswer(DialogForm& form) {
    DialogAnswer answer;
    answer.ok = form.ClosedWith() == kDialogOk;
    if (answer.ok) {
        answer.text = form.Find(kUserEdit)->edit.Text();
        answer.password = form.Find(kPasswordEdit)->edit.Text();
    }
    return answer;
}

// Closing the dialog in some way other than the Yes button counts as No.
DialogAnswer QuestionAnswer(DialogForm& form) { return {form.ClosedWith() == kYesButton, {}, {}}; }

// A message can only be answered OK, however it was closed.
DialogAnswer MessageAnswer(DialogForm&) { return {true, {}, {}}; }

// Shows the form modelessly; false when no window can be shown.
bool OpenModeless(DialogForm form, std::unique_ptr<DialogFont> font, DialogAnswer (*read)(DialogForm&),
                  DialogDone done) {
    // The form is turned into an answer only once it has closed, when DialogWindow_Deliver runs
    // this callback.
    return DialogWindow_Open(std::move(form), std::move(font),
                             [read, done = std::move(done)](DialogForm& closed) { done(read(closed)); });
}

bool AskYesNo(const std::string& caption, const std::string& question) {
    // The result is the index in the button list, so 0 is "Yes"; other results count as No.
    return platform::ShowMessageWithButtons(caption, question, {"Yes", "No"}, 1) == 0;
}

std::optional<std::string> ChooseFile(FileChooser::Mode mode, const char* what, const std::string& filter,
                                      const std::string& fileName, const std::string& folder,
                                      const std::string& title) {
    if (std::optional<DialogAnswer> answer = TakeScripted()) {
        if (!answer->ok) return std::nullopt;
        // A scripted path is returned as it is, without a chooser seeing the filter or the folder.
        return answer->text;
    }
    // Declared outside the form's scope because the choice is read from the chooser after the
    // dialog has run.
    FileChooser chooser(mode, filter, fileName, folder);
    const std::string caption = title.empty() ? what : title;
    if (std::unique_ptr<DialogFont> font = FontToShow()) {
        DialogForm form = FileChooser_Form(chooser, caption, AskYesNo);
        if (DialogWindow_Run(form, *font)) {
            if (form.ClosedWith() != kDialogOk) return std::nullopt;
            return chooser.Chosen();
        }
    }
    // Reached both when there is no font and when DialogWindow_Run could not make a window.
    PrintRequest(caption, "file: " + chooser.InitialName() + "  folder: " + folder + "  filter: " + filter);
    return std::nullopt;
}

}  // namespace

void Dialog_ScriptAnswer(const DialogAnswer& answer) { g_script.push_back(answer); }
void Dialog_ClearScript() { g_script.clear(); }

bool Dialog_InputQuery(const std::string& caption, const std::string& prompt, const std::string& defaultText,
                       std::string& result) {
    if (std::optional<DialogAnswer> answer = TakeScripted()) {
        // A scripted text is held to the same limit as one typed into the edit. On a cancel,
        // result keeps what the caller had in it.
        if (answer->ok) result = DialogText_Cut(answer->text, kEntryLimit);
        return answer->ok;
    }
    // Cut here so that the form and the printed request show the same default.
    const std::string shownDefault = DialogText_Cut(defaultText, kDefaultLimit);
    if (std::unique_ptr<DialogFont> font = FontToShow()) {
        DialogForm form = InputQueryForm(caption, prompt, shownDefault, *font);
        if (DialogWindow_Run(form, *font)) {
            DialogAnswer answer = InputAnswer(form);
            if (answer.ok) result = answer.text;
            return answer.ok;
        }
    }
    PrintRequest(caption, prompt + "  [" + shownDefault + "]");
    return false;
}

bool Dialog_Question(const std::string& caption, const std::string& text) {
    if (std::optional<DialogAnswer> answer = TakeScripted()) return answer->ok;
    return platform::ShowMessageWithButtons(caption, text, {"Yes", "No"}, 0) == 0;
}

void Dialog_Message(const std::string& caption, const std::string& text) {
    // The scripted entry is used up whatever its ok says, as a message has no answer to give.
    if (TakeScripted()) return;
    platform::ShowMessage(caption, text);
}

DialogAnswer Dialog_Login(const std::string& userName, const std::string& password) {
    if (std::optional<DialogAnswer> answer = TakeScripted()) {
        // The user name is cut first, since its final length sets the room for the password: a
        // name of 8000 bytes leaves 192.
        answer->text = DialogText_Cut(answer->text, LoginLimit({}));
        answer->password = DialogText_Cut(answer->password, LoginLimit(answer->text));
        return *answer;
    }
    const std::string user = DialogText_Cut(userName, kDefaultLimit);
    if (std::unique_ptr<DialogFont> font = FontToShow()) {
        DialogForm form = LoginForm(user, DialogText_Cut(password, kDefaultLimit));
        if (DialogWindow_Run(form, *font)) return LoginAnswer(form);
    }
    // Only the user name is printed; the password is kept out of stderr.
    PrintRequest("Login", "Username: " + user);
    return {};
}

// Each modeless dialog falls back to its modal form, which takes a scripted answer or answers the default.
void Dialog_InputQueryModeless(const std::string& caption, const std::string& prompt, const std::string& defaultText,
                               DialogDone done) {
    // With answers queued no font is opened, so the call goes on to the modal function below,
    // which takes the next one.
    if (std::unique_ptr<DialogFont> font = g_script.empty() ? FontToShow() : nullptr) {
        DialogForm form = InputQueryForm(caption, prompt, DialogText_Cut(defaultText, kDefaultLimit), *font);
        // done is passed as a copy, not moved, because it is still needed below if the window
        // cannot be opened.
        if (OpenModeless(std::move(form), std::move(font), InputAnswer, done)) return;
    }
    DialogAnswer answer;
    // Writes straight into the answer; after a cancel its text stays as it was constructed.
    answer.ok = Dialog_InputQuery(caption, prompt, defaultText, answer.text);
    done(answer);
}

void Dialog_QuestionModeless(const std::string& caption, const std::string& text, DialogDone done) {
    if (std::unique_ptr<DialogFont> font = g_script.empty() ? FontToShow() : nullptr) {
        DialogForm form = QuestionForm(caption, text, *font);
        if (OpenModeless(std::move(form), std::move(font), QuestionAnswer, done)) return;
    }
    // Here done runs before this function returns, so callers must be ready for an answer during
    // the call itself.
    done({Dialog_Question(caption, text), {}, {}});
}

void Dialog_MessageModeless(const std::string& caption, const std::string& text, DialogDone done) {
    if (std::unique_ptr<DialogFont> font = g_script.empty() ? FontToShow() : nullptr) {
        DialogForm form = MessageForm(caption, text, *font);
        if (OpenModeless(std::move(form), std::move(font), MessageAnswer, done)) return;
    }
    // Either shows the platform's message box or uses up a scripted entry; done reports OK in both
    // cases.
    Dialog_Message(caption, text);
    done({true, {}, {}});
}

void Dialog_LoginModeless(const std::string& userName, const std::string& password, DialogDone done) {
    if (std::unique_ptr<DialogFont> font = g_script.empty() ? FontToShow() : nullptr) {
        DialogForm form = LoginForm(DialogText_Cut(userName, kDefaultLimit), DialogText_Cut(password, kDefaultLimit));
        if (OpenModeless(std::move(form), std::move(font), LoginAnswer, done)) return;
    }
    DialogAnswer answer = Dialog_Login(userName, password);
    done(answer);
    // Overwrites the characters of this local password with zeros, which has to wait until done
    // has had the answer.
    std::fill(answer.password.begin(), answer.password.end(), '\0');
}

std::optional<std::string> Dialog_OpenFileName(const std::string& filter, const std::string& fileName,
                                               const std::string& folder, const std::string& title) {
    // "Open" serves as the caption only when title is empty.
    return ChooseFile(FileChooser::kOpen, "Open", filter, fileName, folder, title);
}

std::optional<std::string> Dialog_SaveFileName(const std::string& filter, const std::string& fileName,
                                               const std::string& folder, const std::string& title) {
    return ChooseFile(FileChooser::kSave, "Save As", filter, fileName, folder, title);
}
