// The debug-output built-ins: messages to the release console, the debug overlay switch, and debug events.
#include "core/debug_builtins.h"

#include <array>
#include <cstring>
#include <vector>

#include "core/builtin_group.h"
#include "core/console.h"
#include "core/debug_switches.h"
#include "core/event_record.h"
#include "core/memory_manager.h"
#include "core/runner_globals.h"
#include "core/script_trace.h"
#include "core/shared_string.h"
#include "core/utf8.h"
#include "core/value_array.h"

namespace {

// The console takes a limited text per output; longer messages go out in pieces of this many characters.
constexpr size_t kLongMessage = 1024;
constexpr int kPiece = 1023;

constexpr uint32_t kDebugOverlay = 0x2;

void show_debug_message(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    Debug_ShowMessage(&args[0]);
}

void show_debug_overlay(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (QBGB(args, 0)) {
        runner::DebugMask |= kDebugOverlay;
    } else {
        runner::DebugMask &= ~kDebugOverlay;
    }
}

// The lines of the resource report, each counting the live entries of its owner's table.
constexpr const char* kResourceCountFormats[] = {
    "DS Lists: %d\n",   "DS Maps: %d\n",       "DS Queues: %d\n",        "DS Grids: %d\n",
    "DS Priority: %d\n", "DS Stacks: %d\n",      "MP Grids: %d\n",         "Instances: %d\n",
    "Sprites: %d\n",     "Surfaces: %d\n",       "Paths: %d\n",            "Buffers: %d\n",
    "Fonts: %d\n",       "Rooms: %d\n",          "Timelines: %d\n",        "Audio Emitters: %d\n",
    "Particle Systems: %d\n", "Particle Types: %d\n", "Particle Emitters: %d\n",
};
constexpr size_t kCountedResources = std::size(kResourceCountFormats);
std::array<int32_t (*)(), kCountedResources> g_resourceCounters{};

void ReportResourceCounts() {
    debugOutputConsole.Output("Resource Counts\n");
    for (size_t k = 0; k < kCountedResources; ++k) {
        debugOutputConsole.Output(kResourceCountFormats[k], g_resourceCounters[k] != nullptr ? g_resourceCounters[k]() : 0);
    }
}

void DumpMemory() {
    const int64_t total = MemoryManager::Total();
    releaseConsole.Output("Total memory used = %ld(0x%08lx) bytes\n", static_cast<long>(total),
                          static_cast<unsigned long>(total));
}

// Each keyword is compared on its own number of leading characters (so "DumpMe" already dumps the memory total);
// the first match wins.
struct DebugEvent {
    const char* keyword;
    size_t compared;
    void (*action)();
};
constexpr DebugEvent kDebugEvents[] = {
    {"DumpMemory", 6, DumpMemory},
    {"VMTraceOn", 9, [] { runner::VMTrace = true; }},
    {"VMTraceOff", 10, [] { runner::VMTrace = false; }},
    {"VMBadRefsIgnore", 15, [] { VM_BadRefsFlag = true; }},
    {"VMBadRefsCrash", 14, [] { VM_BadRefsFlag = false; }},
    {"MultithreadGCOn", 15, [] { GC_MultithreadOn = true; }},
    {"MultithreadGCOff", 15, [] { GC_MultithreadOn = false; }},
    {"OutputDebugOn", 13, [] { Console_SetSystemDebugOutput(true); }},
    {"OutputDebugOff", 14, [] { Console_SetSystemDebugOutput(false); }},
    {"BreakOnError", 12, [] { BreakOnErrorFlag = true; }},
    {"ResourceCounts", 14, ReportResourceCounts},
};

void debug_event(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const char* text = QBGS(args, 0);
    // With -record the text also goes into the recording, between the input frames of its step.
    Record_WriteEvent("%s", text);
    for (const DebugEvent& event : kDebugEvents) {
        if (std::strncmp(text, event.keyword, event.compared) == 0) {
            event.action();
            return;
        }
    }
}

// The running compiled functions, innermost first, one text each as the "called from" lines show them.
void debug_get_callstack(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_Release(&result);
    result.arr = ValueArray_Create(&result);
    result.flags = 0;
    result.kind = VALUE_ARRAY;
    std::vector<const ScriptTraceFrame*> frames;
    for (const ScriptTraceFrame* f = ScriptTraceHead; f != nullptr; f = f->previous) frames.push_back(f);
    // The last element first, so the row is sized once.
    TaggedValue text;
    Value_InitUndefined(&text);
    for (size_t k = frames.size(); k-- > 0;) {
        Value_SetString(&text, ScriptTrace_FrameText(*frames[k]).c_str());
        Array_SetElement(&result, &text, static_cast<int32_t>(k));
    }
    Value_Release(&text);
}

constexpr std::array kDebugOutputBuiltins = {
    BuiltinSpec{"show_debug_message", show_debug_message, 1},
    BuiltinSpec{"show_debug_overlay", show_debug_overlay, 1},
    BuiltinSpec{"debug_event", debug_event, 1},
    BuiltinSpec{"debug_get_callstack", debug_get_callstack, 0},
};

}  // namespace

std::span<const BuiltinSpec> DebugOutputBuiltins() { return kDebugOutputBuiltins; }

void Debug_ShowMessage(const TaggedValue* value) {
    char* formatted = nullptr;
    const char* text = value->kind == VALUE_STRING ? Value_GetStringText(value) : nullptr;
    if (text == nullptr && value->kind != VALUE_STRING) {
        formatted = String_Format(value);
        text = formatted;
    }
    if (text == nullptr) text = "";
    const size_t length = std::strlen(text);
    if (length > kLongMessage) {
        const size_t pieces = (length - 1) / kPiece;
        for (size_t k = 0; k < pieces; ++k) releaseConsole.Output("%.*s", kPiece, text + k * kPiece);
        text += pieces * kPiece;
    }
    releaseConsole.Output("%s\n", text);
    MemoryManager::Free(formatted);
}

void Debug_SetResourceCounter(CountedResource table, int32_t (*count)()) {
    g_resourceCounters[static_cast<size_t>(table)] = count;
}
