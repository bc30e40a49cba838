/*
 * Gives scripts access to the game window's handles and title, the process priority and the
 * clipboard, through thin adapters between tagged values and the platform layer. Constant tables
 * pair each script name with its function and argument count, and the three functions at the end
 * hand them out as spans. Nothing here keeps state of its own.
 */
#include "graphics/application_builtins.h"

#include "core/builtin_function.h"
#include "core/shared_string.h"
#include "graphics/device.h"
#include "platform/clipboard.h"
#include "platform/display_window.h"
#include "platform/process.h"
#include "platform/window_settings.h"

namespace {

// A handle for extensions: nothing in the runner dereferences a pointer value a script hands back.
void AnswerPointer(TaggedValue& result, void* pointer) {
    result.kind = VALUE_PTR;
    result.flags = 0;
    result.ptr = pointer;
}

void F_WindowHandle(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    // Without a window the script gets a null pointer, and the window is not dereferenced.
    AnswerPointer(result, display.window != nullptr ? static_cast<void*>(display.window->Handle()) : nullptr);
}
void F_WindowDevice(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    AnswerPointer(result, display.context);
}
void F_SetProgramPriority(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    Process_SetPriority(QBGI32(args, 0));
}
void F_SetApplicationTitle(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const char* text = QBGS(args, 0);
    // A null text becomes an empty title, so the platform call does not receive null.
    Window_SetTitle(text != nullptr ? text : "");
}
void F_ClipboardHasText(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, Clipboard_HasText() ? 1 : 0);
}
void F_ClipboardSetText(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const char* text = QBGS(args, 0);
    // A null text answers 0 and leaves the clipboard as it was.
    if (text == nullptr) {
        Value_InitReal(&result, 0);
        return;
    }
    Clipboard_SetText(text);
}
void F_ClipboardGetText(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    // The temporary string lives until the end of this statement, so its characters stay valid
    // during the call.
    Value_SetString(&result, Clipboard_GetText().c_str());
}

constexpr BuiltinSpec kWindowHandleBuiltins[] = {
    {"window_handle", F_WindowHandle, 0},
    {"window_device", F_WindowDevice, 0},
};

// Both functions read argument 0 without checking the count, so they rely on the 1 given here.
constexpr BuiltinSpec kApplicationBuiltins[] = {
    {"set_program_priority", F_SetProgramPriority, 1},
    {"set_application_title", F_SetApplicationTitle, 1},
};

constexpr BuiltinSpec kClipboardBuiltins[] = {
    {"clipboard_has_text", F_ClipboardHasText, 0},
    {"clipboard_set_text", F_ClipboardSetText, 1},
    {"clipboard_get_text", F_ClipboardGetText, 0},
};

}  // namespace

// The tables have static storage, so the spans stay valid for the whole run.
std::span<const BuiltinSpec> WindowHandleBuiltins() { return kWindowHandleBuiltins; }
std::span<const BuiltinSpec> ApplicationBuiltins() { return kApplicationBuiltins; }
std::span<const BuiltinSpec> ClipboardBuiltins() { return kClipboardBuiltins; }
