/*
 * Queues dialogs and turns each answer into an event map. A new request joins the asynchronous
 * request list through its base class and the chain at g_pending, from which the next dialog to
 * show is picked. The dialog's callback posts the answer by id; at delivery DialogProcess builds
 * the map, takes the request off the chain and shows the next one. g_showing therefore stays set
 * from the moment a dialog opens until its request is delivered or destroyed, not just until the
 * user closes it.
 */
#include "services/dialog_requests.h"

#include <algorithm>
#include <cstdlib>

#include "ds/ds_entry_points.h"
#include "platform/dialogs.h"

namespace {

DIALOG_REQ_CONTEXT* g_pending = nullptr;  // newest first
DIALOG_REQ_CONTEXT* g_showing = nullptr;

// Overwrites the characters first, because clear() by itself only resets the length and need not
// touch the buffer.
void Wipe(std::string& secret) {
    std::fill(secret.begin(), secret.end(), '\0');
    secret.clear();
}

// New requests go in at the head, so the oldest is the last link: a chain of 3, 2, 1 gives 1.
DIALOG_REQ_CONTEXT* Oldest() {
    DIALOG_REQ_CONTEXT* oldest = g_pending;
    while (oldest != nullptr && oldest->nextPending != nullptr) oldest = oldest->nextPending;
    return oldest;
}

// Shows the request's dialog modelessly; its answer is posted when the user closes it.
void Show(DIALOG_REQ_CONTEXT* request) {
    g_showing = request;
    // The callbacks hold the id and not the pointer, since the request may be gone when the dialog
    // closes; Dialog_PostAnswer then finds no match.
    const int32_t id = request->id;
    switch (request->kind) {
        case DIALOG_REQ_CONTEXT::kInput:
            Dialog_InputQueryModeless(request->caption, request->text, request->defaultText,
                                      [id](const DialogAnswer& answer) {
                                          Dialog_PostAnswer(id, answer.ok ? 1 : 0, answer.ok ? answer.text : "", {});
                                      });
            break;
        case DIALOG_REQ_CONTEXT::kQuestion:
            Dialog_QuestionModeless(request->caption, request->text, [id](const DialogAnswer& answer) {
                // A refusal posts an empty text, which DialogProcess turns into the value 0.
                Dialog_PostAnswer(id, answer.ok ? 1 : 0, answer.ok ? "1" : "", {});
            });
            break;
        case DIALOG_REQ_CONTEXT::kMessage:
            Dialog_MessageModeless(request->caption, request->text,
                                   [id](const DialogAnswer&) { Dialog_PostAnswer(id, 1, "OK", {}); });
            break;
        case DIALOG_REQ_CONTEXT::kLogin:
            Dialog_LoginModeless(request->defaultText, request->text, [id](const DialogAnswer& answer) {
                if (!answer.ok) {
                    Dialog_PostAnswer(id, 0, {}, {});
                    return;
                }
                // An empty user name answers status 0 but keeps the password as entered.
                const int32_t status = answer.text.empty() ? 0 : static_cast<int32_t>(answer.text.size()) + 1;
                // The status of an accepted login is the length of the user name plus one, so
                // "bob" gives 4.
                Dialog_PostAnswer(id, status, answer.text, answer.password);
            });
            break;
    }
}

void ShowNextIfIdle() {
    if (g_showing == nullptr && g_pending != nullptr) Show(Oldest());
}

void RemovePending(DIALOG_REQ_CONTEXT* request) {
    // Walking the links instead of the nodes unlinks the head and a middle request in the same
    // way. A request that has already left is not found, so the destructor can call this again
    // after delivery.
    for (DIALOG_REQ_CONTEXT** link = &g_pending; *link != nullptr; link = &(*link)->nextPending) {
        if (*link == request) {
            *link = request->nextPending;
            break;
        }
    }
    if (g_showing == request) g_showing = nullptr;
}

// At delivery: the event map of the answer; the next waiting dialog is shown.
int32_t DialogProcess(HTTP_REQ_CONTEXT* record, void*, int32_t* mapIndex) {
    // The cast holds because this function is registered only by the constructor of
    // DIALOG_REQ_CONTEXT.
    auto* request = static_cast<DIALOG_REQ_CONTEXT*>(record);
    const double id = request->id;
    const double status = request->answerStatus;
    switch (request->kind) {
        // Each map entry is a key, a number and a text, the text being null for numeric entries.
        // atof reads the leading number, so "12abc" gives the value 12 and an empty answer gives
        // 0.
        case DIALOG_REQ_CONTEXT::kInput:
        case DIALOG_REQ_CONTEXT::kQuestion:
            *mapIndex = DsMap_CreateFromKeyValues(4, "id", id, nullptr, "result", 0.0, request->answerText.c_str(),
                                                  "value", std::atof(request->answerText.c_str()), nullptr, "status",
                                                  status, nullptr);
            break;
        case DIALOG_REQ_CONTEXT::kMessage:
            *mapIndex = DsMap_CreateFromKeyValues(2, "id", id, nullptr, "status", status, nullptr);
            break;
        case DIALOG_REQ_CONTEXT::kLogin:
            *mapIndex = DsMap_CreateFromKeyValues(4, "id", id, nullptr, "username", 0.0, request->answerText.c_str(),
                                                  "password", 0.0, request->answerPassword.c_str(), "status", status,
                                                  nullptr);
            break;
    }
    // This has to come first: it clears g_showing, and while that is set ShowNextIfIdle shows
    // nothing.
    RemovePending(request);
    ShowNextIfIdle();
    return kAsyncDialogEvent;
}

int32_t Ask(DIALOG_REQ_CONTEXT::Kind kind, const std::string& caption, const std::string& text,
            const std::string& defaultText) {
    auto* request = new DIALOG_REQ_CONTEXT(kind, caption, text, defaultText);
    const int32_t id = request->id;
    // The constructor has already put the request on the chain, so with no other dialog waiting it
    // is shown within this call.
    ShowNextIfIdle();
    return id;
}

}  // namespace

DIALOG_REQ_CONTEXT::DIALOG_REQ_CONTEXT(Kind kind, std::string caption, std::string text, std::string defaultText)
    : HTTP_REQ_CONTEXT(nullptr, 0, DialogProcess, nullptr, nullptr, true),
      caption(std::move(caption)),
      text(std::move(text)),
      defaultText(std::move(defaultText)),
      kind(kind) {
    // The constructor, the destructor and Dialog_PostAnswer each take this mutex before they touch
    // the chain.
    NamedMutexLock http(HttpMutex());
    nextPending = g_pending;
    g_pending = this;
}

DIALOG_REQ_CONTEXT::~DIALOG_REQ_CONTEXT() {
    NamedMutexLock http(HttpMutex());
    // Also frees g_showing if this request's dialog was open, so that a later request is not held
    // up by it.
    RemovePending(this);
    Wipe(answerPassword);
    if (kind == kLogin) Wipe(text);
}

int32_t Dialog_InputQueryAsync(const std::string& caption, const std::string& prompt, const std::string& defaultText) {
    return Ask(DIALOG_REQ_CONTEXT::kInput, caption, prompt, defaultText);
}
int32_t Dialog_QuestionAsync(const std::string& caption, const std::string& text) {
    return Ask(DIALOG_REQ_CONTEXT::kQuestion, caption, text, {});
}
int32_t Dialog_MessageAsync(const std::string& caption, const std::string& text) {
    return Ask(DIALOG_REQ_CONTEXT::kMessage, caption, text, {});
}
int32_t Dialog_LoginAsync(const std::string& userName, const std::string& password) {
    // The password travels in text and the user name in defaultText; Show and the destructor rely
    // on that order.
    return Ask(DIALOG_REQ_CONTEXT::kLogin, "Login", password, userName);
}

void Dialog_PostAnswer(int32_t id, int32_t status, const std::string& text, const std::string& password) {
    NamedMutexLock http(HttpMutex());
    DIALOG_REQ_CONTEXT* request = g_pending;
    while (request != nullptr && request->id != id) request = request->nextPending;
    if (request == nullptr) return;
    // The answer is complete before the status changes, all under one lock, so code holding the
    // mutex sees both together.
    request->answerStatus = status;
    request->answerText = text;
    request->answerPassword = password;
    request->status = 7;
}
