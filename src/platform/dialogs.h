// The runtime's dialogs: a question, text input, a login, a plain message and the open and save file choosers.
// Messages and questions are SDL message boxes. Without a display (or with -headless) every dialog prints its
// request on stderr and answers its default: Yes for a question, OK for a message, Cancel for the others. Text
// input, login and file dialogs take that path on a display too.
//
// Tests script the answers: each dialog takes the oldest scripted answer, when there is one, in place of showing.
#pragma once

#include <optional>
#include <string>

struct DialogAnswer {
    bool ok = false;       // OK or Yes; false for Cancel or No
    std::string text;      // the entered text, the user name or the chosen path
    std::string password;  // the login dialog's password
};

void Dialog_ScriptAnswer(const DialogAnswer& answer);
void Dialog_ClearScript();

// Modal text input: true and the entered text on OK; false on Cancel (result untouched).
bool Dialog_InputQuery(const std::string& caption, const std::string& prompt, const std::string& defaultText,
                       std::string& result);
// Modal question: true for Yes, false for No.
bool Dialog_Question(const std::string& caption, const std::string& text);
// A message with one OK button.
void Dialog_Message(const std::string& caption, const std::string& text);
// Login: OK or Cancel with the user name in text and the password. The password is never printed.
DialogAnswer Dialog_Login(const std::string& userName, const std::string& password);
// The file choosers: the chosen path, or none when cancelled. The filter is description|pattern|description|...
std::optional<std::string> Dialog_OpenFileName(const std::string& filter, const std::string& fileName,
                                               const std::string& folder, const std::string& title);
std::optional<std::string> Dialog_SaveFileName(const std::string& filter, const std::string& fileName,
                                               const std::string& folder, const std::string& title);
