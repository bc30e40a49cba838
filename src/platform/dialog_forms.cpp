/*
 * Lays out four small dialogs in dialog units and fills in their texts. Three builders add their
 * controls first and then call Fit, which names the label and the controls to shift by id; the
 * login has only fixed labels and skips that step. In the login the two edits share one byte
 * budget through LoginLimit, applied while the form is filled and again from onTyping.
 */
#include "platform/dialog_forms.h"

#include <algorithm>
#include <utility>
#include <vector>

DialogTextLimit LoginLimit(const std::string& otherField) {
    // The min keeps the unsigned subtraction from wrapping: a neighbour of 192 bytes leaves 8000,
    // one of 8192 or more leaves 0.
    return {kLoginBytes - std::min(kLoginBytes, otherField.size()), kEntryLimit.units};
}

namespace {
void Fit(DialogForm& form, int labelId, const std::vector<int>& moved, DialogFont& font) {
    form.FitText(labelId, moved, font.LineHeight(),
                 [&font](std::string_view paragraph, int width) { return font.Wrap(paragraph, width); });
}
}  // namespace

DialogForm InputQueryForm(const std::string& caption, const std::string& prompt, const std::string& defaultText,
                          DialogFont& font) {
    DialogForm form(caption, Dialog_Units(0, 0, 319, 74), kDialogOk);
    form.Add(DialogControl::kEdit, kInputEdit, Dialog_Units(17, 27, 282, 14)).edit.SetText(defaultText);
    form.Add(DialogControl::kButton, kDialogOk, Dialog_Units(205, 53, 50, 14), "OK");
    form.Add(DialogControl::kButton, kDialogCancel, Dialog_Units(262, 53, 50, 14), "Cancel");
    form.Add(DialogControl::kLabel, kPromptLabel, Dialog_Units(17, 16, 248, 8), prompt);
    Fit(form, kPromptLabel, {kDialogOk, kDialogCancel, kInputEdit}, font);
    return form;
}

DialogForm QuestionForm(const std::string& caption, const std::string& text, DialogFont& font) {
    DialogForm form(caption, Dialog_Units(0, 0, 319, 74), kYesButton);
    form.Add(DialogControl::kButton, kYesButton, Dialog_Units(60, 53, 50, 14), "Yes");
    form.Add(DialogControl::kButton, kNoButton, Dialog_Units(211, 53, 50, 14), "No");
    // kQuestionLabel has the same number as kUserLabel; the two sit on different forms, so a
    // lookup by id stays unambiguous.
    form.Add(DialogControl::kCentredLabel, kQuestionLabel, Dialog_Units(17, 16, 286, 30), text);
    Fit(form, kQuestionLabel, {kYesButton, kNoButton}, font);
    return form;
}

DialogForm MessageForm(const std::string& caption, const std::string& text, DialogFont& font) {
    DialogForm form(caption, Dialog_Units(0, 0, 316, 92), kDialogOk);
    form.Add(DialogControl::kButton, kDialogOk, Dialog_Units(259, 71, 50, 14), "OK");
    form.Add(DialogControl::kLabel, kMessageLabel, Dialog_Units(17, 14, 279, 51), text);
    Fit(form, kMessageLabel, {kDialogOk}, font);
    return form;
}

DialogForm LoginForm(const std::string& userName, const std::string& password) {
    DialogForm form("Login", Dialog_Units(0, 0, 197, 82), kDialogOk);
    EditField& user = form.Add(DialogControl::kEdit, kUserEdit, Dialog_Units(55, 20, 124, 14)).edit;
    user.SetLimit(LoginLimit({}));
    user.SetText(userName);
    // The user name has to be in its field first: with "ann" there, the password may take 8192 - 3
    // = 8189 bytes.
    EditField secret(LoginLimit(user.Text()), true);
    secret.SetText(password);
    form.Add(DialogControl::kEdit, kPasswordEdit, Dialog_Units(55, 38, 123, 14)).edit = std::move(secret);
    form.Add(DialogControl::kButton, kDialogOk, Dialog_Units(7, 61, 50, 14), "OK");
    form.Add(DialogControl::kButton, kDialogCancel, Dialog_Units(140, 61, 50, 14), "Cancel");
    form.Add(DialogControl::kLabel, kUserLabel, Dialog_Units(14, 20, 38, 12), "Username");
    form.Add(DialogControl::kLabel, kPasswordLabel, Dialog_Units(15, 39, 38, 12), "Password");
    // Takes the form as a parameter and captures nothing, because the local form is returned and
    // may be moved on. The edited field gets what the other leaves at that moment: beside a 7-byte
    // password the user name may hold 8185 bytes.
    form.onTyping = [](DialogForm& shown, DialogControl& edit) {
        const int other = edit.id == kUserEdit ? kPasswordEdit : kUserEdit;
        edit.edit.SetLimit(LoginLimit(shown.Find(other)->edit.Text()));
    };
    return form;
}
