// The script built-ins: script_execute runs a script chosen at run time with up to 15 arguments; the others
// inspect the script table.
#include <cstring>

#include "core/builtin_function.h"
#include "core/instance.h"
#include "core/runner_globals.h"
#include "core/runtime_error.h"
#include "core/script_object_services.h"
#include "core/shared_string.h"
#include "datafile/game_data.h"
#include "world/script.h"
#include "world/world_builtins.h"

namespace {

// The argument block of script_execute: the script index and at most 15 arguments after it.
constexpr int kArgumentSlots = 16;

void ScriptExecute(TaggedValue& result, CInstance* self, CInstance* other, int argc, TaggedValue* args) {
    // A function value passes every argument after it: the 15-argument block below is for script indices.
    const bool objectValue = argc >= 1 && (args[0].kind & VALUE_KIND_MASK) == VALUE_OBJECT;
    if (gameData.header.objectCollectorMode && objectValue && JS_IsFunctionObject(args[0].obj)) {
        JS_CallIfFunction(self, other, &result, &args[0], argc - 1, args + 1);
        return;
    }
    // With no arguments there is no script to name.
    const int32_t index = argc >= 1 ? QBGI32(args, 0) : -1;
    if (!Script_Exists(index)) {
        Error_Report("Trying to execute non-existing script.", false);
        return;
    }
    TaggedValue slots[kArgumentSlots];
    std::memset(slots, 0, sizeof slots);
    const int32_t count = (argc < kArgumentSlots ? argc : kArgumentSlots) - 1;
    for (int32_t i = 0; i < count; ++i) Value_Copy(&slots[i], &args[i + 1]);
    TaggedValue scratch;
    std::memset(&scratch, 0, sizeof scratch);

    const int32_t savedCount = Script_CurrentArgumentCount;
    Script_CurrentArgumentCount = count;
    Script_Perform(index, self, other, count, &scratch, slots);
    Script_CurrentArgumentCount = savedCount;
    if (runner::ErrorRaised) {
        runner::ErrorRaised = false;
        Error_Report(Error_PendingText, false);
    }

    Value_Release(&result);
    result = scratch;
    for (int32_t i = 0; i < count; ++i) Value_Release(&slots[i]);
}

void ScriptExists(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, Script_Exists(QBGI32(args, 0)) ? 1 : 0);
}

void ScriptGetName(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_MakeString(&result, Script_GetName(QBGI32(args, 0)));
}

void ScriptGetText(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const CScript* script = Script_Get(QBGI32(args, 0));
    Value_MakeString(&result, script != nullptr ? script->GetText() : "");
}

constexpr BuiltinSpec kScriptBuiltins[] = {
    {"script_execute", ScriptExecute, -1},
    {"script_exists", ScriptExists, 1},
    {"script_get_name", ScriptGetName, 1},
    {"script_get_text", ScriptGetText, 1},
};

}  // namespace

std::span<const BuiltinSpec> ScriptBuiltins() { return kScriptBuiltins; }
