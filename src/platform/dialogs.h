// The runtime's dialogs: a question, text input, a login, a plain message and the open and save file choosers.
// Messages and questions are SDL message boxes; text input, the login and the file choosers are small windows of
// the runtime's own. Without a display (or with -headless, or without the dialogs' font) every dialog prints its
// request on stderr and answers its default: Yes for a question, OK for a message, Cancel for the others.
//
// Entered text keeps to the dialogs' buffers: an input's default is cut to 8193 bytes and its answer to 4095
// UTF-16 units and 8193 bytes; the login's user name and password together to 8192 bytes; a file name handed to a
// chooser to 259 bytes. Cuts never split a character.
//
// Tests script the answers: each dialog takes the oldest scripted answer, when there is one, in place of showing.
#pragma once

#include <functional>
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

// The modeless dialogs of the asynchronous built-ins: each shows its window and returns at once, and done gets the
// answer when the user closes it (the game's pump hands the window its events). A scripted answer, or the default
// where no window can be shown, reaches done before the call returns. A message is always answered OK.
using DialogDone = std::function<void(const DialogAnswer& answer)>;
void Dialog_InputQueryModeless(const std::string& caption, const std::string& prompt, const std::string& defaultText,
                               DialogDone done);
void Dialog_QuestionModeless(const std::string& caption, const std::string& text, DialogDone done);
void Dialog_MessageModeless(const std::string& caption, const std::string& text, DialogDone done);
void Dialog_LoginModeless(const std::string& userName, const std::string& password, DialogDone done);
// The file choosers: the chosen path, or none when cancelled. The filter is description|pattern|description|...
std::optional<std::string> Dialog_OpenFileName(const std::string& filter, const std::string& fileName,
                                               const std::string& folder, const std::string& title);
std::optional<std::string> Dialog_SaveFileName(const std::string& filter, const std::string& fileName,
                                               const std::string& folder, const std::string& title);
