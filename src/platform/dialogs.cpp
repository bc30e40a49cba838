#include "platform/dialogs.h"

#include <cstdio>
#include <deque>

#include "platform/message_box.h"

namespace {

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

std::optional<std::string> ChooseFile(const char* what, const std::string& filter, const std::string& fileName,
                                      const std::string& folder, const std::string& title) {
    if (std::optional<DialogAnswer> answer = TakeScripted()) {
        if (!answer->ok) return std::nullopt;
        return answer->text;
    }
    PrintRequest(title.empty() ? what : title, "file: " + fileName + "  folder: " + folder + "  filter: " + filter);
    return std::nullopt;
}

}  // namespace

void Dialog_ScriptAnswer(const DialogAnswer& answer) { g_script.push_back(answer); }
void Dialog_ClearScript() { g_script.clear(); }

bool Dialog_InputQuery(const std::string& caption, const std::string& prompt, const std::string& defaultText,
                       std::string& result) {
    std::optional<DialogAnswer> answer = TakeScripted();
    if (!answer) {
        PrintRequest(caption, prompt + "  [" + defaultText + "]");
        return false;
    }
    if (answer->ok) result = answer->text;
    return answer->ok;
}

bool Dialog_Question(const std::string& caption, const std::string& text) {
    if (std::optional<DialogAnswer> answer = TakeScripted()) return answer->ok;
    return platform::ShowMessageWithButtons(caption, text, {"Yes", "No"}, 0) == 0;
}

void Dialog_Message(const std::string& caption, const std::string& text) {
    if (TakeScripted()) return;
    platform::ShowMessage(caption, text);
}

DialogAnswer Dialog_Login(const std::string& userName, const std::string&) {
    if (std::optional<DialogAnswer> answer = TakeScripted()) return *answer;
    PrintRequest("Login", "Username: " + userName);
    return {};
}

std::optional<std::string> Dialog_OpenFileName(const std::string& filter, const std::string& fileName,
                                               const std::string& folder, const std::string& title) {
    return ChooseFile("Open", filter, fileName, folder, title);
}

std::optional<std::string> Dialog_SaveFileName(const std::string& filter, const std::string& fileName,
                                               const std::string& folder, const std::string& title) {
    return ChooseFile("Save As", filter, fileName, folder, title);
}
