/*
 * Turns a runtime error into a report, shows it, and ends the game or the process when it is
 * fatal. Error_Raise and VM_Error format the message and, unless errors are being caught, pass it
 * to Error_Report, which adds the place of the error and the script calls. Error_Show then asks
 * the user through Error_FormatForm, keeps the text as the last error and starts the abort. The
 * hooks connect this to the rest of the runner, and each is tested for null before it is called.
 * Once Error_EndedByError is set, later errors are no longer shown.
 */
#include "core/runtime_error.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/debug_switches.h"
#include "core/runner_globals.h"
#include "core/script_trace.h"
#include "core/shared_string.h"
#include "platform/clipboard.h"
#include "platform/debugger.h"
#include "platform/message_box.h"

namespace {

ErrorHooks g_hooks;

constexpr const char* kDashLine =
    "--------------------------------------------------------------------------------------------\n";
constexpr const char* kHashLine =
    "############################################################################################\n";
// Size of the header text; snprintf cuts whatever does not fit, so a very long message loses its
// end.
constexpr size_t kHeaderArea = 32768;

// An object event's compiled name ends in the event's number, which is then the action number.
int32_t ActionNumber(const ErrorReportContext& context) {
    // The index counts from 0, the reported number from 1.
    int32_t number = context.actionIndex + 1;
    if (context.bytecodeRunning && context.bytecodeHasDebugInfo &&
        std::strncmp(context.bytecodeScriptName, "kzl_Object_", 10) == 0) {
        const char* name = context.bytecodeScriptName;
        // Walks back from the end over the trailing digits, so a name ending in "_12" gives 12. A
        // name without any leaves an empty text, which atoi turns into 0.
        const char* digits = name + std::strlen(name);
        while (digits > name && digits[-1] >= '0' && digits[-1] <= '9') --digits;
        number = std::atoi(digits);
    }
    return number;
}

void FormatHeader(char* area, const ErrorReportContext& context, const char* prefix, const char* text) {
    switch (context.eventType) {
        case -2:
            // Negative event types stand for places outside object events: -2 is room creation
            // code and -1 a shader, whose text already says FATAL and so takes no prefix.
            std::snprintf(area, kHeaderArea, "%sFATAL ERROR in Room Creation Code for room %s\n\n\n%s\n", prefix,
                          context.roomName, text);
            break;
        case -1:
            std::snprintf(area, kHeaderArea, "%s%s\n\n\n%s\n",
                          context.shaderPixelStage ? "FATAL ERROR in Fragment Shader compilation\n\nShaderName: "
                                                   : "FATAL ERROR in Vertex Shader compilation\n\nShaderName: ",
                          context.shaderName, text);
            break;
        case 100000:
            // For a time line, the event subtype is the time step.
            std::snprintf(area, kHeaderArea, "%sERROR in\naction number %d\nat time step%d\nof time line %s:\n\n\n%s",
                          prefix, ActionNumber(context), context.eventSubtype, context.timeLineName, text);
            break;
        default:
            std::snprintf(area, kHeaderArea, "%sERROR in\naction number %d\nof %s\nfor object %s:\n\n\n%s", prefix,
                          ActionNumber(context), context.eventName, context.objectName, text);
            break;
    }
}

// After a fatal report: a run that returns to another game file ends the game and goes on; any other run ends the
// process at once (other threads may still be running, so static destruction is skipped).
void EndAfterFatalError(int exitCode) {
    // This branch returns, so Error_Raise and VM_Error can return to their callers even after a
    // fatal error.
    if (runner::Game_Relaunching) {
        if (g_hooks.gameEnd != nullptr) g_hooks.gameEnd();
        return;
    }
    // _Exit does not flush the C streams, so the report could be lost without this.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

}  // namespace

void Error_SetHooks(const ErrorHooks& hooks) { g_hooks = hooks; }
const ErrorHooks& Error_GetHooks() { return g_hooks; }

// The message is formatted before the catching test, because a caught error keeps its text too.
// Text beyond kErrorTextSize is cut.
void Error_Raise(const char* format, ...) {
    char message[kErrorTextSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    if (runner::CatchingErrors) {
        // Kept for whoever reports the error once the code that raised it has returned.
        std::memcpy(Error_PendingText, message, sizeof message);
        runner::ErrorRaised = true;
        return;
    }
    Error_Report(message, true);
    EndAfterFatalError(1);
}

void VM_Error(VMFrame* frame, const char* format, ...) {
    // Set whether or not the error is caught, unlike Error_Raise, which sets it only while
    // catching.
    runner::ErrorRaised = true;
    if (runner::CatchingErrors) {
        // A caught error moves the frame to the end of its code, leaving nothing ahead of its
        // position. The message is neither formatted nor kept.
        frame->position = frame->codeSize;
        frame->instruction = 0;
        return;
    }
    char message[kErrorTextSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    Error_Report(message, true);
    EndAfterFatalError(-1);
}

// Builds the report in a fixed order: place and message, the running bytecode if there is any,
// then the script calls. The exit code becomes 1 even when the error is not fatal and the game
// goes on.
void Error_Report(const char* text, bool fatal) {
    runner::ExitCode = 1;
    ErrorReportContext context;
    if (g_hooks.describe != nullptr) g_hooks.describe(&context);

    TErrStreamConsole callStack;
    callStack.Output("%s", kDashLine);
    // Follows the previous links from the head, so the calls are listed from the head of the trace
    // back to its oldest frame.
    for (const ScriptTraceFrame* frame = ScriptTraceHead; frame != nullptr; frame = frame->previous) {
        callStack.Output("called from - %s\n", ScriptTrace_FrameText(*frame).c_str());
    }

    std::vector<char> header(kHeaderArea);
    FormatHeader(header.data(), context, fatal ? "FATAL " : "", text != nullptr ? text : "");

    TErrStreamConsole report;
    report.Output("%s", kHashLine);
    // The text goes in as an argument, never as the format, so a percent sign in a message prints
    // as it is.
    report.Output("%s\n", header.data());
    if (context.bytecodeRunning) {
        if (context.bytecodeHasDebugInfo)
            report.Output(" at %s (line %d) - %s\n", context.bytecodeScriptName, context.bytecodeLine,
                          context.bytecodeLineText);
        else
            report.Output("at %s\n", context.bytecodeCodeName);
    }
    report.Output("%s", kHashLine);
    report.Output("%s", callStack.Text());

    if (!Error_EndedByError) Error_Show(report.Text(), fatal);
}

void Error_Show(const char* text, bool fatal) {
    // Tested here as well as in Error_Report, since this function can be called directly.
    if (Error_EndedByError) return;
    // The answer when no form is shown: with -headless or -noerrors, an ordinary error lets the
    // game go on unless every error is fatal.
    bool abort = fatal || runner::AllErrorsFatal;
    if (!runner::Headless && !runner::NoErrors) {
        bool chosen = Error_FormatForm(text, !abort);
        // Only a non-fatal error follows the form's answer. A fatal one aborts even when the
        // debugger took the text and the form answered false.
        if (!fatal) abort = chosen;
    }
    if (g_hooks.clearInput != nullptr) g_hooks.clearInput();

    auto* last = new SharedString;
    RefString_Create(last, text);
    // Gives up the reference held on the previous text before the pointer is replaced; without
    // this each error would leak one.
    SharedString_Unref(Error_LastText);
    Error_LastText = last;

    if (!runner::CatchingErrors) releaseConsole.Output("ERROR!!! :: %s\n", text);
    Error_Shown = true;
    if (abort) {
        // Set before the hook runs, so an error raised while the game is being aborted does not
        // open another form.
        Error_EndedByError = true;
        if (g_hooks.abortGame != nullptr) g_hooks.abortGame();
    }
}

// Answers true for "Abort", and false for "Ignore" or when the debugger hook took the text.
bool Error_FormatForm(const char* text, bool allowIgnore) {
    // Line ends become CR LF (a CR LF, LF CR or doubled end is one break) and tabs seven spaces; the text grows
    // as it needs, so nothing is cut.
    std::string form = "\r\n" + std::string(43, '_') + "\r\n";
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\r' || *p == '\n') {
            form += "\r\n";
            // Skips the second character of a pair, so two line feeds in a row make one break and
            // three make two.
            if (p[1] == '\r' || p[1] == '\n') ++p;
        } else if (*p == '\t') {
            form.append(7, ' ');
        } else {
            form += *p;
        }
    }
    if (g_hooks.handToDebugger != nullptr && g_hooks.handToDebugger(form.c_str())) return false;
    if (BreakOnErrorFlag) Debugger_Break();

    std::vector<std::string> buttons = {"Abort"};
    if (allowIgnore) buttons.push_back("Ignore");
    buttons.push_back("Copy");
    buttons.push_back("Clear");
    const int abortButton = 0;
    const int ignoreButton = allowIgnore ? 1 : -1;
    // "Ignore" shifts the later buttons by one: with it, Copy is 2 and Clear 3; without it, 1 and
    // 2. Clear stays right after Copy, which the test for copyButton + 1 relies on.
    const int copyButton = allowIgnore ? 2 : 1;
    const int defaultButton = allowIgnore ? ignoreButton : abortButton;

    // "Clear" empties the text for the rest of this showing: the box then shows one space and "Copy" copies
    // nothing.
    bool cleared = false;
    // Copy and Clear leave the loop running, so the box opens again after either.
    for (;;) {
        int chosen = platform::ShowMessageWithButtons("Code Error", cleared ? " " : form, buttons, defaultButton);
        if (chosen == abortButton) return true;
        if (chosen == copyButton) {
            if (!cleared) Clipboard_SetText(form);
        } else if (chosen == copyButton + 1) {
            cleared = true;
        } else if (allowIgnore && chosen == ignoreButton) {
            return false;
        }
        // Escape and the close box answer nothing: the form stays until "Abort" or "Ignore".
    }
}
