// The forms of the input, question, message and login dialogs: the system's dialog layouts (in dialog units,
// control numbers as the system's dialogs number them), each text fitted to its label.
#pragma once

#include <string>

#include "platform/dialog_font.h"
#include "platform/dialog_form.h"

enum DialogFormControl {
    kPromptLabel = 1055,
    kInputEdit = 1061,
    kPasswordEdit = 1062,
    kUserLabel = 1068,
    kPasswordLabel = 1069,
    kUserEdit = 1070,
    kYesButton = 1066,
    kNoButton = 1067,
    kQuestionLabel = 1068,
    kMessageLabel = 1084,
};

// What one of the login's fields may hold beside the other: both together fit the answer buffer.
DialogTextLimit LoginLimit(const std::string& otherField);

// The input dialog (319 x 74): the prompt above the edit, OK and Cancel; a prompt of more lines grows the dialog
// and moves the edit and the buttons down.
DialogForm InputQueryForm(const std::string& caption, const std::string& prompt, const std::string& defaultText,
                          DialogFont& font);
// The question dialog (319 x 74): the text centred above Yes and No.
DialogForm QuestionForm(const std::string& caption, const std::string& text, DialogFont& font);
// The message dialog (316 x 92): the text above one OK button.
DialogForm MessageForm(const std::string& caption, const std::string& text, DialogFont& font);
// The login dialog (197 x 82, captioned "Login"): user name and masked password, OK and Cancel.
DialogForm LoginForm(const std::string& userName, const std::string& password);
