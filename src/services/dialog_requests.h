// Asynchronous dialogs: each call makes a request on the asynchronous request list and returns its id at once.
// Dialogs are shown one at a time in the order they were asked for; the answer of each reaches the game as an
// asynchronous dialog event (subtype 63) whose map holds "id", "status" and the kind's own keys.
#pragma once

#include <cstdint>
#include <string>

#include "files/async_request.h"

constexpr int32_t kAsyncDialogEvent = 63;

class DIALOG_REQ_CONTEXT : public HTTP_REQ_CONTEXT {
public:
    enum Kind : int32_t { kInput = 0, kQuestion = 1, kMessage = 2, kLogin = 3 };

    DIALOG_REQ_CONTEXT(Kind kind, std::string caption, std::string text, std::string defaultText);
    // Leaves the pending chain and wipes the password it was given or answered.
    ~DIALOG_REQ_CONTEXT() override;

    DIALOG_REQ_CONTEXT* nextPending = nullptr;  // newer requests come first
    std::string caption;
    std::string text;         // prompt, question or message; the login's default password
    std::string defaultText;  // the input's default text; the login's default user name
    Kind kind;
    // The answer, set when the dialog closes.
    int32_t answerStatus = 0;
    std::string answerText;      // the entered text, "1" for Yes, "OK", or the user name
    std::string answerPassword;  // login only
};

int32_t Dialog_InputQueryAsync(const std::string& caption, const std::string& prompt, const std::string& defaultText);
int32_t Dialog_QuestionAsync(const std::string& caption, const std::string& text);
int32_t Dialog_MessageAsync(const std::string& caption, const std::string& text);
int32_t Dialog_LoginAsync(const std::string& userName, const std::string& password);

// Hands the answer to the request with the id, which is then delivered at the next asynchronous stage. An answer
// for a request no longer pending is dropped.
void Dialog_PostAnswer(int32_t id, int32_t status, const std::string& text, const std::string& password);
